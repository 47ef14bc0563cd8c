/*
 * Feeds argument lists to parse_options and checks which side of the variant comes back: the
 * Options with their values, or a UsageError with its exact Italian wording. Each test is a table
 * of cases run by one loop, and the printed arguments or the case's own labels name the row that
 * failed. The help tests then take option_rows() as the one list of options and hold two texts
 * against it: what write_help sends to a scripted console, for builds with and without the
 * drawing, and the manual pages read from the source tree. An option added to that list must
 * therefore appear in the help and in both pages before these tests pass.
 */
#include "dialogue/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scripted_console.h"
#include "tests/source_file.h"

namespace sigillo {
namespace {

using Action = Options::Action;

// The words are the arguments after the program's name, so the first one already counts as an
// option or as a word of the phrase. `drawing` says whether the parser is to know the drawing's
// options.
std::variant<Options, UsageError> parse(const std::vector<std::string>& words,
                                        bool drawing = true) {
    std::vector<const char*> args;
    // `w` has to be a reference: c_str() then points into the caller's strings, which outlive the
    // call. With a copy, each pointer would dangle as soon as its turn of the loop ended.
    for (const auto& w : words) args.push_back(w.c_str());
    return parse_options(args, drawing);
}

TEST(ParseOptions, Accepted) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        std::optional<std::int16_t> seed;
        // Absent when no word was given, which is not the same as empty: the single argument ""
        // gives a phrase that is there and holds nothing.
        std::optional<std::string> phrase;
    };
    // Longer than the 255 bytes a phrase keeps. The limit counts the joined text: "ab" and its
    // blank take 3 bytes, so 252 of these letters remain.
    const std::string long_word(300, 'a');
    // Words are joined by one blank and the blanks inside a word stay, so "ciao  mondo" and "!"
    // give "ciao  mondo !". An option that needs a value takes the next argument even if it begins
    // with a dash, as in -s -5, and a repeated seed replaces the earlier one. Parsing ends at
    // --help or --version: --svg after --version lacks its folder and --bogus after --help is
    // unknown, yet neither is an error, while "ciao" before --v is still kept as the phrase.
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
        // Must stop the test here on an error, since std::get on the other alternative throws.
        ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << name;
        const Options& o = std::get<Options>(parsed);
        EXPECT_EQ(o.action, c.action) << name;
        EXPECT_EQ(o.seed, c.seed) << name;
        // An assertion and not an expectation, so that the phrase is read below only where both
        // sides have one.
        ASSERT_EQ(o.phrase.has_value(), c.phrase.has_value()) << name;
        if (c.phrase) {
            EXPECT_EQ(o.phrase->view(), *c.phrase) << name;
        }
    }
}

TEST(ParseOptions, Glyphs) {
    const auto options = [](const std::vector<std::string>& args) {
        const auto parsed = parse(args);
        // ASSERT_TRUE returns without a value and cannot stand in a lambda that returns Options. A
        // failure is recorded here instead, and default Options let the remaining checks run.
        EXPECT_TRUE(std::holds_alternative<Options>(parsed)) << ::testing::PrintToString(args);
        return std::holds_alternative<Options>(parsed) ? std::get<Options>(parsed) : Options{};
    };
    EXPECT_FALSE(options({}).draw);
    EXPECT_FALSE(options({}).svg_folder);
    EXPECT_TRUE(options({"--draw"}).draw);
    EXPECT_TRUE(options({"--dr", "ciao"}).draw);
    EXPECT_EQ(options({"--svg", "out"}).svg_folder, "out");
    EXPECT_EQ(options({"--svg=a b", "ciao"}).svg_folder, "a b");
    // The argument after --svg is its folder whatever it looks like: -x, an unknown option
    // elsewhere, is taken as a name here.
    EXPECT_EQ(options({"--sv", "-x", "ciao"}).svg_folder, "-x");
    EXPECT_EQ(options({"--svg", "out", "ciao"}).phrase->view(), "ciao");
}

// The number of the first anagram shown: 1 unless given, then any from 1 to 1000000.
TEST(ParseOptions, First) {
    // A plus sign is allowed, both ends of the range are accepted, and the last --from wins: 7 and
    // then 8 gives 8.
    const struct {
        std::vector<std::string> args;
        std::int64_t first;
    } cases[] = {
        {{}, 1},
        {{"--from", "1"}, 1},
        {{"--from=1000000"}, 1000000},
        {{"--fr", "+40"}, 40},
        {{"--from", "7", "--from", "8", "ciao"}, 8},
    };
    for (const auto& c : cases) {
        const auto parsed = parse(c.args);
        ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << ::testing::PrintToString(c.args);
        EXPECT_EQ(std::get<Options>(parsed).first, c.first) << ::testing::PrintToString(c.args);
    }
}

// A method by its name, in any case, or by a beginning that only it has; the guide.
TEST(ParseOptions, MethodAndGuide) {
    using sigil::Method;
    // Names are matched in Italian, so "ruota" is the wheel, which is also the method when none is
    // given. Two letters are needed where one is shared: "so" is the sun and "sa" is Saturn. In a
    // group of short options, the first that takes a value takes all the rest: -gmsole is -g, then
    // -m with "sole".
    const struct {
        std::vector<std::string> args;
        Method method;
        bool guide;
    } cases[] = {
        {{}, Method::wheel, false},
        {{"-m", "ruota"}, Method::wheel, false},
        {{"--method=cerchio"}, Method::circle, false},
        {{"--method", "SATURNO"}, Method::saturn, false},
        {{"-mGiove"}, Method::jupiter, false},
        {{"--me=ma"}, Method::mars, false},
        {{"-m", "so"}, Method::sun, false},
        {{"-m", "v"}, Method::venus, false},
        {{"--m", "MER"}, Method::mercury, false},
        {{"-m", "l", "ciao"}, Method::moon, false},
        {{"-m", "c", "-m", "r"}, Method::wheel, false},
        {{"-g"}, Method::wheel, true},
        {{"--gu", "-m", "sa"}, Method::saturn, true},
        {{"-gmsole"}, Method::sun, true},
        {{"--guide", "--method=luna"}, Method::moon, true},
    };
    for (const auto& c : cases) {
        const auto parsed = parse(c.args);
        const std::string name = ::testing::PrintToString(c.args);
        ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << name;
        const Options& o = std::get<Options>(parsed);
        EXPECT_EQ(o.drawing.method, c.method) << name;
        EXPECT_EQ(o.drawing.guide, c.guide) << name;
    }
}

TEST(ParseOptions, UsageErrors) {
    const std::string unknown = "opzione sconosciuta";
    const std::string missing = "l'opzione richiede un valore";
    const std::string unwanted = "l'opzione non accetta valori";
    const std::string bad = "il seme deve essere un intero da -32768 a 32767";
    const std::string bad_first = "il numero deve essere un intero da 1 a 1000000";
    const std::string unknown_method = "metodo sconosciuto", ambiguous_method = "metodo ambiguo";
    // A bad method is told with every method there is, in their order.
    std::string methods = "Metodi:";
    // `between` is a blank before the first name and a comma with a blank before the others, so
    // three names A, B and C would give "Metodi: A, B, C." and a line end. The list is built from
    // sigil::methods, so a new method changes the expected text by itself.
    for (const char* between = " "; const sigil::Method method : sigil::methods) {
        methods.append(between).append(sigil::name_of(method));
        between = ", ";
    }
    methods += ".\n";
    struct Case {
        std::vector<std::string> args;
        std::string fault;
        // For a fault of the option itself, its full name even if it was shortened, as --vers=x
        // gives --version, and without the "=" part. An unknown or ambiguous one is told as typed.
        // For a bad value, the value alone, which may be empty.
        std::string argument;
        // Empty except for a bad method, so the other rows leave it out.
        std::string choices = "";
    };
    // --s is ambiguous here because both --seed and --svg begin so. Numbers must be whole and
    // exact: no blanks around them, no hexadecimal, no second sign, and twenty nines, too many for
    // 64 bits, must be refused and not wrap into the range. In a group the first fault decides, so
    // -xh reports -x and never reaches the help, while in -sh the h is the seed's value and not an
    // option. -gms likewise hands "s" to -m, where it fits both "saturno" and "sole".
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
        {{"--from"}, missing, "--from"},
        {{"--from=0"}, bad_first, "0"},
        {{"--from", "-1"}, bad_first, "-1"},
        {{"--from", "1000001"}, bad_first, "1000001"},
        {{"--from", "99999999999999999999"}, bad_first, "99999999999999999999"},
        {{"--from", "2.0"}, bad_first, "2.0"},
        {{"--from="}, bad_first, ""},
        {{"--guide=1"}, unwanted, "--guide"},
        {{"-m"}, missing, "-m"},
        {{"--method"}, missing, "--method"},
        {{"-m", "quadrato"}, unknown_method, "quadrato", methods},
        {{"--method=solee"}, unknown_method, "solee", methods},
        {{"--method="}, unknown_method, "", methods},
        {{"-m", " sole"}, unknown_method, " sole", methods},
        {{"-m", "sol\xc3\xa9"}, unknown_method, "sol\xc3\xa9", methods},
        {{"-m", "m"}, ambiguous_method, "m", methods},
        {{"--method", "S"}, ambiguous_method, "S", methods},
        {{"-gms"}, ambiguous_method, "s", methods},
    };
    for (const auto& c : cases) {
        const auto parsed = parse(c.args);
        const std::string name = ::testing::PrintToString(c.args);
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << name;
        const UsageError& e = std::get<UsageError>(parsed);
        EXPECT_EQ(e.fault, c.fault) << name;
        EXPECT_EQ(e.argument, c.argument) << name;
        EXPECT_EQ(e.choices, c.choices) << name;
    }
}

// A build without the drawing knows none of its options, and every other one as before.
TEST(ParseOptions, WithoutTheDrawing) {
    const struct {
        std::vector<std::string> args;
        std::string fault;  // empty: accepted
    } cases[] = {
        {{"--svg", "out"}, "opzione sconosciuta"},
        {{"--draw"}, "opzione sconosciuta"},
        {{"--dr"}, "opzione sconosciuta"},
        {{"--from", "2"}, "opzione sconosciuta"},
        {{"-m", "sole"}, "opzione sconosciuta"},
        {{"--method=sole"}, "opzione sconosciuta"},
        {{"-g"}, "opzione sconosciuta"},
        {{"--gu"}, "opzione sconosciuta"},
        {{"--s", "5"}, ""},  // only --seed begins so
        {{"-s", "5", "--version"}, ""},
        {{"-h"}, ""},
    };
    for (const auto& c : cases) {
        const auto parsed = parse(c.args, false);
        // Null when the arguments were accepted, which the comparison below turns into the empty
        // fault of the table. One check so covers both outcomes, and a wrong acceptance shows as a
        // missing message.
        const auto* error = std::get_if<UsageError>(&parsed);
        EXPECT_EQ(error ? std::string(error->fault) : "", c.fault)
            << ::testing::PrintToString(c.args);
    }
}

std::string help_text(bool drawing, LineInput input, Charset charset = Charset::utf8) {
    testing::ScriptedConsole con("");
    write_help(con, drawing, input, charset);
    return con.output();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // The line ends are dropped, empty lines are kept, and the last line end adds no line after
    // it: "a\n\nb\n" gives "a", "" and "b".
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The columns of a line: a byte each in a code page, a character each in UTF-8.
std::size_t columns(const std::string& line, Charset charset) {
    if (charset != Charset::utf8) return line.size();
    // Counts the bytes that begin a character, leaving out those of the form 10xxxxxx. "può" is 70
    // 75 C3 B2 in hexadecimal: B2 is left out, so its 4 bytes make 3 columns. This holds for
    // characters one column wide, not for wide letters or combining marks.
    return static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Every help, of every build and console, fits a console of 80 columns without wrapping, and
// tells of exactly the options that build knows.
TEST(Help, FitsAndListsTheOptionsItKnows) {
    for (const bool drawing : {true, false}) {
        for (const LineInput input :
             {LineInput::editor, LineInput::windows_console, LineInput::dos_console}) {
            for (const Charset charset : {Charset::utf8, Charset::cp437, Charset::other}) {
                const std::string help = help_text(drawing, input, charset);
                const std::string name = (drawing ? "drawing, " : "no drawing, ") +
                                         std::to_string(static_cast<int>(input)) + ", " +
                                         std::to_string(static_cast<int>(charset));
                EXPECT_TRUE(help.starts_with("Uso: sigillo [OPZIONE]... [FRASE...]\n")) << name;
                EXPECT_TRUE(help.ends_with(".\n")) << name;
                for (const std::string& line : lines_of(help)) {
                    // One less than the 80 columns: on many consoles a character in the last
                    // column already moves the cursor to the next row, and the line end after it
                    // would then leave an empty one.
                    EXPECT_LE(columns(line, charset), 79u) << name << ": " << line;
                    EXPECT_FALSE(line.ends_with(' ')) << name << ": " << line;
                }
                for (const OptionRow& row : option_rows()) {
                    // Tested both ways: without the drawing, a row marked as the drawing's must be
                    // missing from the help, and the others must still be there.
                    const bool listed = help.find("--" + std::string(row.name)) != help.npos;
                    EXPECT_EQ(listed, drawing || !row.drawing) << name << ": --" << row.name;
                }
                EXPECT_EQ(help.find("CARTELLA") != help.npos, drawing) << name;
            }
        }
    }
    // Each console names its own editing keys.
    EXPECT_NE(help_text(true, LineInput::editor).find("Ctrl-U"), std::string::npos);
    EXPECT_EQ(help_text(false, LineInput::dos_console).find("Ctrl-U"), std::string::npos);
    EXPECT_NE(help_text(false, LineInput::dos_console).find("F3"), std::string::npos);
}

// The help is written with its accents where the console has them, and with an apostrophe
// where it has not; a letter it lacks never comes out as a '?'.
TEST(Help, AccentsAsTheConsoleShowsThem) {
    const struct {
        Charset charset;
        std::string can;  // "può" as the console shows it
    } cases[] = {
        {Charset::utf8, "pu\xC3\xB2"}, {Charset::cp437, "pu\x95"}, {Charset::cp850, "pu\x95"},
        {Charset::cp1252, "pu\xF2"},   {Charset::other, "puo'"},
    };
    for (const auto& c : cases) {
        const std::string help = help_text(true, LineInput::editor, c.charset);
        const std::string name = std::to_string(static_cast<int>(c.charset));
        EXPECT_NE(help.find(c.can), help.npos) << name;
        // The help has no question mark of its own, so one found here can only stand for a letter
        // the console could not show.
        EXPECT_EQ(help.find('?'), help.npos) << name;
        if (c.charset == Charset::other) {
            EXPECT_TRUE(std::all_of(help.begin(), help.end(), [](char b) {
                // Without the cast, where char is signed, a byte such as C3 would be negative,
                // hence below 0x80, and the check would pass on any text.
                return static_cast<unsigned char>(b) < 0x80;
            })) << name;
        }
    }
}

// Both manual pages tell of every option, by every name it has.
TEST(Help, EveryOptionIsInBothManualPages) {
    for (const char* page : {"man/sigillo.1", "man/it/sigillo.1"}) {
        const std::string text = testing::source_file(page);
        // The beginning that the English heading, OPTIONS, and the Italian one, OPZIONI, have in
        // common.
        const std::size_t from = text.find(".SH OP");
        // Needed before the cut below, as substr throws when it starts past the end of the text.
        ASSERT_NE(from, std::string::npos) << page;
        // Only the options' own section counts, so a name that appears just in the synopsis or in
        // an example does not pass. The search for the next heading starts one character on, or it
        // would find this same heading and cut nothing. If no section follows, the length comes
        // out larger than what is left and substr stops at the end.
        const std::string options = text.substr(from, text.find(".SH", from + 1) - from);
        for (const OptionRow& row : option_rows()) {
            // Manual pages write a dash as \- so that it is set as a plain minus; a search for
            // "--" would miss them.
            EXPECT_NE(options.find("\\-\\-" + std::string(row.name)), std::string::npos)
                << page << ": --" << row.name;
            // Zero marks an option with no short form; appended, it would put a null byte in the
            // text searched for.
            if (row.letter != 0) {
                EXPECT_NE(options.find(std::string("\\-") + row.letter), std::string::npos)
                    << page << ": -" << row.letter;
            }
        }
    }
}

}  // namespace
}  // namespace sigillo
