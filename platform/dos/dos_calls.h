#pragma once
// The DOS services the program uses, each one call of interrupt 21h. The program runs in real
// mode in one segment: a pointer's value is its offset there, in DS and ES alike.

#include <cstdint>
#include <optional>

namespace sigillo::dos {

// Handles that DOS opens for every program.
inline constexpr std::uint16_t standard_input = 0;
inline constexpr std::uint16_t standard_output = 1;
inline constexpr std::uint16_t standard_error = 2;

// 3Fh and 40h, which take a handle, a count and a buffer alike. The count moved, or nothing
// when DOS refused.
inline std::optional<std::uint16_t> transfer(std::uint16_t function, std::uint16_t handle,
                                             const void* data, std::uint16_t size) {
    std::uint16_t ax = function;
    bool failed = false;
    asm volatile("int $0x21"
                 : "+a"(ax), "=@ccc"(failed)
                 : "b"(handle), "c"(size), "d"(data)
                 : "memory");
    if (failed) return std::nullopt;
    return ax;
}

// 3Fh: reads at most `size` bytes from `handle` into `data`. How many it read, 0 at the end of a
// file, or nothing when DOS refused.
inline std::optional<std::uint16_t> read(std::uint16_t handle, char* data, std::uint16_t size) {
    return transfer(0x3F00, handle, data, size);
}

// 40h: writes `size` bytes of `data` on `handle`, as they are. How many it wrote, fewer on a full
// disk, or nothing when DOS refused.
inline std::optional<std::uint16_t> write(std::uint16_t handle, const char* data,
                                          std::uint16_t size) {
    return transfer(0x4000, handle, data, size);
}

// The bits of a handle's device information word (4400h) that the program reads.
inline constexpr std::uint16_t console_input_bit = 0x01;
inline constexpr std::uint16_t device_bit = 0x80;

// 4400h: the device information word of `handle`, or nothing when DOS refused.
inline std::optional<std::uint16_t> device_information(std::uint16_t handle) {
    std::uint16_t ax = 0x4400;
    std::uint16_t dx = 0;
    bool failed = false;
    asm volatile("int $0x21" : "+a"(ax), "=d"(dx), "=@ccc"(failed) : "b"(handle));
    if (failed) return std::nullopt;
    return dx;
}

// 0Ah: DOS's own input of a line at the console, edited with its keys. buffer[0] is the room for
// the line with its closing CR (at most 255); DOS sets buffer[1] to the length of the line, which
// follows from buffer[2], and echoes it, with the CR but no line feed. Ctrl-C and Ctrl-Break
// have DOS's own effect.
inline void read_line(unsigned char* buffer) {
    std::uint16_t ax = 0x0A00;
    asm volatile("int $0x21" : "+a"(ax) : "d"(buffer) : "memory");
}

// 08h: one key from standard input, waiting for it, with no echo. An extended key (a function or
// cursor key) gives 0, and its scan code at the next call. Ctrl-C and Ctrl-Break have DOS's own
// effect.
inline unsigned char key() {
    std::uint16_t ax = 0x0800;
    asm volatile("int $0x21" : "+a"(ax)::"memory");
    return static_cast<unsigned char>(ax);
}

// 6601h: the active code page, or nothing from a DOS before 3.3, which knows only the
// hardware's.
inline std::optional<std::uint16_t> code_page() {
    std::uint16_t ax = 0x6601;
    std::uint16_t bx = 0;
    bool failed = false;
    asm volatile("int $0x21" : "+a"(ax), "=b"(bx), "=@ccc"(failed)::"dx");
    if (failed) return std::nullopt;
    return bx;
}

struct Date {
    std::uint16_t year;  // 1980 to 2099
    std::uint8_t month;  // 1 to 12
    std::uint8_t day;    // 1 to 31
    bool operator==(const Date&) const = default;
};

// 2Ah: the local date.
inline Date date() {
    std::uint16_t ax = 0x2A00;
    std::uint16_t cx = 0;
    std::uint16_t dx = 0;
    asm volatile("int $0x21" : "+a"(ax), "=c"(cx), "=d"(dx));
    return {cx, static_cast<std::uint8_t>(dx >> 8), static_cast<std::uint8_t>(dx)};
}

struct Time {
    std::uint8_t hour;    // 0 to 23
    std::uint8_t minute;  // 0 to 59
    std::uint8_t second;  // 0 to 59
};

// 2Ch: the local time of day, to the second.
inline Time time() {
    std::uint16_t ax = 0x2C00;
    std::uint16_t cx = 0;
    std::uint16_t dx = 0;
    asm volatile("int $0x21" : "+a"(ax), "=c"(cx), "=d"(dx));
    return {static_cast<std::uint8_t>(cx >> 8), static_cast<std::uint8_t>(cx),
            static_cast<std::uint8_t>(dx >> 8)};
}

// 4Ch: ends the program with `status`. DOS closes its files, which writes out what they hold.
[[noreturn]] inline void exit(std::uint8_t status) {
    asm volatile("int $0x21" ::"a"(static_cast<std::uint16_t>(0x4C00 | status)));
    __builtin_unreachable();
}

}  // namespace sigillo::dos
