// The console of the page: the dialogue's text goes into the page, the phrase comes from its
// input and each answer from one key or one of its buttons, all through the page's script
// (platform/web/page.js), which the module calls as Module.page. A read waits for the page without
// blocking it: Asyncify unwinds the program and winds it back when the page answers.

#include <emscripten.h>

#include <array>
#include <string>

#include "console/key.h"
#include "console/system.h"

namespace sigillo {

namespace {

// The page's side of each call is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, page_write, (const char* text, std::size_t size),
      { Module.page.write(UTF8ToString(text, size)); });

EM_JS(void, page_complain, (const char* text, std::size_t size),
      { Module.page.complain(UTF8ToString(text, size)); });

// The phrase as typed, in UTF-8 into `line`, cut at a character's start; its length in bytes.
EM_ASYNC_JS(std::size_t, page_read_line, (char* line, std::size_t size), {
    const phrase = await Module.page.readLine();
    let bytes = lengthBytesUTF8(phrase);
    let cut = phrase;
    while (bytes > size) {
        cut = cut.slice(0, -1);
        bytes = lengthBytesUTF8(cut);
    }
    stringToUTF8(cut, line, size + 1);
    return bytes;
});

// The next key, as the bytes a terminal would send for it into `key`; 0 for a key that sends
// none (an arrow, a function key), -1 when the page is gone.
EM_ASYNC_JS(int, page_read_key, (char* key, std::size_t size), {
    const typed = await Module.page.readKey();
    if (typed === null) return -1;
    if (lengthBytesUTF8(typed) > size) return 0;
    stringToUTF8(typed, key, size + 1);
    return lengthBytesUTF8(typed);
});

EM_JS(double, page_now, (), { return Math.floor(Date.now() / 1000); });

EM_JS(void, page_ended, (int status), { Module.page.ended(status); });

EM_JS(void, page_file, (const char* name, const char* bytes, std::size_t size),
      { Module.page.file(UTF8ToString(name), UTF8ToString(bytes, size)); });
// clang-format on

// The page keeps each file it is given, and offers it for download.
class PageFolder final : public Folder {
protected:
    bool taken(const std::string&) override { return false; }
    Created create(const std::string& name, std::string_view bytes, Fault&) override {
        page_file(name.c_str(), bytes.data(), bytes.size());
        return Created::written;
    }
};

class PageConsole final : public Console {
public:
    void write(std::string_view text) override { page_write(text.data(), text.size()); }

    std::size_t read_line(std::string_view prompt, std::span<char> line) override {
        write(prompt);
        // One more for the terminating zero that stringToUTF8 writes.
        std::array<char, 256> typed;
        const std::size_t size =
            page_read_line(typed.data(), std::min(line.size(), typed.size() - 1));
        const std::string_view phrase(typed.data(), size);
        // As a terminal shows it: the phrase and the line end of Enter.
        write(phrase);
        write("\n");
        return phrase.copy(line.data(), line.size());
    }

    std::optional<unsigned char> ask_key(std::string_view question) override {
        write(question);
        std::array<char, key_max + 1> bytes;
        const int size = page_read_key(bytes.data(), key_max);
        if (size < 0) return std::nullopt;
        if (size == 0) return 0;  // a key that sends no character answers no, and shows nothing
        const std::span<const unsigned char> key(
            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<std::size_t>(size));
        write(key_echo(key));
        return key[0];
    }

    std::int64_t now() override { return static_cast<std::int64_t>(page_now()); }
    void complain(std::string_view message) override {
        page_complain(message.data(), message.size());
    }
    // Every folder is the page, which offers each file for download.
    OpenedFolder open_folder(std::string_view) override { return std::make_unique<PageFolder>(); }
    // The page shows UTF-8 text at no fixed size, as a file does.
    PictureRoom picture_room() const override { return {Script::braille, std::nullopt}; }
    // The rest is the default: the page's own input edits the phrase in UTF-8 (--help is never
    // asked for there), and what it tells of its run is shown in the page, which lists the files
    // itself, so no terminal reads standard error.
};

}  // namespace

// The page's output and input cannot fail, so it has nothing to tell of them.
int run_on_system_console(const std::function<int(Console&)>& program, std::string_view,
                          std::string_view) {
    PageConsole con;
    const int status = program(con);
    page_ended(status);
    return status;
}

}  // namespace sigillo
