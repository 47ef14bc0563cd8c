// The whole dialogue against a scripted console and a fixed clock, compared byte for byte.

#include "dialogue/dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scripted_console.h"
#include "tests/transcript.h"

namespace sigillo {
namespace {

using testing::anagram;
using testing::form_and_question;
using testing::opening;
using testing::RationedHeap;
using testing::ScriptedConsole;
using testing::usage_error;

struct Outcome {
    std::string output;
    int status;
};

Outcome run(const std::string& input, std::int64_t clock = 1) {
    ScriptedConsole con(input, clock);
    const int status = run_dialogue(con, system_heap());
    return {con.output(), status};
}

TEST(Dialogue, Transcripts) {
    struct Case {
        const char* name;
        std::string input;
        std::string output;
    };
    const std::string ciao = opening("DNMOAIC");
    // With the clock at 1 the seed is 1.
    const Case cases[] = {
        {"no", "ciao mondo\nn", ciao + "n\n"},
        {"capital no", "ciao mondo\nN", ciao + "N\n"},
        {"other key", "ciao mondo\nx", ciao + "x\n"},
        {"enter", "ciao mondo\n\n", ciao + "\n\n"},
        {"end of input at the question", "ciao mondo\n", ciao + "\n"},
        {"end of input at once", "", opening("") + "\n"},
        {"empty line", "\nn", opening("") + "n\n"},
        {"series of three", "ciao mondo\nsssn",
         ciao + "s" + anagram(1, "AIDOMNC") + "s" + anagram(2, "NMOIDCA") + "s" +
             anagram(3, "NIMCAOD") + "n\n"},
        {"capital yes", "ciao mondo\nSSx",
         ciao + "S" + anagram(1, "AIDOMNC") + "S" + anagram(2, "NMOIDCA") + "x\n"},
        {"end of input in the series", "abc\nsss",
         opening("CBA") + "s" + anagram(1, "ABC") + "s" + anagram(2, "BAC") + "s" +
             anagram(3, "BCA") + "\n"},
        {"one letter", "aaaa\nssn",
         opening("A") + "s" + anagram(1, "A") + "s" + anagram(2, "A") + "n\n"},
        {"empty form", "!?\nssn",
         opening("") + "s" + anagram(1, "") + "s" + anagram(2, "") + "n\n"},
        {"line end in the phrase is not the answer", "abc\r\nn", opening("CBA") + "n\n"},
    };
    for (const auto& c : cases) {
        const Outcome r = run(c.input);
        EXPECT_EQ(r.output, c.output) << c.name;
        EXPECT_EQ(r.status, 0) << c.name;
    }
}

TEST(Dialogue, NumbersRunOnPast32767) {
    const Outcome r = run("a\n" + std::string(32768, 's') + "n");
    // Every number in turn, so that each carry into a new digit is seen.
    std::string expected = opening("A");
    for (int n = 1; n <= 32768; ++n) expected.append("s").append(anagram(n, "A"));
    expected.append("n\n");
    EXPECT_EQ(r.output, expected);
}

TEST(Dialogue, SeedComesFromTheLowSixteenBitsOfTheClock) {
    const std::string phrase = "the quick brown fox jumps over the lazy dog 0123456789\nssn";
    struct Pair {
        std::int64_t a, b;
        bool same;
    };
    const Pair pairs[] = {
        {1, 22223, true},  // the seed is taken modulo 22222
        {0, 65536, true},  // only the low 16 bits count
        {0, 22222, true},
        {65535, -1, true},      // the low 16 bits are read as signed: both are -1
        {32768, -10546, true},  // -32768 modulo 22222, truncating, is -10546
        {65535, 21091, false},  // 65535 read as unsigned would give 21091
        {1, 2, false},
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(run(phrase, p.a).output == run(phrase, p.b).output, p.same) << p.a << " " << p.b;
    }
}

TEST(Dialogue, RefusedArraysAreReportedWithStatusOne) {
    struct Case {
        int grants;
        std::string message;
    };
    const Case cases[] = {
        {0, "Problema di allocazione di memoria : arr\n"},
        {1, "Problema di allocazione di memoria : temparr\n"},
    };
    for (const auto& c : cases) {
        RationedHeap heap(c.grants);
        ScriptedConsole con("ciao mondo\nsn");
        EXPECT_EQ(run_dialogue(con, heap), 1);
        EXPECT_EQ(con.output(), opening("DNMOAIC") + "s" + c.message);
        EXPECT_EQ(heap.outstanding(), 0u);
    }
}

TEST(Dialogue, ReleasesBothArrays) {
    RationedHeap heap(2);
    ScriptedConsole con("ciao mondo\nssn");
    EXPECT_EQ(run_dialogue(con, heap), 0);
    EXPECT_EQ(heap.outstanding(), 0u);
}

TEST(Dialogue, EveryQuestionIsOutBeforeItsAnswerIsRead) {
    ScriptedConsole con("ciao mondo\nssn", 1, 1);
    run_dialogue(con, system_heap());
    ASSERT_FALSE(con.output_sizes_at_reads().empty());
    for (const std::size_t size : con.output_sizes_at_reads()) {
        const std::string out = con.output().substr(0, size);
        const bool at_prompt = out.ends_with("\nFrase del sigillo ? : ") ||
                               out.ends_with("(S/N) ? : ") || out.ends_with("(s/n) ? : ");
        EXPECT_TRUE(at_prompt) << out;
    }
}

TEST(Dialogue, InputAtHandGivesOutputInLargeBlocks) {
    ScriptedConsole con("ciao mondo\n" + std::string(10000, 's') + "n");
    run_dialogue(con, system_heap());
    const std::size_t size = con.output().size();
    EXPECT_LE(con.drains(), size / (64 * 1024) + 2) << size;
}

struct ProgramOutcome {
    std::string output;
    std::string errors;
    int status;
    bool read_input;
};

ProgramOutcome run_program_with(const std::vector<const char*>& args, const std::string& input,
                                std::int64_t clock = 2) {
    ScriptedConsole con(input, clock);
    const int status = run_program(con, system_heap(), args);
    return {con.output(), con.errors(), status, !con.output_sizes_at_reads().empty()};
}

TEST(Program, WithoutArgumentsIsTheDialogue) {
    const ProgramOutcome r = run_program_with({}, "ciao mondo\nn");
    EXPECT_EQ(r.output, opening("DNMOAIC") + "n\n");
    EXPECT_EQ(r.status, 0);
}

TEST(Program, PhraseInWordsAndSeed) {
    // With the clock at 2 the seed would be 2; the option's seed 1 gives the known series.
    const ProgramOutcome r = run_program_with({"--seed", "1", "ciao", "mondo"}, "sssn");
    EXPECT_EQ(r.output, form_and_question("DNMOAIC") + "s" + anagram(1, "AIDOMNC") + "s" +
                            anagram(2, "NMOIDCA") + "s" + anagram(3, "NIMCAOD") + "n\n");
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(run_program_with({"-s1"}, "abc\nsn").output,
              opening("CBA") + "s" + anagram(1, "ABC") + "n\n");
}

// From anagram N on, the series is the one it is without the option: the anagrams before it are
// drawn but not shown.
TEST(Program, FromShowsTheSeriesFromItsNumber) {
    const ProgramOutcome r =
        run_program_with({"--seed", "1", "--from", "2", "ciao", "mondo"}, "ssn");
    EXPECT_EQ(r.output, form_and_question("DNMOAIC") + "s" + anagram(2, "NMOIDCA") + "s" +
                            anagram(3, "NIMCAOD") + "n\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(run_program_with({"-s1", "--from=4", "abc"}, "sn").output,
              form_and_question("CBA") + "s" + anagram(4, "CAB") + "n\n");
    // Anagrams 9 and 10 as the series without the option shows them, the number 10 counted on
    // from 9.
    const std::string all = run_program_with({"-s1", "abc"}, "ssssssssssn").output;
    EXPECT_EQ(run_program_with({"-s1", "--from=9", "abc"}, "ssn").output,
              form_and_question("CBA") + "s" + all.substr(all.find("\n\nPossibilita' 9")));
}

// The header's number gains a digit where the count does, and the letters keep their place after
// it: at each new digit the series shows what it shows without --from.
TEST(Program, NumbersGainTheirDigits) {
    const std::string all = run_program_with({"-s1", "abc"}, std::string(100001, 's') + "n").output;
    const auto letters_of = [&](long long number) {
        const std::string header = "Possibilita' " + std::to_string(number) + "\n\n\t";
        return all.substr(all.find(header) + header.size(), 3);
    };
    for (const long long last : {9LL, 99LL, 999LL, 9999LL, 99999LL}) {
        const std::string from = "--from=" + std::to_string(last);
        EXPECT_EQ(run_program_with({"-s1", from.c_str(), "abc"}, "ssn").output,
                  form_and_question("CBA") + "s" + anagram(last, letters_of(last)) + "s" +
                      anagram(last + 1, letters_of(last + 1)) + "n\n")
            << last;
    }
}

// The accents change the form alone: the series of a form is the same whatever its phrase.
TEST(Program, AccentsChangeOnlyTheForm) {
    EXPECT_EQ(run_program_with({"-a"}, "perch\u00e9 \u00e8 gi\u00e0 pi\u00f9\nn").output,
              opening("UAIGHCREP") + "n\n");
    EXPECT_EQ(run_program_with({"perch\u00e9"}, "n").output, form_and_question("HCREP") + "n\n");
    const ProgramOutcome accented =
        run_program_with({"--accenti", "-s", "7", "caff\u00e8"}, "sssn");
    const ProgramOutcome plain = run_program_with({"-s", "7", "caffe"}, "sssn");
    EXPECT_TRUE(accented.output.starts_with(form_and_question("EFAC")));
    EXPECT_EQ(accented.output, plain.output);
    EXPECT_EQ(accented.status, 0);
}

TEST(Program, HelpAndVersionAskNothing) {
    const ProgramOutcome help = run_program_with({"--help"}, "ciao\ns");
    EXPECT_TRUE(help.output.starts_with("Uso: sigillo [OPZIONE]... [FRASE...]\n")) << help.output;
    EXPECT_NE(help.output.find("--seed=N"), std::string::npos);
    EXPECT_TRUE(help.output.ends_with("\n"));
    const ProgramOutcome version = run_program_with({"-V"}, "ciao\ns");
    EXPECT_TRUE(version.output.starts_with("sigillo " SIGILLO_VERSION "\n")) << version.output;
    EXPECT_NE(version.output.find("MIT"), std::string::npos);
    // Within 79 columns, as the help is, so that no line wraps on a console of 80.
    for (std::size_t from = 0, end; (end = version.output.find('\n', from)) != std::string::npos;
         from = end + 1) {
        EXPECT_LE(end - from, 79u) << version.output.substr(from, end - from);
    }
    for (const auto& r : {help, version}) {
        EXPECT_EQ(r.errors, "");
        EXPECT_EQ(r.status, 0);
        EXPECT_FALSE(r.read_input);
    }
}

// A series the clock seeded can be had again by its seed, which nothing else shows: at a
// terminal it is told last, after the dialogue.
TEST(Program, AtATerminalTheSeedTheClockGaveIsToldLast) {
    const auto seed_line = [](const std::string& n) {
        return "sigillo: seme " + n + "; \"sigillo --seed " + n +
               "\" mostra di nuovo questa serie\n";
    };
    struct Case {
        const char* name;
        std::vector<const char*> args;
        std::string input;
        std::int64_t clock;
        bool errors_tty;
        int grants;  // of the heap
        std::string errors;
    };
    const Case cases[] = {
        {"a series", {}, "abc\nssn", 22223, true, 2, seed_line("1")},
        {"a negative seed", {}, "abc\nsn", 65535, true, 2, seed_line("-1")},
        {"ended by the input", {}, "abc\ns", 22223, true, 2, seed_line("1")},
        {"after the folder's line",
         {"--svg", "out"},
         "abc\nsn",
         22223,
         true,
         2,
         "sigillo: 2 file scritti nella cartella 'out'\n" + seed_line("1")},
        {"at a pipe", {}, "abc\nsn", 22223, false, 2, ""},
        {"the seed given", {"--seed", "1"}, "abc\nsn", 22223, true, 2, ""},
        {"no anagram asked for", {}, "abc\nn", 22223, true, 2, ""},
        {"no anagram shown", {}, "abc\nsn", 22223, true, 1, ""},
    };
    for (const auto& c : cases) {
        ScriptedConsole con(c.input, c.clock);
        con.errors_tty = c.errors_tty;
        con.folders["out"] = std::make_shared<testing::MemoryFiles>();
        RationedHeap heap(c.grants);
        const int status = run_program(con, heap, c.args);
        EXPECT_EQ(con.errors(), c.errors) << c.name;
        EXPECT_EQ(status, c.grants == 2 ? 0 : 1) << c.name;
    }
    // The seed told gives the same series again.
    ScriptedConsole told("abc\nssn", 22223);
    EXPECT_EQ(run_program(told, system_heap(), {}), 0);
    EXPECT_EQ(run_program_with({"--seed", "1"}, "abc\nssn").output, told.output());
}

TEST(Program, UsageErrorIsToldOnStandardErrorWithStatusTwo) {
    const ProgramOutcome r = run_program_with({"ciao", "--bogus"}, "ciao\ns");
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.errors, usage_error("opzione sconosciuta", "--bogus"));
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(r.read_input);
}

}  // namespace
}  // namespace sigillo
