/* The floors that sigillo is measured against: its dialogue for input that is not a terminal,
 * with nothing but read and write, tuned by hand. Built five ways:
 *
 * - with FLOOR_SERIES 1 and FLOOR_RANKS 0, the floor for the piped series: the same draws from
 *   the same generator as sigillo and the same bytes out, each anagram laid out straight into
 *   the output block, and the pool of positions shifted down after each draw as the draw is
 *   defined, a byte array and memmove;
 * - with FLOOR_SERIES 1 and FLOOR_RANKS 1, a stricter floor for the series that draws with
 *   vector ranks, and keeps the generator's state words in one 32-bit word;
 * - with FLOOR_SERIES 0, the minimal program for start-up and memory: the dialogue up to a
 *   "no" at the anagram question, which it takes any answer for;
 * - with FLOOR_CHAIN 1, the generator's own limit: nothing but its steps, with the bounds of
 *   anagrams of 36 letters, 36 down to 1, for as many anagrams as its second argument says
 *   (1,000,000 unless given), the indices summed and the sum printed once at the end. Each step
 *   waits for the one before it, so no series of as many anagrams can take less time;
 * - with FLOOR_PROBE 1, the probe of the machine's speed: 100,000,000 adds, each waiting for the
 *   one before, which take as many cycles, whatever the memory and the program around them.
 *
 * The series and the chain are seeded with their first argument, as sigillo --seed is. All read
 * and write in blocks of 64 KiB and write out what they hold before each read, as
 * sigillo does, so that a terminal would show each question in time. */

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#if FLOOR_CHAIN || FLOOR_PROBE
#include <stdio.h>
#endif

enum { block = 64 * 1024, max_letters = 36 };

#if FLOOR_SERIES || FLOOR_CHAIN

static uint32_t state; /* the two state words, the first one high */

static unsigned rnd_below(unsigned n) {
    const uint32_t y = state * 0xCDADAu + 0xCFEEDu;
    state = y << 16 | y >> 16;
    return ((y >> 16) & 0x7FFFu) * n >> 15;
}

/* The seed from the first argument, as sigillo --seed takes it. */
static void seed_from(int argc, char** argv) {
    if (argc < 2) exit(2);
    state = (uint32_t)(uint16_t)atoi(argv[1]) << 16;
}

#endif

#if FLOOR_PROBE

int main(void) {
    unsigned long sum = 0;
    for (unsigned long i = 0; i < 100000000; ++i) {
        __asm__ volatile("" : "+r"(sum));  /* kept in a register, and not folded into one add */
        sum += i;
    }
    printf("%lu\n", sum);
    return 0;
}

#elif FLOOR_CHAIN

int main(int argc, char** argv) {
    seed_from(argc, argv);
    const long anagrams = argc > 2 ? atol(argv[2]) : 1000000;
    unsigned long sum = 0;
    for (long a = 0; a < anagrams; ++a) {
        for (unsigned n = max_letters; n > 0; --n) sum += rnd_below(n);
    }
    printf("%lu\n", sum);
    return 0;
}

#else

static char in[block];
static size_t in_pos, in_end;
static int at_end;
static char out[block];
static size_t out_len;

static void flush_out(void) {
    size_t done = 0;
    while (done < out_len) {
        const ssize_t n = write(STDOUT_FILENO, out + done, out_len - done);
        if (n <= 0) exit(1);
        done += (size_t)n;
    }
    out_len = 0;
}

/* The next input byte, or -1 at end of input. */
static int next_byte(void) {
    if (in_pos == in_end) {
        if (at_end) return -1;
        flush_out();
        const ssize_t n = read(STDIN_FILENO, in, block);
        if (n <= 0) {
            at_end = 1;
            return -1;
        }
        in_pos = 0;
        in_end = (size_t)n;
    }
    return (unsigned char)in[in_pos++];
}

static void put(const char* text, size_t len) {
    if (len > block - out_len) flush_out();
    memcpy(out + out_len, text, len);
    out_len += len;
}

#define PUT(literal) put(literal, sizeof literal - 1)

/* The phrase's letters and digits, upper-cased, each once, then reversed: the phrase is its
 * first 255 bytes, up to a NUL. Returns their number. */
static size_t read_form(char* word) {
    char form[max_letters];
    size_t len = 0, kept = 0;
    uint64_t seen = 0;
    for (int c; (c = next_byte()) >= 0 && c != '\n';) {
        if (c == 0) kept = 255;
        if (kept == 255) continue;
        ++kept;
        if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
        const int slot = c >= 'A' && c <= 'Z' ? c - 'A' : c >= '0' && c <= '9' ? 26 + c - '0' : -1;
        if (slot < 0 || (seen >> slot & 1)) continue;
        seen |= UINT64_C(1) << slot;
        form[len++] = (char)c;
    }
    for (size_t i = 0; i < len; ++i) word[i] = form[len - 1 - i];
    return len;
}

/* Reads a key and echoes it; -1 at end of input. */
static int key_echoed(void) {
    const int key = next_byte();
    if (key >= 0) {
        const char echo = (char)key;
        put(&echo, 1);
    }
    return key;
}

#if FLOOR_SERIES

#if FLOOR_RANKS
#if __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the floor reads its vector lanes out in little-endian order"
#endif

enum { lanes_per_vector = 16, vectors = 3 };
typedef int8_t lanes __attribute__((vector_size(lanes_per_vector)));
typedef uint64_t halves __attribute__((vector_size(lanes_per_vector)));

/* Writes the positions of one anagram's letters, drawn from the generator: p[d] = word[x] when
 * draw d takes position x. A draw takes the k-th of the positions not yet drawn, in increasing
 * order. Instead of shifting that list, every position keeps its rank in it, and all ranks are
 * updated at once in vector lanes: the drawn position leaves, keeping its draw's number minus
 * 128, below every rank, and the ranks above k drop by one. */
static void draw(char* p, const char* word, size_t len, const lanes start[vectors]) {
    lanes rank[vectors];
    memcpy(rank, start, sizeof rank);
    lanes mark = (lanes){0} + (int8_t)-128;
    for (unsigned n = (unsigned)len; n > 0; --n) {
        const lanes k = (lanes){0} + (int8_t)rnd_below(n);
        const lanes drawn = mark ^ k;
        for (int w = 0; w < vectors; ++w)
            rank[w] = (rank[w] + (rank[w] > k)) ^ ((rank[w] == k) & drawn);
        mark += 1;
    }
    /* Read out eight lanes at a time through general registers: single bytes read back from a
     * vector just stored would wait for the store. */
    for (size_t w = 0, x = 0; w < vectors; ++w) {
        const halves h = (halves)rank[w];
        for (int half = 0; half < 2; ++half) {
            uint64_t eight = h[half];
            for (int b = 0; b < 8 && x < len; ++b, ++x, eight >>= 8)
                p[(eight & 0xFF) ^ 0x80] = word[x];
        }
    }
}

#else
/* Writes one anagram's letters: draw d takes the k-th of the positions not yet drawn, kept in
 * increasing order, and the positions above it move down by one. */
static void draw(char* p, const char* word, size_t len) {
    unsigned char pool[max_letters];
    for (size_t x = 0; x < len; ++x) pool[x] = (unsigned char)x;
    for (size_t d = 0; d < len; ++d) {
        const unsigned k = rnd_below((unsigned)(len - d));
        p[d] = word[pool[k]];
        memmove(pool + k, pool + k + 1, len - d - k - 1);
    }
}
#endif

/* The anagrams, numbered from 1, until an answer other than s or S. */
static void series(const char* word, size_t len) {
    static const char again[] = "\n\nAncora (s/n) ? : ";

#if FLOOR_RANKS
    /* Lanes past the word start at a rank that no draw reaches. */
    int8_t ranks[vectors * lanes_per_vector];
    for (size_t x = 0; x < sizeof ranks; ++x) ranks[x] = (int8_t)(x < len ? x : 127);
    lanes start[vectors];
    memcpy(start, ranks, sizeof start);
#endif

    /* The number as decimal digits, counted up in place. */
    char number[24];
    memset(number, '0', sizeof number);
    size_t first = sizeof number - 1;
    number[first] = '1';
    int key;
    do {
        if (block - out_len < 128) flush_out();
        char* p = out + out_len;
        memcpy(p, "\n\nPossibilita' ", 15);
        p += 15;
        memcpy(p, number + first, sizeof number - first);
        p += sizeof number - first;
        memcpy(p, "\n\n\t", 3);
        p += 3;
#if FLOOR_RANKS
        draw(p, word, len, start);
#else
        draw(p, word, len);
#endif
        p += len;
        memcpy(p, again, sizeof again - 1);
        out_len = (size_t)(p - out) + sizeof again - 1;

        size_t i = sizeof number - 1;
        while (number[i] == '9') number[i--] = '0';
        number[i]++;
        if (i < first) first = i;
        key = key_echoed();
    } while (key == 's' || key == 'S');
}

#endif

int main(int argc, char** argv) {
#if FLOOR_SERIES
    seed_from(argc, argv);
#else
    (void)argc;
    (void)argv;
#endif
    PUT("\nFrase del sigillo ? : ");
    char word[max_letters];
    const size_t len = read_form(word);
    PUT("\nForma semplificata : ");
    put(word, len);
    PUT("\n\nVuoi vedere degli anagrammi (S/N) ? : ");
    const int key = key_echoed();
#if FLOOR_SERIES
    if (key == 's' || key == 'S') series(word, len);
#else
    (void)key;
#endif
    PUT("\n");
    flush_out();
    return 0;
}

#endif
