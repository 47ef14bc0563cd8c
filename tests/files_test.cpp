// The real program writing SVG files with --svg: into a folder of its own, beside a transcript
// that stays as it is, never over an earlier file, and never into a folder it cannot use, each
// fault told by its own cause.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/process.h"
#include "tests/pty.h"
#include "tests/transcript.h"

namespace sigillo {
namespace {

namespace fs = std::filesystem;
using testing::launch;
using testing::Outcome;

const std::string& program = testing::program_under_test();

// A folder of the test's own, removed after it.
class Scratch {
public:
    Scratch() : path_(fs::temp_directory_path() / ("sigillo-files-" + std::to_string(getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Scratch() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

    // Every file in it, by name, with its bytes.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> all;
        for (const auto& entry : fs::directory_iterator(path_)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            all[entry.path().filename().string()] = bytes.str();
        }
        return all;
    }

private:
    fs::path path_;
};

Outcome series(const std::vector<std::string>& options) {
    std::vector<std::string> args = options;
    for (const char* word : {"-s", "1", "ciao", "mondo"}) args.emplace_back(word);
    return launch(program, {.input = "ssn", .args = args});
}

TEST(Files, WrittenWholeBesideAnUnchangedTranscript) {
    const Scratch dir;
    const Outcome plain = series({});
    const Outcome with_files = series({"--svg", dir.path().string()});
    EXPECT_EQ(with_files.out, plain.out);
    EXPECT_EQ(with_files.err, "");
    EXPECT_EQ(with_files.status, 0);
    const auto files = dir.files();
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) {
        names.push_back(name);
        EXPECT_TRUE(bytes.starts_with("<?xml ")) << name;
        EXPECT_TRUE(bytes.ends_with("</svg>\n")) << name;
    }
    // Nothing else is left in the folder, such as a file that was being written.
    EXPECT_EQ(names, (std::vector<std::string>{"sigillo-1-AIDOMNC.svg", "sigillo-2-NMOIDCA.svg",
                                               "sigillo-forma-DNMOAIC.svg"}));
}

TEST(Files, AnotherRunWithTheSameSeedKeepsEveryEarlierFile) {
    const Scratch dir;
    ASSERT_EQ(series({"--svg", dir.path().string()}).status, 0);
    const auto first = dir.files();
    ASSERT_EQ(series({"--svg=" + dir.path().string()}).status, 0);
    const auto both = dir.files();
    EXPECT_EQ(both.size(), 2 * first.size());
    for (const auto& [name, bytes] : first) {
        ASSERT_TRUE(both.contains(name)) << name;
        EXPECT_EQ(both.at(name), bytes) << name;
    }
    EXPECT_EQ(both.at("sigillo-1-AIDOMNC_2.svg"), first.at("sigillo-1-AIDOMNC.svg"));
}

TEST(Files, AFolderThatCannotBeUsedIsToldBeforeAnythingIsAsked) {
    const Scratch dir;
    const std::string file = (dir.path() / "a-file").string();
    std::ofstream(file) << "not a folder";
    const struct {
        std::string folder;
        std::string fault;
    } cases[] = {
        {(dir.path() / "missing" / "inside").string(), "la cartella non esiste"},
        {file, "non è una cartella"},
        // Not even root may make a file there.
        {"/proc", "nella cartella non si può scrivere"},
    };
    for (const auto& c : cases) {
        const Outcome r = launch(program, {.input = "ciao\nsn", .args = {"--svg", c.folder}});
        EXPECT_EQ(r.status, 1) << c.folder;
        EXPECT_EQ(r.out, "") << c.folder;
        EXPECT_EQ(r.err, testing::as_shown("sigillo: " + c.fault + ": '" + c.folder + "'\n"))
            << c.folder;
    }
    // Nothing was made above the folder asked for.
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

// The umask for the life of the object, then the one before.
class Umask {
public:
    explicit Umask(mode_t mask) : before_(umask(mask)) {}
    ~Umask() { umask(before_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t before_;
};

TEST(Files, AMissingFolderIsMadeWithTheUsualModeWhereItsParentIs) {
    const Scratch dir;
    const Outcome plain = series({});
    const struct {
        const char* name;  // as given, in the scratch folder
        mode_t umask;
    } cases[] = {{"glifi", 022}, {"privati", 077}, {"aperti", 0}, {"con-barra/", 027}};
    for (const auto& c : cases) {
        const fs::path folder = dir.path() / c.name;
        Outcome r;
        {
            const Umask mask(c.umask);
            r = series({"--svg", folder.string()});
        }
        EXPECT_EQ(r.out, plain.out) << c.name;
        EXPECT_EQ(r.err, "") << c.name;
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_TRUE(fs::exists(folder / "sigillo-1-AIDOMNC.svg")) << c.name;
        // Windows has no umask, nor these modes.
        struct stat st {};
        ASSERT_EQ(stat(folder.c_str(), &st), 0) << c.name;
        if (!testing::windows_under_test()) {
            EXPECT_EQ(st.st_mode & 07777, 0777 & ~c.umask) << std::oct << c.umask;
        }
    }
}

// The folder's own mode, as a user other than root meets it: where the tests run as root, the
// program runs without the capabilities that pass over modes, so that the modes refuse.
Outcome as_a_user(const std::vector<std::string>& args) {
    std::vector<std::string> all = args;
    if (geteuid() != 0) return launch(program, {.input = "n", .args = all});
    all.insert(all.begin(), {"--bounding-set=-dac_override,-dac_read_search", program});
    return launch("/usr/bin/setpriv", {.input = "n", .args = all});
}

TEST(FolderFaults, EachIsToldByItsOwnCause) {
    const Scratch dir;
    // A path of more than 5,000 bytes to a folder that exists: made a step at a time, as no
    // call takes the whole of it.
    std::string deep = dir.path().string();
    const std::string step(250, 'a');
    int at = open(deep.c_str(), O_PATH | O_DIRECTORY);
    while (deep.size() < 5038) {
        ASSERT_EQ(mkdirat(at, step.c_str(), 0755), 0);
        const int next = openat(at, step.c_str(), O_PATH | O_DIRECTORY);
        close(at);
        at = next;
        deep += "/" + step;
    }
    close(at);
    const std::string file = (dir.path() / "a-file").string();
    std::ofstream(file) << "not a folder";
    const struct {
        std::string folder;
        std::string fault;
    } cases[] = {
        {deep, "percorso troppo lungo"},
        {file + "/inside", "non è una cartella"},
        {(dir.path() / "missing" / "inside").string(), "la cartella non esiste"},
    };
    for (const auto& c : cases) {
        const Outcome r = launch(program, {.input = "ciao\nsn", .args = {"--svg", c.folder}});
        EXPECT_EQ(r.status, 1) << c.fault;
        EXPECT_EQ(r.out, "") << c.fault;
        EXPECT_EQ(r.err, "sigillo: " + c.fault + ": '" + c.folder + "'\n") << c.fault;
    }
    // Left a step at a time, for the same reason.
    while (deep.size() > dir.path().string().size()) {
        const std::size_t cut = deep.rfind('/');
        const int parent = open(deep.substr(0, cut).c_str(), O_PATH | O_DIRECTORY);
        if (parent < 0) {
            deep.resize(cut);
            continue;
        }
        unlinkat(parent, deep.c_str() + cut + 1, AT_REMOVEDIR);
        close(parent);
        deep.resize(cut);
    }
}

TEST(FolderFaults, AFolderIsUsedWhenFilesCanBeMadeInItWhetherOrNotItCanBeRead) {
    const struct {
        fs::perms mode;
        bool usable;
    } cases[] = {
        {fs::perms::owner_write | fs::perms::owner_exec, true},   // 0300: written, not read
        {fs::perms::owner_read | fs::perms::owner_exec, false},   // 0500: read, not written
        {fs::perms::owner_read | fs::perms::owner_write, false},  // 0600: no file is reached
    };
    for (const auto& c : cases) {
        const Scratch dir;
        const fs::path folder = dir.path() / "folder";
        fs::create_directory(folder);
        fs::permissions(folder, c.mode);
        const Outcome r = as_a_user({"--svg", folder.string(), "-s", "1", "ciao"});
        fs::permissions(folder, fs::perms::owner_all);
        const auto mode = static_cast<int>(c.mode);
        if (c.usable) {
            EXPECT_EQ(r.err, "") << std::oct << mode;
            EXPECT_EQ(r.status, 0) << std::oct << mode;
            EXPECT_TRUE(fs::exists(folder / "sigillo-forma-OAIC.svg")) << std::oct << mode;
        } else {
            EXPECT_EQ(r.err,
                      "sigillo: nella cartella non si può scrivere: '" + folder.string() + "'\n")
                << std::oct << mode;
            EXPECT_EQ(r.status, 1) << std::oct << mode;
        }
    }
}

TEST(FolderFaults, AFolderThatCannotBeMadeOrUsedOnceMadeIsToldAndLeftUnmade) {
    const Scratch dir;
    const fs::path closed = dir.path() / "chiusa";
    fs::create_directory(closed);
    fs::permissions(closed, fs::perms::owner_read | fs::perms::owner_exec);
    const struct {
        fs::path folder;
        mode_t umask;
        std::string fault;
    } cases[] = {
        // The parent takes no new folder.
        {closed / "glifi", 022, "impossibile creare la cartella"},
        // Made as the umask says, 0500, it takes no file, and is taken away again.
        {dir.path() / "glifi", 0277, "nella cartella non si può scrivere"},
    };
    for (const auto& c : cases) {
        Outcome r;
        {
            const Umask mask(c.umask);
            r = as_a_user({"--svg", c.folder.string(), "-s", "1", "ciao"});
        }
        EXPECT_EQ(r.err, "sigillo: " + c.fault + ": '" + c.folder.string() + "'\n") << c.fault;
        EXPECT_EQ(r.status, 1) << c.fault;
        EXPECT_FALSE(fs::exists(c.folder)) << c.fault;
    }
    fs::permissions(closed, fs::perms::owner_all);
}

// At a terminal, where standard error shows beside the dialogue: the folder is removed while the
// program waits for a key, so the anagram's file is not written.
TEST(FilesAtTerminal, AFailedWriteIsToldAndTheLastLineCountsTheFilesWritten) {
    const Scratch dir;
    const std::string folder = dir.path().string();
    testing::Pty pty({program, "--svg", folder, "-s", "1", "ciao"});
    ASSERT_TRUE(pty.wait_for("(S/N) ? : "));
    fs::remove_all(dir.path());
    pty.send("s");
    ASSERT_TRUE(pty.wait_for("(s/n) ? : "));
    pty.send("n");
    const int status = pty.wait_exit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    const std::string& shown = pty.output();
    EXPECT_NE(shown.find("sigillo: la cartella non c'è più, file non scritto: '" + folder +
                         "/sigillo-1-"),
              std::string::npos)
        << shown;
    // Each message on a line of its own, the last after the dialogue.
    EXPECT_NE(shown.find("\r\nsigillo: la cartella"), std::string::npos) << shown;
    EXPECT_TRUE(shown.ends_with("(s/n) ? : n\r\nsigillo: 1 file scritto nella cartella '" + folder +
                                "'\r\n"))
        << shown;
}

TEST(FilesAtTerminal, TheLastLineSaysTheFolderWasMade) {
    const Scratch dir;
    const std::string folder = (dir.path() / "glifi").string();
    testing::Pty pty({program, "--svg", folder, "-s", "1", "ciao"});
    ASSERT_TRUE(pty.wait_for("(S/N) ? : "));
    pty.send("n");
    const int status = pty.wait_exit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(pty.output().ends_with("(S/N) ? : n\r\nsigillo: 1 file scritto nella cartella '" +
                                       folder + "', appena creata\r\n"))
        << pty.output();
}

}  // namespace
}  // namespace sigillo
