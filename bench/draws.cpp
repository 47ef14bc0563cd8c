// How long each form of the draw takes for a word of 36 letters, as a plain program with no
// benchmark library, so that it also runs where none is built: as WebAssembly under node, compiled
// as the page is (bench/README.md). Prints the median of 5 rounds of 1,000,000 draws of each form.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "dialogue/anagram.h"

namespace {

// The median of the rounds' nanoseconds per draw.
double time_of(sigillo::Draw* draw) {
    sigillo::Rnd rnd;
    rnd.rnd_seed(7);
    constexpr std::string_view word = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::array<std::int16_t, word.size()> arr;
    std::array<std::int16_t, word.size() + 1> temparr;
    std::array<char, word.size()> letters;
    std::array<double, 5> rounds;
    unsigned long sum = 0;  // so that no draw can be left out
    for (double& round : rounds) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 1000000; ++i) {
            draw(rnd, word, arr, temparr, letters);
            sum +=
                static_cast<unsigned char>(letters[static_cast<std::size_t>(i) % letters.size()]);
        }
        round = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                    .count() /
                1e6;
    }
    std::sort(rounds.begin(), rounds.end());
    std::printf("(%lu) ", sum);
    return rounds[2];
}

}  // namespace

int main() {
    std::printf("draw of 36 letters, median of 5 rounds: from temparr %.0f ns, ",
                time_of(sigillo::draw_from_temparr));
    std::printf("in lanes %.0f ns\n", time_of(sigillo::draw_in_lanes));
    return 0;
}
