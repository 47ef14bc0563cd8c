// The columns a terminal gives characters: as the Unicode Character Database says, and as tmux
// moves its cursor over them.

#include "console/char_width.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "console/char_width_table.h"
#include "tests/utf8_text.h"

namespace sigillo {
namespace {

// Holds char_width to one list of characters twice over: first against the column counts written
// beside them, then against how far tmux really moves its cursor. Between the two, the table of
// width changes is checked for its own order. The tmux test compares with char_width and not with
// the list's columns, and it is skipped unless SIGILLO_TMUX names a tmux to run.
const struct {
    char32_t c;
    std::size_t columns;
    const char* what;
} characters[] = {
    {U'a', 1, "a"},
    {0xE8, 1, "e grave"},
    {0x0416, 1, "Cyrillic Zhe"},
    {0x00AD, 1, "soft hyphen, a format character that terminals show"},
    {0x0600, 1, "Arabic number sign, a prepended concatenation mark"},
    {0x2603, 1, "snowman, shown as text by default"},
    {0x1F1E6, 1, "regional indicator A, no pictograph"},
    {0x65E5, 2, "CJK ideograph"},
    {0xFF21, 2, "fullwidth A"},
    {0x3000, 2, "ideographic space"},
    {0x1F680, 2, "rocket"},
    {0x2614, 2, "umbrella with rain drops"},
    {0x1FA70, 2, "ballet shoes"},
    {0x231A, 2, "watch"},
    {0x1F3FB, 2, "skin tone modifier"},
    {0x0301, 0, "combining acute accent"},
    {0x05B0, 0, "Hebrew point sheva"},
    {0x064B, 0, "Arabic fathatan"},
    {0x094D, 0, "Devanagari virama"},
    {0x20DD, 0, "combining enclosing circle"},
    {0x1161, 0, "Hangul medial vowel"},
    {0x11A8, 0, "Hangul final consonant"},
    {0xD7B0, 0, "Hangul medial vowel, extended"},
    {0x200B, 0, "zero width space"},
    {0xFEFF, 0, "zero width no-break space"},
    {0x061C, 0, "Arabic letter mark"},
    {0x2028, 0, "line separator"},
    {0xE0001, 0, "language tag"},
};

TEST(CharWidth, FromTheUnicodeData) {
    for (const auto& c : characters) {
        EXPECT_EQ(char_width(c.c), c.columns) << c.what << ", by Unicode " << unicode_version;
    }
}

// Strictly rising first values rule out duplicates and keep the table fit for a binary search. Two
// neighbours with equal columns would be one run split in two, so each entry must change the
// width.
TEST(CharWidth, TableChangesInOrder) {
    for (std::size_t i = 0; i < width_changes.size(); ++i) {
        const WidthChange& entry = width_changes[i];
        EXPECT_LE(entry.columns, 2u) << i;
        if (i > 0) {
            EXPECT_LT(width_changes[i - 1].first, entry.first) << i;
            EXPECT_NE(width_changes[i - 1].columns, entry.columns) << i;
        }
    }
}

#ifdef SIGILLO_TMUX
// Gives only the command's standard output; its exit status is dropped, and a command that could
// not be started gives an empty string.
std::string output_of(const std::string& command) {
    std::string out;
    if (FILE* f = popen(command.c_str(), "r")) {
        char buf[256];
        while (const std::size_t n = std::fread(buf, 1, sizeof buf, f)) out.append(buf, n);
        pclose(f);
    }
    return out;
}
#endif

// Each character between A and a bar, in a tmux window of its own: the columns it takes are how
// far the bar stands from A.
TEST(CharWidth, AsTmuxMovesItsCursor) {
#ifndef SIGILLO_TMUX
    GTEST_SKIP() << "no tmux";
#else
    // The process id gives each run its own tmux server and directory, so runs side by side do not
    // meet.
    const std::string id = "sigillo-width-" + std::to_string(getpid());
    const std::string tmux =
        std::string("LC_ALL=C.UTF-8 ") + SIGILLO_TMUX + " -L " + id + " -f /dev/null ";
    const auto dir = std::filesystem::temp_directory_path() / id;
    std::filesystem::create_directories(dir);
    // This first window takes number 0, so those of the loop count from 1. Without the session
    // nothing below can work, hence the ASSERT.
    ASSERT_EQ(std::system((tmux + "new-session -d -x 20 -y 3 -s w sleep 60").c_str()), 0);
    std::size_t window = 0;
    for (const auto& c : characters) {
        const auto file = dir / std::to_string(++window);
        std::ofstream(file) << "A" << testing::utf8(c.c) << "|";
        const std::string target = " -t w:" + std::to_string(window);
        // The sleep keeps the pane open after cat has ended, so that it can still be read.
        EXPECT_EQ(std::system((tmux + "new-window -d" + target + " 'cat " + file.string() +
                               "; exec sleep 60'")
                                  .c_str()),
                  0)
            << c.what;
        std::string shown;
        // The window fills in its own time. The bar is written last, so once it shows, the cursor
        // has passed the character.
        for (int tries = 0; tries < 500 && shown.find('|') == std::string::npos; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            shown = output_of(tmux + "capture-pane -p" + target);
        }
        const std::string x = output_of(tmux + "display-message -p" + target + " '#{cursor_x}'");
        // The cursor counts from 0 and ends past A, the character and the bar: after the rocket it
        // is at 4, and 4 - 2 gives 2 columns.
        EXPECT_EQ(std::stoul(x) - 2, char_width(c.c)) << c.what << " " << shown;
    }
    EXPECT_EQ(std::system((tmux + "kill-server").c_str()), 0);
    std::filesystem::remove_all(dir);
#endif
}

}  // namespace
}  // namespace sigillo
