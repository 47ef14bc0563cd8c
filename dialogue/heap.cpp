#include "dialogue/heap.h"

#include <cstdlib>

namespace sigillo {

namespace {

// The C library's heap, which gives zeroed blocks itself. It keeps the C++ runtime's allocation
// code, placed far from the rest of the program, out of a run, and with it those pages from
// memory.
class SystemHeap final : public Heap {
public:
    std::int16_t* obtain(std::size_t count) override {
        return static_cast<std::int16_t*>(std::calloc(count, sizeof(std::int16_t)));
    }
    void release(std::int16_t* entries, std::size_t) override { std::free(entries); }
};

}  // namespace

Heap& system_heap() {
    static SystemHeap heap;
    return heap;
}

}  // namespace sigillo
