#include "dialogue/anagram.h"

#include <cassert>
#include <cstring>

namespace sigillo {

void draw_anagram(Rnd& rnd, std::span<std::int16_t> arr, std::span<std::int16_t> temparr) {
    const std::size_t wordlen = arr.size();
    assert(temparr.size() == wordlen + 1);
    for (std::size_t i = 0; i < wordlen; ++i) temparr[i] = static_cast<std::int16_t>(i);
    std::size_t remaining = wordlen;
    for (std::size_t i = 0; i < wordlen; ++i) {
        const std::size_t k = rnd.rnd_below(static_cast<std::uint16_t>(remaining));
        arr[i] = temparr[k];
        // Entries k+1 .. remaining move down by one; the last one read is the spare past the pool.
        std::memmove(&temparr[k], &temparr[k + 1], (remaining - k) * sizeof temparr[0]);
        --remaining;
    }
}

}  // namespace sigillo
