// Writes the bash completion of sigillo's options, from the program's own table of them, into
// the file it is given: every option, and after one that takes a value, what that value may be,
// whether the option is spelt whole or by any beginning of its name that the program takes.

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <variant>

#include "dialogue/options.h"

namespace {

using sigillo::OptionRow;

// The words of the script are written bare, so they must hold nothing that the shell reads.
bool plain(std::string_view word) {
    for (const char c : word) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '-' && c != '_') return false;
    }
    return !word.empty();
}

// Appends `word` to the list, after `between` unless it is the first.
void add(std::string& list, std::string_view word, std::string_view between = " ") {
    if (!list.empty()) list += between;
    list += word;
}

// The words that name `row` on the command line, as a pattern of `case`: its letter, and its
// long name and each beginning of it that names this option alone.
std::string spellings(const OptionRow& row) {
    std::string pattern;
    if (row.letter != 0) add(pattern, std::string{'-', row.letter}, " | ");
    for (std::size_t size = 1; size <= row.name.size(); ++size) {
        const std::string_view prefix = row.name.substr(0, size);
        const auto named = sigillo::option_named(prefix);
        const auto* found = std::get_if<const OptionRow*>(&named);
        if (found && *found == &row) add(pattern, "--" + std::string(prefix), " | ");
    }
    return pattern;
}

// What follows the option's name in the script: how its value is completed, or nothing for an
// option without one.
std::string value_branch(const OptionRow& row) {
    if (row.value.empty()) return {};
    std::string branch = "        " + spellings(row) + ")\n";
    if (row.folder) {
        branch +=
            "            compopt -o filenames 2>/dev/null\n"
            "            mapfile -t COMPREPLY < <(compgen -d -- \"$cur\")\n";
    } else if (!row.words.empty()) {
        std::string words;
        for (const std::string_view word : row.words) add(words, word);
        branch += "            mapfile -t COMPREPLY < <(compgen -W '" + words + "' -- \"$cur\")\n";
    }
    return branch + "            return\n            ;;\n";
}

std::string completion() {
    std::string options;
    std::string branches;
    for (const OptionRow& row : sigillo::option_rows()) {
        if (row.drawing && !sigillo::build_draws) continue;
        if (row.letter != 0) add(options, std::string{'-', row.letter});
        add(options, "--" + std::string(row.name));
        branches += value_branch(row);
    }
    return "# bash completion for sigillo, made by the build from the program's table of options: "
           "the\n# options, and after each that takes a value, what the value may be.\n"
           "\n"
           "_sigillo() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]} i\n"
           "    # \"--svg=DIR\" reaches here as \"--svg\", \"=\" and DIR, since \"=\" breaks "
           "words.\n"
           "    if [[ $prev == = && $COMP_CWORD -ge 2 ]]; then\n"
           "        prev=${COMP_WORDS[COMP_CWORD - 2]}\n"
           "    fi\n"
           "    # After \"--\" every word belongs to the phrase.\n"
           "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
           "        [[ ${COMP_WORDS[i]} == -- ]] && return\n"
           "    done\n"
           "    case $prev in\n" +
           branches +
           "    esac\n"
           "    if [[ $cur == -* ]]; then\n"
           "        mapfile -t COMPREPLY < <(compgen -W '" +
           options +
           "' -- \"$cur\")\n"
           "    fi\n"
           "}\n"
           "complete -F _sigillo sigillo\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sigillo_make_completion FILE\n");
        return 2;
    }
    for (const OptionRow& row : sigillo::option_rows()) {
        bool words_plain = true;
        for (const std::string_view word : row.words) words_plain = words_plain && plain(word);
        if (!plain(row.name) || !words_plain) {
            std::fprintf(stderr,
                         "sigillo_make_completion: --%.*s: a name or word the shell reads\n",
                         static_cast<int>(row.name.size()), row.name.data());
            return 1;
        }
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << completion();
    if (!out.flush()) {
        std::fprintf(stderr, "sigillo_make_completion: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
