// The real program writing SVG files with --svg: into a folder of its own, beside a transcript
// that stays as it is, never over an earlier file, and never into a folder it cannot use.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/process.h"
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
        {(dir.path() / "missing").string(), "la cartella non esiste"},
        {file, "la cartella non esiste"},
        // Not even root may make a file there.
        {"/proc", "nella cartella non si puo' scrivere"},
    };
    for (const auto& c : cases) {
        const Outcome r = launch(program, {.input = "ciao\nsn", .args = {"--svg", c.folder}});
        EXPECT_EQ(r.status, 1) << c.folder;
        EXPECT_EQ(r.out, "") << c.folder;
        EXPECT_EQ(r.err, testing::with_line_ends("sigillo: " + c.fault + ": '" + c.folder + "'\n"))
            << c.folder;
    }
}

}  // namespace
}  // namespace sigillo
