/*
 * Serves requests first-fit from a chain of blocks without links: each header's size leads to the
 * next header, up to top_. Obtaining reuses a free block whole or raises top_; releasing marks a
 * block free, then lowers top_ past free blocks at the end. Free neighbours are not merged.
 */
#include "platform/dos/arena.h"

#include <cstdint>
#include <cstring>

namespace sigillo {

namespace {

constexpr std::size_t unit = alignof(std::max_align_t);

// With a unit of 16, address 35 moves by 13 to 48; the outer remainder leaves 48 in place.
std::byte* align_up(std::byte* p) {
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    return p + (unit - address % unit) % unit;
}

}  // namespace

Arena::Arena(std::span<std::byte> room)
    : begin_(align_up(room.data())), top_(begin_), end_(room.data() + room.size()) {
    // Aligning may overshoot a tiny room, and a negative end_ - begin_ would convert to a huge
    // size.
    if (begin_ > end_) begin_ = top_ = end_;
}

Arena::Header* Arena::next(Header* block) const {
    return reinterpret_cast<Header*>(reinterpret_cast<std::byte*>(block + 1) + block->size);
}

void* Arena::obtain(std::size_t size) {
    // Checked before rounding up, which could wrap.
    if (size > static_cast<std::size_t>(end_ - begin_)) return nullptr;
    // Whole units keep the next header aligned.
    size = (size + unit - 1) / unit * unit;
    Header* block = reinterpret_cast<Header*>(begin_);
    while (block != top() && !(block->free && block->size >= size)) block = next(block);
    if (block == top()) {
        if (static_cast<std::size_t>(end_ - top_) < sizeof(Header) + size) return nullptr;
        *block = {size, false};
        top_ = reinterpret_cast<std::byte*>(next(block));
    }
    block->free = false;
    std::memset(block + 1, 0, block->size);
    return block + 1;
}

void Arena::release(void* given) {
    if (!given) return;
    static_cast<Header*>(given)[-1].free = true;
    // The free blocks at the end go back to the untouched room.
    for (;;) {
        // Headers lead only forward, so each pass walks from the start to find the last block.
        Header* last = nullptr;
        for (Header* block = reinterpret_cast<Header*>(begin_); block != top();
             block = next(block)) {
            last = block;
        }
        if (!last || !last->free) return;
        top_ = reinterpret_cast<std::byte*>(last);
    }
}

}  // namespace sigillo
