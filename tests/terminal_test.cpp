// The real program at a pseudo-terminal: one key at a time, and the terminal always left as it
// was found, whatever ends or stops the program. Every step waits for the text the program
// writes, never for a fixed time.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/process.h"
#include "tests/pty.h"

namespace sigillo {
namespace {

using testing::Pty;
using testing::same_settings;

const std::string program = SIGILLO_PROGRAM;
constexpr std::string_view first_question = "(S/N) ? : ";
constexpr std::string_view again_question = "(s/n) ? : ";

// Starts the program and brings it to the anagram question.
void to_first_question(Pty& pty) {
    ASSERT_TRUE(pty.wait_for("Frase del sigillo ? : "));
    pty.send("ciao mondo\r");
    ASSERT_TRUE(pty.wait_for(first_question));
}

TEST(Terminal, OneKeyWithoutEnterAndTheSeriesGoesOn) {
    Pty pty({program});
    const termios before = pty.settings();
    to_first_question(pty);
    pty.send("s");
    ASSERT_TRUE(pty.wait_for("Possibilita' 1\r\n\r\n\t"));
    ASSERT_TRUE(pty.wait_for(again_question));
    pty.send("S");
    ASSERT_TRUE(pty.wait_for("Possibilita' 2\r\n\r\n\t"));
    ASSERT_TRUE(pty.wait_for(again_question));
    pty.send("n");
    const int status = pty.wait_exit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The dialogue ends there; the seed's line follows it on standard error.
    EXPECT_NE(pty.output().find(std::string(again_question) + "n\r\nsigillo: seme "),
              std::string::npos)
        << pty.output();
    EXPECT_TRUE(same_settings(pty.settings(), before));
}

// Each anagram's letters, from the line after its header.
std::vector<std::string> anagrams_in(const std::string& output) {
    std::vector<std::string> all;
    for (std::size_t at = 0; (at = output.find("Possibilita' ", at)) != std::string::npos;) {
        at = output.find('\t', at) + 1;
        all.push_back(output.substr(at, output.find_first_of("\r\n", at) - at));
    }
    return all;
}

TEST(Terminal, TheSeedTheClockGaveIsToldLastAndShowsTheSeriesAgain) {
    Pty pty({program, "ciao", "mondo"});
    ASSERT_TRUE(pty.wait_for(first_question));
    pty.send("s");
    ASSERT_TRUE(pty.wait_for(again_question));
    pty.send("s");
    ASSERT_TRUE(pty.wait_for(again_question));
    pty.send("n");
    const int status = pty.wait_exit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string& shown = pty.output();
    const std::string before = std::string(again_question) + "n\r\nsigillo: seme ";
    const std::size_t at = shown.rfind(before);
    ASSERT_NE(at, std::string::npos) << shown;
    const std::size_t from = at + before.size();
    const std::string seed = shown.substr(from, shown.find(';', from) - from);
    EXPECT_TRUE(shown.ends_with(seed + "; \"sigillo --seed " + seed +
                                "\" mostra di nuovo questa serie\r\n"))
        << shown;
    const testing::Outcome again =
        testing::launch(program, {.input = "ssn", .args = {"--seed", seed, "ciao", "mondo"}});
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(anagrams_in(again.out), anagrams_in(shown));
    EXPECT_EQ(anagrams_in(shown).size(), 2u) << shown;
}

TEST(Terminal, KeysTypedAheadAreEachTaken) {
    Pty pty({program});
    ASSERT_TRUE(pty.wait_for("Frase del sigillo ? : "));
    pty.send("ciao mondo\rssn");
    const int status = pty.wait_exit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(pty.output().find("Possibilita' 2"), std::string::npos) << pty.output();
    EXPECT_EQ(pty.output().find("Possibilita' 3"), std::string::npos) << pty.output();
}

// Brings the program to the phrase prompt, with part of a phrase typed.
void to_phrase_typed(Pty& pty) {
    ASSERT_TRUE(pty.wait_for("Frase del sigillo ? : "));
    pty.send("ciao mo");
    ASSERT_TRUE(pty.wait_for("ciao mo"));
}

TEST(Terminal, SignalsEndTheProgramWithTheTerminalPutBack) {
    struct Case {
        const char* typed;  // nothing: the signal is sent with kill
        int sig;
    };
    const Case cases[] = {
        {"\x03", SIGINT}, {"\x1c", SIGQUIT}, {nullptr, SIGTERM}, {nullptr, SIGHUP}};
    for (const auto& c : cases) {
        for (const auto to : {to_phrase_typed, to_first_question}) {
            const char* where = to == to_phrase_typed ? "at the phrase" : "at the question";
            Pty pty({program});
            const termios before = pty.settings();
            to(pty);
            if (c.typed) {
                pty.send(c.typed);
            } else {
                kill(pty.pid(), c.sig);
            }
            const int status = pty.wait_exit();
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig)
                << c.sig << " " << where << ": " << status;
            EXPECT_TRUE(same_settings(pty.settings(), before)) << c.sig << " " << where;
            EXPECT_TRUE(pty.raw().ends_with("\x1b[?2004l")) << c.sig << " " << where;
            // Ctrl-\ leaves the line, as Ctrl-C does, before the shell says why it ended.
            if (c.sig == SIGQUIT) {
                EXPECT_TRUE(pty.output().ends_with("\r\n")) << where;
            }
        }
    }
}

// The program writes the question to a pipe whose reader has gone, while it waits for a key at
// the terminal: SIGPIPE ends it, and the terminal is as it was.
TEST(Terminal, ReaderGoingAwayLeavesTheTerminalAsItWas) {
    // The reader takes one byte of the prompt; once it has gone, nothing holds the pipe open.
    const std::string script = "\"$0\" | { head -c1 >/dev/null; exec 0<&-; echo GO''NE; }";
    Pty pty({"/bin/sh", "-c", script, program});
    const termios before = pty.settings();
    ASSERT_TRUE(pty.wait_for("GONE"));
    pty.send("ciao mondo\r");
    const int status = pty.wait_exit();
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_TRUE(same_settings(pty.settings(), before));
}

TEST(Terminal, KeyOfSeveralBytesIsOneKeyAndLeavesNothingBehind) {
    struct Case {
        const char* name;
        std::string key;
        std::string echo;
        // The byte the shell reads next is typed together with the key; otherwise it is typed
        // once the program has ended.
        bool together;
    };
    const Case cases[] = {
        {"arrow", "\x1b[A", "", true},
        {"ctrl+arrow", "\x1b[1;5C", "", true},
        {"F1", "\x1bOP", "", true},
        {"F5", "\x1b[15~", "", true},
        {"F1 of the Linux console", "\x1b[[A", "", true},
        {"Alt+s", "\x1bs", "", true},
        {"a CSI longer than a key", "\x1b[" + std::string(100, '1') + "~", "", true},
        {"an OSC reply", "\x1b]11;rgb:ffff/0000/0000\x1b\\", "", true},
        {"a DCS reply ended by BEL", "\x1bP1$r0m\x07", "", true},
        {"an 8-bit CSI",
         "\x9b"
         "1;2R",
         "", true},
        {"an invalid UTF-8 byte", "\xff", "", true},
        {"Escape", "\x1b", "", false},
        {"UTF-8 letter", "\xc3\xa8", "\xc3\xa8", true},
        {"Ctrl-D", "\x04", "", true},
        {"Enter", "\r", "\r\n", true},
        {"a plain key", "n", "n", true},
    };
    for (const auto& c : cases) {
        // After the program, the first byte left at the terminal shows between the marks.
        const std::string script =
            "\"$0\"; stty -icanon -echo min 1 time 0; printf '<'; head -c1; printf '>'";
        Pty pty({"/bin/sh", "-c", script, program});
        to_first_question(pty);
        pty.send(c.together ? c.key + "#" : c.key);
        ASSERT_TRUE(pty.wait_for("<")) << c.name << ": " << pty.output();
        // A byte the program took from the terminal shows as this one instead.
        pty.send("%");
        const int status = pty.wait_exit();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name;
        const std::string expected =
            std::string(first_question) + c.echo + "\r\n<" + (c.together ? "#" : "%") + ">";
        EXPECT_TRUE(pty.output().ends_with(expected)) << c.name << ": " << pty.output();
    }
}

// From the first read to the end, the terminal stays in the program's mode, so that it echoes
// no key typed between two reads. Here the program is held between two reads for as long as it
// takes: the folder of --svg is gone, and standard error, where each anagram says so, is a pipe
// that is never read, which fills.
TEST(Terminal, StaysInOneKeyModeBetweenReads) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("sigillo-between-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string script = "\"$0\" --seed 1 --svg \"$1\" 2>&1 >/dev/tty | sleep 30";
    Pty pty({"/bin/sh", "-c", script, program, dir.string()});
    ASSERT_TRUE(pty.wait_for("Frase del sigillo ? : "));
    std::filesystem::remove_all(dir);
    pty.send("ciao mondo\r" + std::string(3000, 's'));
    ASSERT_TRUE(pty.wait_for("Possibilita' 300\r\n")) << pty.output().size();
    // Some 700 messages fill the pipe; the output stops there.
    std::string last;
    do {
        last = pty.output();
        pty.wait_for("never shown", std::chrono::milliseconds(300));
    } while (pty.output() != last);
    EXPECT_EQ(pty.settings().c_lflag & (ICANON | ECHO), 0u);
}

// A stop signal from the keyboard needs a shell with job control to take the terminal back.
// The program is stopped while the phrase is typed and while it waits for a key; after `fg` it
// draws again what it was asking, with the phrase typed so far, and goes on from there.
TEST(Terminal, StopAndResumeUnderAJobControlShell) {
    struct Case {
        const char* name;
        void (*to)(Pty&);
        std::string redrawn;  // what is drawn again after fg
        std::string rest;     // what is typed then to reach the anagram question
    };
    const Case cases[] = {
        {"at the phrase", to_phrase_typed, "Frase del sigillo ? : ciao mo", "ndo\r"},
        {"at the question", to_first_question, std::string(first_question), ""},
    };
    for (const auto& c : cases) {
        const auto dir =
            std::filesystem::temp_directory_path() / ("sigillo-pty-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        const std::string d = dir.string();
        Pty pty({"/bin/bash", "--norc", "--noprofile", "-i"});
        const auto command = [&](const std::string& line) {
            pty.send(line + "\r");
            ASSERT_TRUE(pty.wait_for("PRONTO> ")) << pty.output();
        };
        // The quotes keep the typed line from matching what is waited for.
        command("PS1='PRO''NTO> '");
        pty.send("stty -g > " + d + "/before; " + program + "\r");
        c.to(pty);
        pty.send("\x1a");
        ASSERT_TRUE(pty.wait_for("Stopped")) << c.name;
        ASSERT_TRUE(pty.wait_for("PRONTO> ")) << c.name;
        pty.send("stty -g > " + d + "/stopped; stty erase ^H; stty -g > " + d + "/changed; fg\r");
        ASSERT_TRUE(pty.wait_for(c.redrawn)) << c.name << ": " << pty.output();
        if (!c.rest.empty()) {
            pty.send(c.rest);
            ASSERT_TRUE(pty.wait_for(first_question)) << c.name << ": " << pty.output();
        }
        // The phrase typed before the stop is still there.
        EXPECT_NE(pty.output().find("Forma semplificata : DNMOAIC"), std::string::npos) << c.name;
        // One key without Enter answers the question.
        pty.send("n");
        ASSERT_TRUE(pty.wait_for("PRONTO> ")) << c.name << ": " << pty.output();
        command("echo \"rc=$?\" > " + d + "/rc; stty -g > " + d + "/after");
        pty.send("exit\r");
        pty.wait_exit();

        const auto read = [&](const char* name) {
            std::ifstream in(dir / name);
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        };
        EXPECT_EQ(read("rc"), "rc=0\n") << c.name;
        EXPECT_EQ(read("stopped"), read("before")) << c.name;
        EXPECT_NE(read("changed"), read("before")) << c.name;
        EXPECT_EQ(read("after"), read("changed")) << c.name;
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace sigillo
