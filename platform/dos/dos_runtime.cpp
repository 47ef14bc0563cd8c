// What the compiler's code and the C++ headers call on a platform with no C library: copying and
// comparing memory, 64-bit division (division.h), the heap (arena.h), and the ends of errors
// that cannot happen here.
// The heap is an arena in .bss; the program asks it for a few hundred bytes at most.

#include <array>
#include <cstdint>
#include <memory>
#include <new>

#include "platform/dos/arena.h"
#include "platform/dos/division.h"
#include "platform/dos/dos_calls.h"

namespace {

sigillo::Arena& arena() {
    alignas(std::max_align_t) static std::array<std::byte, 4096> room;
    static sigillo::Arena heap(room);
    return heap;
}

// The program's end when something that cannot happen did: status 255, which no other end gives.
[[noreturn]] void fail() {
    sigillo::dos::exit(255);
}

}  // namespace

extern "C" {

// String moves and stores: the string instructions of the processor, forward unless memmove's
// blocks overlap so that the copy must run backward.
void* memcpy(void* dst, const void* src, std::size_t n) noexcept {
    void* d = dst;
    asm volatile("rep movsb" : "+D"(d), "+S"(src), "+c"(n) : : "memory");
    return dst;
}

void* memmove(void* dst, const void* src, std::size_t n) noexcept {
    if (dst <= src || static_cast<const char*>(src) + n <= static_cast<char*>(dst)) {
        return memcpy(dst, src, n);
    }
    void* d = static_cast<char*>(dst) + n - 1;
    const void* s = static_cast<const char*>(src) + n - 1;
    asm volatile("std\n\trep movsb\n\tcld" : "+D"(d), "+S"(s), "+c"(n) : : "memory");
    return dst;
}

void* memset(void* dst, int c, std::size_t n) noexcept {
    void* d = dst;
    asm volatile("rep stosb" : "+D"(d), "+c"(n) : "a"(c) : "memory");
    return dst;
}

int memcmp(const void* a, const void* b, std::size_t n) noexcept {
    const auto* p = static_cast<const unsigned char*>(a);
    const auto* q = static_cast<const unsigned char*>(b);
    for (std::size_t i = 0; i < n; ++i) {
        if (p[i] != q[i]) return p[i] < q[i] ? -1 : 1;
    }
    return 0;
}

// The C declaration's type; the C++ headers declare the const-correct ones over it.
void* memchr(const void* s, int c, std::size_t n) noexcept {
    auto* p = static_cast<unsigned char*>(const_cast<void*>(s));
    for (std::size_t i = 0; i < n; ++i) {
        if (p[i] == static_cast<unsigned char>(c)) return p + i;
    }
    return nullptr;
}

std::size_t strlen(const char* s) noexcept {
    std::size_t n = 0;
    while (s[n] != '\0') ++n;
    return n;
}

// 64-bit division, which the compiler calls for a 32-bit target.
std::uint64_t __udivdi3(std::uint64_t n, std::uint64_t d) {
    return sigillo::divide(n, d).quotient;
}

std::uint64_t __umoddi3(std::uint64_t n, std::uint64_t d) {
    return sigillo::divide(n, d).remainder;
}

void abort() noexcept {
    fail();
}

// Called in place of a pure virtual function, during a construction or destruction gone wrong.
void __cxa_pure_virtual() {
    fail();
}

// A failed assert, in a build that keeps them.
void __assert_fail(const char*, const char*, unsigned, const char*) {
    fail();
}

}  // extern "C"

// The C++ allocation functions, over the same arena. Nothing the program asks for can exhaust it.
void* operator new(std::size_t size) {
    void* block = arena().obtain(size);
    if (!block) fail();
    return block;
}

void operator delete(void* block) noexcept {
    arena().release(block);
}

// The heap of the anagrams' arrays, which may refuse; the arena's blocks come zeroed.
const std::nothrow_t std::nothrow{};

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return arena().obtain(size);
}

void operator delete[](void* block) noexcept {
    arena().release(block);
}

// What the library's headers call where they would throw.
namespace std {
void __throw_bad_alloc() {
    fail();
}
void __throw_bad_array_new_length() {
    fail();
}
void __throw_bad_function_call() {
    fail();
}
void __throw_length_error(const char*) {
    fail();
}
void __throw_logic_error(const char*) {
    fail();
}
void __throw_out_of_range_fmt(const char*, ...) {
    fail();
}

// The members that the headers leave to the library's own copy where nothing inlines them.
template class allocator<char>;
}  // namespace std
