/*
 * Serves the arrays from new[] and delete[] through one shared object.
 */
#include "dialogue/heap.h"

#include <new>

namespace sigillo {

namespace {

class SystemHeap final : public Heap {
public:
    std::int16_t* obtain(std::size_t count) override {
        // The empty parentheses zero the entries; nothrow makes a refusal nullptr.
        return new (std::nothrow) std::int16_t[count]();
    }
    void release(std::int16_t* entries, std::size_t) override { delete[] entries; }
};

}  // namespace

Heap& system_heap() {
    static SystemHeap heap;
    return heap;
}

}  // namespace sigillo
