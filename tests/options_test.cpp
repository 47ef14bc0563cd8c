#include "dialogue/options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sigillo {
namespace {

using Action = Options::Action;

std::variant<Options, UsageError> parse(const std::vector<std::string>& words) {
    std::vector<const char*> args;
    for (const auto& w : words) args.push_back(w.c_str());
    return parse_options(args);
}

TEST(ParseOptions, Accepted) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        std::optional<std::int16_t> seed;
        std::optional<std::string> phrase;
    };
    const std::string long_word(300, 'a');
    const Case cases[] = {
        {{}, Action::dialogue, {}, {}},
        {{"ciao", "mondo"}, Action::dialogue, {}, "ciao mondo"},
        {{"ciao  mondo", "!"}, Action::dialogue, {}, "ciao  mondo !"},
        {{""}, Action::dialogue, {}, ""},
        {{"-"}, Action::dialogue, {}, "-"},
        {{long_word}, Action::dialogue, {}, std::string(255, 'a')},
        {{"ab", long_word}, Action::dialogue, {}, "ab " + std::string(252, 'a')},
        // The seed, in every spelling.
        {{"-s", "5"}, Action::dialogue, 5, {}},
        {{"-s5"}, Action::dialogue, 5, {}},
        {{"-s", "-5"}, Action::dialogue, -5, {}},
        {{"--seed", "22222"}, Action::dialogue, 22222, {}},
        {{"--seed=-32768"}, Action::dialogue, -32768, {}},
        {{"--seed=+32767"}, Action::dialogue, 32767, {}},
        {{"--se=7"}, Action::dialogue, 7, {}},
        {{"-s", "1", "--seed", "2"}, Action::dialogue, 2, {}},
        // Options among the words, and "--" that ends them.
        {{"ciao", "-s", "3", "mondo"}, Action::dialogue, 3, "ciao mondo"},
        {{"--", "-s", "3"}, Action::dialogue, {}, "-s 3"},
        {{"-s", "3", "--", "--help"}, Action::dialogue, 3, "--help"},
        // The first of --help and --version decides, whatever follows.
        {{"--version", "--svg"}, Action::version, {}, {}},
        {{"-h"}, Action::help, {}, {}},
        {{"--help", "--bogus"}, Action::help, {}, {}},
        {{"--he"}, Action::help, {}, {}},
        {{"-hV"}, Action::help, {}, {}},
        {{"-V"}, Action::version, {}, {}},
        {{"ciao", "--v"}, Action::version, {}, "ciao"},
        {{"--version", "-h"}, Action::version, {}, {}},
    };
    for (const auto& c : cases) {
        const auto parsed = parse(c.args);
        const std::string name = ::testing::PrintToString(c.args);
        ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << name;
        const Options& o = std::get<Options>(parsed);
        EXPECT_EQ(o.action, c.action) << name;
        EXPECT_EQ(o.seed, c.seed) << name;
        ASSERT_EQ(o.phrase.has_value(), c.phrase.has_value()) << name;
        if (c.phrase) {
            EXPECT_EQ(o.phrase->view(), *c.phrase) << name;
        }
    }
}

TEST(ParseOptions, Glyphs) {
    const auto options = [](const std::vector<std::string>& args) {
        const auto parsed = parse(args);
        EXPECT_TRUE(std::holds_alternative<Options>(parsed)) << ::testing::PrintToString(args);
        return std::holds_alternative<Options>(parsed) ? std::get<Options>(parsed) : Options{};
    };
    EXPECT_FALSE(options({}).draw);
    EXPECT_FALSE(options({}).svg_folder);
    EXPECT_TRUE(options({"--draw"}).draw);
    EXPECT_TRUE(options({"--dr", "ciao"}).draw);
    EXPECT_EQ(options({"--svg", "out"}).svg_folder, "out");
    EXPECT_EQ(options({"--svg=a b", "ciao"}).svg_folder, "a b");
    EXPECT_EQ(options({"--sv", "-x", "ciao"}).svg_folder, "-x");
    EXPECT_EQ(options({"--svg", "out", "ciao"}).phrase->view(), "ciao");
}

TEST(ParseOptions, UsageErrors) {
    const std::string unknown = "opzione sconosciuta";
    const std::string missing = "l'opzione richiede un valore";
    const std::string unwanted = "l'opzione non accetta valori";
    const std::string bad = "il seme deve essere un intero da -32768 a 32767";
    struct Case {
        std::vector<std::string> args;
        std::string fault;
        std::string argument;
    };
    const Case cases[] = {
        {{"--bogus"}, unknown, "--bogus"},
        {{"--s", "5"}, "opzione ambigua", "--s"},
        {{"--svg"}, missing, "--svg"},
        {{"--svg="}, "manca il nome della cartella", "--svg"},
        {{"--draw=1"}, unwanted, "--draw"},
        {{"--bogus=3"}, unknown, "--bogus"},
        {{"---"}, unknown, "---"},
        {{"-x"}, unknown, "-x"},
        {{"-xh"}, unknown, "-x"},
        {{"ciao", "-q", "mondo"}, unknown, "-q"},
        {{"-s"}, missing, "-s"},
        {{"--seed"}, missing, "--seed"},
        {{"ciao", "--se"}, missing, "--seed"},
        {{"--help=1"}, unwanted, "--help"},
        {{"--vers=x"}, unwanted, "--version"},
        {{"--seed=abc"}, bad, "abc"},
        {{"--seed="}, bad, ""},
        {{"-s", "32768"}, bad, "32768"},
        {{"-s", "-32769"}, bad, "-32769"},
        {{"-s", "99999999999999999999"}, bad, "99999999999999999999"},
        {{"-s", "0x10"}, bad, "0x10"},
        {{"-s", " 5"}, bad, " 5"},
        {{"-s", "5 "}, bad, "5 "},
        {{"-s", "+-5"}, bad, "+-5"},
        {{"-sh"}, bad, "h"},
        {{"-s", "1", "-s", "x"}, bad, "x"},
    };
    for (const auto& c : cases) {
        const auto parsed = parse(c.args);
        const std::string name = ::testing::PrintToString(c.args);
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << name;
        const UsageError& e = std::get<UsageError>(parsed);
        EXPECT_EQ(e.fault, c.fault) << name;
        EXPECT_EQ(e.argument, c.argument) << name;
    }
}

}  // namespace
}  // namespace sigillo
