// The real program against input and surroundings meant to break it: a huge line, NUL bytes,
// random answers, a reader that quits while SIGPIPE is ignored, standard input that cannot be
// read, and files written where /proc is missing: on a full disk, and while a signal comes.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "console/utf8.h"
#include "tests/process.h"
#include "tests/pty.h"
#include "tests/transcript.h"

namespace sigillo {
namespace {

using testing::anagram;
using testing::form_and_question;
using testing::launch;
using testing::Launch;
using testing::opening;
using testing::Outcome;

const std::string program = SIGILLO_PROGRAM;

bool is_yes(char answer) {
    return answer == 's' || answer == 'S';
}

// The whole output for a one-letter form: anagrams while the answer is s or S; the first other
// answer, a whole letter where it begins one of UTF-8, is echoed and followed by a line end, and
// the answers after it are never read.
std::string one_letter_dialogue(const std::string& answers) {
    std::string out = opening("A");
    long long number = 0;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        if (!is_yes(answers[i])) {
            const std::size_t length = decode_utf8(std::string_view(answers).substr(i)).length;
            return out + answers.substr(i, std::max<std::size_t>(length, 1)) + "\n";
        }
        out += answers[i];
        out += anagram(++number, "A");
    }
    return out + "\n";
}

TEST(Hostile, HugeLineIsCutAndReadInMemoryIndependentOfItsLength) {
    std::size_t peak[2] = {};
    const std::size_t sizes[2] = {std::size_t{1} << 20, std::size_t{50} << 20};
    for (int i = 0; i < 2; ++i) {
        // Past the 255 kept bytes, the line is all s: none of it may count as a letter of the
        // phrase or as an answer.
        std::string input(sizes[i], 's');
        input.replace(0, 255, 255, 'a');
        input += "\ns";
        // The memory is taken once the whole line is read, with the program waiting for a key.
        const Outcome r = launch(program, {.input = std::move(input), .measure_at = "(s/n) ? : "});
        EXPECT_EQ(r.out, opening("A") + "s" + anagram(1, "A") + "\n") << sizes[i];
        EXPECT_EQ(r.err, "") << sizes[i];
        EXPECT_EQ(r.status, 0) << sizes[i];
        ASSERT_GT(r.peak_rss, 0u) << sizes[i];
        peak[i] = r.peak_rss;
    }
    EXPECT_LE(peak[1], peak[0] + (std::size_t{1} << 20)) << peak[0] << " then " << peak[1];
}

TEST(Hostile, NulBytes) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string input;
        std::string output;
    };
    const Case cases[] = {
        {"in the line", "ab\0cd\nn"s, opening("BA") + "n\n"},
        {"first in the line, and as the answer", "\0abc\n\0"s, opening("") + "\0\n"s},
        {"among the answers of a series", "a\0b\nsS\0s"s, one_letter_dialogue("sS\0s"s)},
    };
    for (const auto& c : cases) {
        const Outcome r = launch(program, {.input = c.input});
        EXPECT_EQ(r.out, c.output) << c.name;
        EXPECT_EQ(r.err, "") << c.name;
        EXPECT_EQ(r.status, 0) << c.name;
    }
}

TEST(Hostile, MegabyteOfRandomAnswers) {
    // From a fixed seed, so that a failure can be repeated. Each answer is s or S in the first
    // `yes_run` bytes, and any byte at all after them.
    std::mt19937 gen(20240229);
    std::uniform_int_distribution<int> any_byte(0, 255);
    std::bernoulli_distribution capital;
    for (const std::size_t yes_run : {std::size_t{0}, std::size_t{100000}}) {
        std::string answers(std::size_t{1} << 20, '\0');
        for (std::size_t i = 0; i < answers.size(); ++i) {
            answers[i] =
                i < yes_run ? (capital(gen) ? 'S' : 's') : static_cast<char>(any_byte(gen));
        }
        const Outcome r = launch(program, {.input = "a\n" + answers});
        // Megabytes of output: told by where it goes wrong rather than printed whole.
        const std::string expected = one_letter_dialogue(answers);
        const auto [at, _] =
            std::mismatch(r.out.begin(), r.out.end(), expected.begin(), expected.end());
        EXPECT_TRUE(r.out == expected)
            << "after " << yes_run << " yes, the output of " << r.out.size()
            << " bytes differs from byte " << at - r.out.begin() << " of " << expected.size();
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

TEST(Hostile, ReaderGoingAwayWithSigpipeIgnoredEndsTheProgramQuietly) {
    const Outcome r = launch(program, {.input = "ciao mondo\n" + std::string(1 << 20, 's'),
                                       .read_at_most = 1000,
                                       .sigpipe_ignored = true});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
}

TEST(Hostile, StandardInputThatCannotBeReadIsToldWithStatusOne) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string out;  // what was shown before the read that failed
    };
    const Case cases[] = {
        {"at the phrase", {}, "\nFrase del sigillo ? : "},
        {"at the question", {"ciao"}, form_and_question("OAIC")},
    };
    for (const auto& c : cases) {
        // Standard input is a folder, which the shell opens and the program cannot read.
        std::vector<std::string> args = {"-c", "exec \"$0\" \"$@\" < /", program};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome r = launch("/bin/sh", {.input = "", .args = args});
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.err, "sigillo: impossibile leggere lo standard input\n") << c.name;
        EXPECT_EQ(r.status, 1) << c.name;
    }
    // A closed one reads as an empty one, even where the descriptor of the folder for --svg
    // would take its place.
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("sigillo-closed-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const Outcome r = launch(program, {.input = std::nullopt, .args = {"--svg", dir.string()}});
    fs::remove_all(dir);
    EXPECT_EQ(r.out, opening("") + "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// Where /proc is missing, a file is written under a hidden name and then named. Here /proc is
// hidden in a mount namespace of the program's own, which takes root.
bool can_hide_proc() {
    return std::system("unshare -m true 2>/dev/null") == 0;
}

// The command that runs the program with `args` where /proc is hidden.
std::vector<std::string> without_proc(const std::vector<std::string>& args) {
    std::vector<std::string> command = {"/usr/bin/unshare",
                                        "-m",
                                        "/bin/sh",
                                        "-c",
                                        "mount -t tmpfs none /proc && exec \"$0\" \"$@\"",
                                        program};
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

// A name on standard error can neither drive the terminal nor forge a line of the program's
// own: its control bytes and broken UTF-8 are shown escaped, the rest as it is.
TEST(Hostile, NamesOnStandardErrorCannotForgeOrDriveTheTerminal) {
    const std::string hint = "Provare 'sigillo --help' per ulteriori informazioni.\n";
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--x\x1b[2J\x1b]0;pwned\a"},
         "sigillo: opzione sconosciuta: '--x\\x1b[2J\\x1b]0;pwned\\x07'\n" + hint},
        {{"--svg", "/none/x\nsigillo: 3 file scritti"},
         "sigillo: la cartella non esiste: '/none/x\\nsigillo: 3 file scritti'\n"},
        {{"-s",
          "caff\xE8\xC2\x9B"
          "2J"},
         "sigillo: il seme deve essere un intero da -32768 a 32767: 'caff\\xe8\\xc2\\x9b2J'\n" +
             hint},
        {{"--svg", "/già/Dvořák\\x"}, "sigillo: la cartella non esiste: '/già/Dvořák\\x'\n"},
    };
    for (const auto& c : cases) {
        const Outcome r = launch(program, {.input = "n", .args = c.args});
        EXPECT_EQ(r.err, c.err) << ::testing::PrintToString(c.args);
        EXPECT_EQ(r.out, "") << ::testing::PrintToString(c.args);
    }
}

TEST(Hostile, WithoutProcTheFilesAreWrittenWholeAndNothingElseIsLeft) {
    if (!can_hide_proc()) GTEST_SKIP() << "no mount namespace can be made here: it takes root";
#ifdef __SANITIZE_ADDRESS__
    // Their leak check at the end of a run reads /proc, as they read their options there.
    GTEST_SKIP() << "the sanitizers need /proc to end a run";
#endif
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("sigillo-noproc-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::vector<std::string> command = without_proc({"--svg", dir.string(), "-s", "1", "ciao"});
    const std::string runner = command.front();
    command.erase(command.begin());
    const Outcome r = launch(runner, {.input = "ssn", .args = command});
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    fs::remove_all(dir);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(names, (std::vector<std::string>{"sigillo-1-ICOA.svg", "sigillo-2-IOCA.svg",
                                               "sigillo-forma-OAIC.svg"}));
}

TEST(Hostile, AFullDiskNamesTheFileThatWasNotWritten) {
    if (!can_hide_proc()) GTEST_SKIP() << "no mount namespace can be made here: it takes root";
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("sigillo-full-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // A small disk of the namespace's own, filled up after a first run: the second run's form
    // was to be the _2 file.
    const std::string script =
        "mount -t tmpfs -o size=16k none \"$1\" && \"$0\" --svg \"$1\" -s1 ciao >/dev/null && "
        "{ head -c 65536 /dev/zero >\"$1/pad\" 2>/dev/null; exec \"$0\" --svg \"$1\" -s1 ciao; }";
    const Outcome r = launch("/usr/bin/unshare",
                             {.input = "", .args = {"-m", "/bin/sh", "-c", script, program, dir}});
    fs::remove_all(dir);
    EXPECT_EQ(r.out, form_and_question("OAIC") + "\n");
    EXPECT_EQ(r.err, "sigillo: spazio esaurito sul disco, file non scritto: '" + dir.string() +
                         "/sigillo-forma-OAIC_2.svg'\n");
    EXPECT_EQ(r.status, 1);
}

// The first file's fdatasync is held up long enough for a signal to come while the hidden file
// is there. The hidden name carries the program's process id, to send it the signal.
TEST(Hostile, ASignalWhileAFileIsWrittenWithoutProcLeavesNothingBehind) {
    if (!can_hide_proc()) GTEST_SKIP() << "no mount namespace can be made here: it takes root";
    if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "it takes strace (Debian: strace)";
    namespace fs = std::filesystem;
    struct Run {
        int sig = 0;
        fs::path dir;
        std::unique_ptr<testing::Pty> pty;
        std::string hidden;
    };
    std::vector<Run> runs;
    // One run for each signal, all at once, as each waits for its fdatasync.
    for (const int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE}) {
        Run& run = runs.emplace_back();
        run.sig = sig;
        run.dir = fs::temp_directory_path() /
                  ("sigillo-hidden-" + std::to_string(getpid()) + "-" + std::to_string(sig));
        fs::remove_all(run.dir);
        fs::create_directories(run.dir);
        std::vector<std::string> command = without_proc({"--svg", run.dir.string(), "-s1", "ciao"});
        command.insert(command.begin(),
                       {"/usr/bin/strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=fdatasync",
                        "-e", "inject=fdatasync:delay_enter=2000000"});
        run.pty = std::make_unique<testing::Pty>(command);
    }
    for (Run& run : runs) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (run.hidden.empty() && std::chrono::steady_clock::now() < deadline) {
            for (const auto& entry : fs::directory_iterator(run.dir)) {
                const std::string name = entry.path().filename().string();
                if (name.starts_with(".sigillo-")) run.hidden = name;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(run.hidden.empty()) << "no hidden file appeared; signal " << run.sig;
        const std::string pid = run.hidden.substr(9, run.hidden.find('-', 9) - 9);
        ASSERT_EQ(kill(static_cast<pid_t>(std::stol(pid, nullptr, 36)), run.sig), 0) << run.hidden;
    }
    for (Run& run : runs) {
        const int status = run.pty->wait_exit();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == run.sig)
            << run.sig << ": " << status;
        EXPECT_TRUE(fs::is_empty(run.dir)) << "signal " << run.sig << " left " << run.hidden;
        fs::remove_all(run.dir);
    }
}

}  // namespace
}  // namespace sigillo
