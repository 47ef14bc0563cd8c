// Micro-benchmarks of the hot path: one index from the random source, one anagram of the
// longest word by each form of the draw, and the simplified form of the longest phrase; and of the
// drawing, which costs only when it is asked for: one glyph's SVG and its braille picture.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/anagram.h"
#include "dialogue/simplify.h"
#include "random/rnd.h"
#include "sigil/glyph.h"
#include "sigil/picture.h"
#include "sigil/svg.h"

namespace sigillo {
namespace {

void rnd_below(benchmark::State& state) {
    Rnd rnd;
    rnd.rnd_seed(1);
    for (auto _ : state) benchmark::DoNotOptimize(rnd.rnd_below(36));
}
BENCHMARK(rnd_below);

// One anagram of 36 letters by each form of the draw.
void draw_of_36(benchmark::State& state, Draw* draw) {
    Rnd rnd;
    rnd.rnd_seed(1);
    constexpr std::string_view word = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::vector<std::int16_t> arr(word.size());
    std::vector<std::int16_t> temparr(word.size() + 1);
    std::string letters(word.size(), '?');
    for (auto _ : state) {
        draw(rnd, word, arr, temparr, letters);
        benchmark::DoNotOptimize(letters.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(word.size()));
}
BENCHMARK_CAPTURE(draw_of_36, from_temparr, draw_from_temparr);
BENCHMARK_CAPTURE(draw_of_36, in_lanes, draw_in_lanes);

void simplify_phrase_of_255(benchmark::State& state) {
    // Every letter and digit, in both cases, with blanks and punctuation between, cut to 255.
    std::string phrase;
    while (phrase.size() < 255)
        phrase += "The quick brown fox jumps over the lazy dog, 0123456789! ";
    phrase.resize(255);
    for (auto _ : state) {
        Form form = simplify_phrase(phrase);
        benchmark::DoNotOptimize(form);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(phrase.size()));
}
BENCHMARK(simplify_phrase_of_255);

// The longest anagram, so the longest path.
constexpr std::string_view all_36 = "ZYXWVUTSRQPONMLKJIHGFEDCBA9876543210";

void svg_of_36(benchmark::State& state) {
    for (auto _ : state) {
        std::string svg = sigil::svg_of(sigil::glyph_of(all_36), {all_36, 1, 1});
        benchmark::DoNotOptimize(svg.data());
    }
}
BENCHMARK(svg_of_36);

void braille_of_36(benchmark::State& state) {
    for (auto _ : state) {
        std::string picture = sigil::braille_of(sigil::glyph_of(all_36), sigil::picture_rows);
        benchmark::DoNotOptimize(picture.data());
    }
}
BENCHMARK(braille_of_36);

}  // namespace
}  // namespace sigillo
