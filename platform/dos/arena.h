#pragma once
// A heap over one fixed block of memory, for a platform that has none of its own. Blocks lie one
// after another from the start of the room. A block given back is reused by a later request that
// it can hold, and returns to the untouched room once no block in use lies after it.

#include <cstddef>
#include <span>

namespace sigillo {

class Arena {
public:
    explicit Arena(std::span<std::byte> room);
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // `size` zeroed bytes, aligned for any type, or nullptr when the room cannot hold them.
    void* obtain(std::size_t size);
    // Gives back what obtain gave; nullptr is ignored.
    void release(void* block);

private:
    struct alignas(std::max_align_t) Header {
        std::size_t size;  // of the block after the header, a multiple of the header's size
        bool free;
    };
    Header* next(Header* block) const;
    Header* top() const { return reinterpret_cast<Header*>(top_); }

    std::byte* begin_;  // the first block's header
    std::byte* top_;    // where the untouched room begins
    std::byte* end_;
};

}  // namespace sigillo
