// The start of SIGILLO.COM. DOS loads the file at offset 100h of a segment of its own, after the
// program segment prefix (PSP), and jumps to its first byte with CS, DS, ES and SS all that
// segment. The start-up takes the stack that the linker script sets aside, empties .bss, cuts the
// PSP's command tail into words, runs main with them and ends the program with its status.

#include <array>
#include <cstdint>

#include "platform/dos/command_tail.h"

namespace {

// The command tail: its length at 80h of the PSP, its text from 81h, ended by a CR.
constexpr std::uintptr_t tail_length_at = 0x80;
constexpr std::size_t tail_max = 127;

// The tail's text, with room for the last word's zero; 128 bytes make at most 64 words.
std::array<char, tail_max + 1> tail;

}  // namespace

// What main is given: the program's name, which DOS does not pass, the words and a null pointer.
extern "C" std::array<char*, 2 + (tail_max + 1) / 2> command_words = {};

// Fills command_words from the PSP and returns the count of arguments with the name.
extern "C" int command_line() {
    const auto* psp_tail = reinterpret_cast<const volatile unsigned char*>(tail_length_at);
    std::size_t length = psp_tail[0];
    if (length > tail_max) length = tail_max;
    for (std::size_t i = 0; i < length; ++i) tail[i] = static_cast<char>(psp_tail[1 + i]);
    static char name[] = "SIGILLO";
    command_words[0] = name;
    const std::size_t count =
        sigillo::split_command_tail(std::span(tail).first(length + 1),
                                    std::span(command_words).subspan(1, command_words.size() - 2));
    return static_cast<int>(1 + count);
}

// 32-bit pushes, calls and returns throughout, as the compiler's code has them in 16-bit mode.
// The upper half of ESP is cleared with the rest, since the code addresses its stack through ESP.
// A freestanding build gives main no C linkage, so it is called by its C++ name, that of
// main(int, char**).
extern "C" [[gnu::naked, gnu::section(".start")]] void start() {
    asm("movl $__stack_top, %esp\n\t"
        "cld\n\t"
        "movl $__bss_start, %edi\n\t"
        "movl $__bss_end, %ecx\n\t"
        "subl %edi, %ecx\n\t"
        "xorl %eax, %eax\n\t"
        "rep stosb\n\t"
        "calll command_line\n\t"
        "pushl $command_words\n\t"
        "pushl %eax\n\t"
        "calll _Z4mainiPPc\n\t"
        "movb $0x4c, %ah\n\t"
        "int $0x21");
}
