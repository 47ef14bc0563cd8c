#include "platform/dos/command_tail.h"

namespace sigillo {

std::size_t split_command_tail(std::span<char> tail, std::span<char*> words) {
    if (tail.empty()) return 0;
    const std::size_t text = tail.size() - 1;
    std::size_t count = 0;
    std::size_t in = 0;
    // Each word is copied onto itself or further back, over a blank or a quote already read.
    std::size_t out = 0;
    while (count < words.size()) {
        while (in < text && (tail[in] == ' ' || tail[in] == '\t')) ++in;
        if (in == text) break;
        words[count++] = &tail[out];
        bool quoted = false;
        for (; in < text && (quoted || (tail[in] != ' ' && tail[in] != '\t')); ++in) {
            if (tail[in] == '"') {
                quoted = !quoted;
            } else {
                tail[out++] = tail[in];
            }
        }
        // A word never ends past the blank that follows it, so this writes over nothing unread.
        tail[out++] = '\0';
        if (in < text) ++in;
    }
    return count;
}

}  // namespace sigillo
