// The phrase typed at a pseudo-terminal, into the program's line editor: what the screen shows,
// what the editing keys make of the phrase, and pasted text.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>

#include "tests/pty.h"
#include "tests/transcript.h"

namespace sigillo {
namespace {

using testing::anagram;
using testing::form_and_question;
using testing::opening;
using testing::Pty;
using testing::with_crlf;

const std::string program = SIGILLO_PROGRAM;
constexpr std::string_view prompt = "Frase del sigillo ? : ";

// Types `typed` at the phrase prompt at once, as a paste would, and returns everything the
// terminal showed once the program ended.
std::string session(const std::string& typed, std::vector<std::string> argv = {program}) {
    Pty pty(argv);
    EXPECT_TRUE(pty.wait_for(prompt));
    pty.send(typed);
    const int status = pty.wait_exit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << ": " << pty.output();
    return pty.output();
}

TEST(Prompt, PhraseTypedWithoutEditingShowsAsInLineMode) {
    const std::string expected =
        "\n" + std::string(prompt) + "ciao mondo\n" + form_and_question("DNMOAIC") + "n\n";
    EXPECT_EQ(session("ciao mondo\rn"), with_crlf(expected));
}

TEST(Prompt, EditingKeysMakeThePhrase) {
    struct Case {
        const char* name;
        std::string typed;
    };
    // Each gives the phrase luna, whose form is ANUL; a key that reached the phrase as its
    // bytes would add letters.
    const Case cases[] = {
        {"left, then Enter", "luna\x1b[D\r"},
        {"backspace",
         "lunx\x7f"
         "a\r"},
        {"home", "una\x1b[Hl\r"},
        {"Ctrl-A", "una\x01l\r"},
        {"home and end", "lu\x1b[H\x1b[Fna\r"},
        {"Ctrl-U", "xyz\x15luna\r"},
        {"Ctrl-W", "luna xyz\x17\r"},
        {"F5", "lu\x1b[15~na\r"},
        {"up", "lu\x1b[Ana\r"},
        {"left, delete", "lunax\x1b[D\x1b[3~\r"},
    };
    for (const auto& c : cases) {
        const std::string shown = session(c.typed + "n");
        EXPECT_NE(shown.find("Forma semplificata : ANUL\r\n"), std::string::npos)
            << c.name << ": " << shown;
    }
}

TEST(Prompt, PastedPhraseWithItsAnswers) {
    // Nothing typed after Enter is echoed before it is taken as an answer.
    const std::string expected = "\n" + std::string(prompt) + "ciao mondo\n" +
                                 form_and_question("DNMOAIC") + "s" + anagram(1, "AIDOMNC") + "s" +
                                 anagram(2, "NMOIDCA") + "n\n";
    EXPECT_EQ(session("ciao mondo\rssn", {program, "--seed", "1"}), with_crlf(expected));
}

TEST(Prompt, TypingPast255BytesIsRefusedWithTheBell) {
    // One bell for the paste, which its last byte cut short.
    const std::string shown = session(std::string(255, 'a') + "bcd\rn");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\a'), 1) << shown;
    EXPECT_NE(shown.find("Forma semplificata : A\r\n"), std::string::npos) << shown;
}

// Once a character does not fit, nothing after it enters the phrase: the form is the one that a
// pipe gives for the same line.
TEST(Prompt, TheLimitCutsAPasteWhereAPipeWould) {
    const std::string line = std::string(254, 'a') + "\xc3\xa9xyz";
    for (const std::string& typed : {line, "\x1b[200~" + line + "\x1b[201~"}) {
        const std::string shown = session(typed + "\rn");
        EXPECT_NE(shown.find("Forma semplificata : A\r\n"), std::string::npos) << shown;
    }
}

// A paste is text at the phrase, its line ends blanks, and Enter alone ends the phrase; at a
// question it is no answer, and is dropped whole: nothing of it reaches the shell afterwards.
TEST(Prompt, PasteIsTextAtThePhraseAndNothingAtAQuestion) {
    const std::string paste = "\x1b[200~il mio desiderio\rnon dimenticare\rtouch spilt\r\x1b[201~";
    // After the program, the first byte left at the terminal shows between the marks.
    const std::string script =
        "\"$0\"; stty -icanon -echo min 1 time 0; printf '<'; head -c1; printf '>'";
    Pty pty({"/bin/sh", "-c", script, program});
    ASSERT_TRUE(pty.wait_for(prompt));
    pty.send(paste);
    ASSERT_TRUE(pty.wait_for("touch spilt ")) << pty.output();
    pty.send("\r");
    ASSERT_TRUE(pty.wait_for("Forma semplificata : PHUACTNRSEDOMLI\r\n")) << pty.output();
    ASSERT_TRUE(pty.wait_for("(S/N) ? : ")) << pty.output();
    pty.send(paste + "n");
    ASSERT_TRUE(pty.wait_for("<")) << pty.output();
    pty.send("%");
    pty.wait_exit();
    EXPECT_TRUE(pty.output().ends_with("(S/N) ? : n\r\n<%>")) << pty.output();
    // Bracketed paste was asked for while the program read, and no longer after it.
    EXPECT_NE(pty.raw().find("\x1b[?2004h"), std::string::npos);
    EXPECT_GT(pty.raw().rfind("\x1b[?2004l"), pty.raw().rfind("\x1b[?2004h"));
}

// Where standard output is no terminal, the terminal's line mode reads the phrase, which a
// paste's first line ends; the rest of the paste is no answer either.
TEST(Prompt, PasteInLineModeReachesNeitherAnswerNorShell) {
    const std::string script =
        "\"$0\" | cat; stty -icanon -echo min 1 time 0; printf '<'; head -c1; printf '>'";
    Pty pty({"/bin/sh", "-c", script, program});
    ASSERT_TRUE(pty.wait_for(prompt));
    pty.send("\x1b[200~il mio desiderio\rnon dimenticare\rtouch spilt\r\x1b[201~");
    ASSERT_TRUE(pty.wait_for("Forma semplificata : RSEDOMLI\r\n")) << pty.output();
    ASSERT_TRUE(pty.wait_for("(S/N) ? : ")) << pty.output();
    pty.send("n");
    ASSERT_TRUE(pty.wait_for("<")) << pty.output();
    pty.send("%");
    pty.wait_exit();
    EXPECT_TRUE(pty.output().ends_with("(S/N) ? : n\r\n<%>")) << pty.output();
}

TEST(Prompt, MouseReportsNeverEnterThePhrase) {
    // Each gives the phrase ciao, whose form is OAIC.
    for (const std::string_view clicks :
         {"\x1b[M !!\x1b[M#!!", "\x1b[M\xe0\xa1\xb2", "\x1b[<0;3;4M\x1b[<0;3;4m"}) {
        const std::string shown = session("ci" + std::string(clicks) + "ao\rn");
        EXPECT_NE(shown.find("Forma semplificata : OAIC\r\n"), std::string::npos) << shown;
    }
}

TEST(Prompt, SequencesAndInvalidUtf8NeverEnterThePhrase) {
    struct Case {
        const char* name;
        std::string typed;
    };
    // Each gives the phrase abc, whose form is CBA, unless a byte of no text reached it.
    const Case cases[] = {
        {"a CSI longer than a key", "\x1b[" + std::string(40, '7') + "~abc"},
        {"a CSI of 10,000 bytes", "\x1b[" + std::string(10000, '1') + "~abc"},
        {"an OSC reply", "\x1b]11;rgb:ffff/0000/0000\x1b\\abc"},
        {"a DCS reply", "\x1bP1$r0m\x1b\\abc"},
        {"an 8-bit CSI",
         "\x9b"
         "1;2Rabc"},
        {"Alt+x", "a\x1bxbc"},
        {"invalid UTF-8",
         "\xe0\x81\x81"
         "a\xed\xa0\x80"
         "b\xf4\x90\x80\x80"
         "c"},
    };
    for (const auto& c : cases) {
        const std::string shown = session(c.typed + "\rn");
        EXPECT_NE(shown.find("Forma semplificata : CBA\r\n"), std::string::npos)
            << c.name << ": " << shown.substr(0, 400);
    }
}

// TERM dumb, empty or unset: the terminal's own line mode, with its erase key, and no escape
// sequence written. The keys that are no text, as arrows and the terminal's replies, are dropped
// from the line.
TEST(Prompt, TerminalThatCannotMoveTheCursorEditsTheLineItself) {
    for (const char* term : {"dumb", "", static_cast<const char*>(nullptr)}) {
        const std::string name = term ? "TERM=" + std::string(term) : "no TERM";
        Pty pty({program}, term);
        ASSERT_TRUE(pty.wait_for(prompt)) << name;
        pty.send(
            "ciao m\x1b[D\x1b[D\x1b[1;5Cond\x9b"
            "2~\x1b]0;xy\x07\xc2\x9b"
            "3~ox\x7f\r");
        ASSERT_TRUE(pty.wait_for("(S/N) ? : ")) << name << ": " << pty.output();
        pty.send("n");
        const int status = pty.wait_exit();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
        EXPECT_NE(pty.output().find("Forma semplificata : DNMOAIC\r\n"), std::string::npos)
            << name << ": " << pty.output();
        EXPECT_EQ(pty.output().find('\x1b'), std::string::npos) << name << ": " << pty.output();
    }
}

TEST(Prompt, ResizeWhileTypingDrawsTheLineAnewAtTheNewWidth) {
    Pty pty({program});
    ASSERT_TRUE(pty.wait_for(prompt));
    pty.send("ciao mo");
    ASSERT_TRUE(pty.wait_for("ciao mo"));
    // At 20 columns the line stands on a row of its own, under the prompt drawn anew.
    pty.resize(20);
    ASSERT_TRUE(pty.wait_for(std::string(prompt) + "\x1b[J\r\n\rciao mo\x1b[J")) << pty.output();
    pty.send("ndo\r");
    ASSERT_TRUE(pty.wait_for("(S/N) ? : ")) << pty.output();
    pty.send("n");
    pty.wait_exit();
    EXPECT_NE(pty.output().find("Forma semplificata : DNMOAIC\r\n"), std::string::npos)
        << pty.output();
}

TEST(Prompt, CtrlDOnAnEmptyLineIsTheEndOfInput) {
    EXPECT_EQ(session("\x04"), with_crlf(opening("") + "\n"));
}

}  // namespace
}  // namespace sigillo
