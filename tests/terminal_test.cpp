// The real program at a pseudo-terminal: one key at a time, and the terminal always left as it
// was found. Every step waits for the text the program writes, never for a fixed time.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
    EXPECT_TRUE(pty.output().ends_with(std::string(again_question) + "n\r\n")) << pty.output();
    EXPECT_TRUE(same_settings(pty.settings(), before));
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

TEST(Terminal, SignalsEndTheProgramWithTheTerminalPutBack) {
    struct Case {
        const char* typed;  // nothing: the signal is sent with kill
        int sig;
    };
    const Case cases[] = {
        {"\x03", SIGINT}, {"\x1c", SIGQUIT}, {nullptr, SIGTERM}, {nullptr, SIGHUP}};
    for (const auto& c : cases) {
        Pty pty({program});
        const termios before = pty.settings();
        to_first_question(pty);
        if (c.typed) {
            pty.send(c.typed);
        } else {
            kill(pty.pid(), c.sig);
        }
        const int status = pty.wait_exit();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << c.sig << ": " << status;
        EXPECT_TRUE(same_settings(pty.settings(), before)) << c.sig;
    }
}

TEST(Terminal, KeyOfSeveralBytesIsOneKeyAndLeavesNothingBehind) {
    struct Case {
        const char* name;
        std::string key;
        std::string echo;
    };
    const Case cases[] = {
        {"arrow", "\x1b[A", ""},
        {"ctrl+arrow", "\x1b[1;5C", ""},
        {"F1", "\x1bOP", ""},
        {"F5", "\x1b[15~", ""},
        {"F1 of the Linux console", "\x1b[[A", ""},
        {"Alt+s", "\x1bs", ""},
        {"Escape", "\x1b", ""},
        {"UTF-8 letter", "\xc3\xa8", "\xc3\xa8"},
        {"Ctrl-D", "\x04", ""},
        {"Enter", "\r", "\r\n"},
    };
    for (const auto& c : cases) {
        // After the program, whatever it left unread at the terminal shows between the marks.
        const std::string script =
            "\"$0\"; printf '<'; stty -icanon min 0 time 5; cat -v; printf '>'";
        Pty pty({"/bin/sh", "-c", script, program});
        to_first_question(pty);
        pty.send(c.key);
        const int status = pty.wait_exit();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name;
        const std::string expected = std::string(first_question) + c.echo + "\r\n<>";
        EXPECT_TRUE(pty.output().ends_with(expected)) << c.name << ": " << pty.output();
    }
}

// A stop signal from the keyboard needs a shell with job control to take the terminal back.
TEST(Terminal, StopAndResumeUnderAJobControlShell) {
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
    to_first_question(pty);
    pty.send("\x1a");
    ASSERT_TRUE(pty.wait_for("Stopped"));
    ASSERT_TRUE(pty.wait_for("PRONTO> "));
    pty.send("stty -g > " + d + "/stopped; stty erase ^H; stty -g > " + d + "/changed; fg\r");
    // The question is asked again, and one key without Enter answers it.
    ASSERT_TRUE(pty.wait_for(first_question)) << pty.output();
    pty.send("n");
    ASSERT_TRUE(pty.wait_for("PRONTO> ")) << pty.output();
    command("echo \"rc=$?\" > " + d + "/rc; stty -g > " + d + "/after");
    pty.send("exit\r");
    pty.wait_exit();

    const auto read = [&](const char* name) {
        std::ifstream in(dir / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    EXPECT_EQ(read("rc"), "rc=0\n");
    EXPECT_EQ(read("stopped"), read("before"));
    EXPECT_NE(read("changed"), read("before"));
    EXPECT_EQ(read("after"), read("changed"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sigillo
