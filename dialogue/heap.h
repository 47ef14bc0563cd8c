#pragma once
// Where the anagram series gets its two arrays: blocks of zeroed 16-bit entries. A heap may
// refuse; it then gives nothing, and throws nothing, so the series can tell it and end.

#include <cstddef>
#include <cstdint>

namespace sigillo {

class Heap {
public:
    virtual ~Heap() = default;
    // `count` zeroed entries, or nullptr when the heap cannot give them.
    virtual std::int16_t* obtain(std::size_t count) = 0;
    // Gives back what obtain gave, with the same count.
    virtual void release(std::int16_t* entries, std::size_t count) = 0;
};

// The process's own heap.
Heap& system_heap();

}  // namespace sigillo
