#include "dialogue/options.h"

#include <algorithm>
#include <charconv>

#include "dialogue/texts.h"

namespace sigillo {

void Phrase::append(std::string_view text) {
    const std::string_view kept = text.substr(0, capacity - size);
    // Not memcpy: an empty view may have no data at all.
    size += kept.copy(bytes.data() + size, kept.size());
}

namespace {

enum class Option { seed, svg, draw, help, version };

struct Known {
    Option option;
    char letter;  // 0: none
    std::string_view name;
    bool takes_value;
};
// The drawing's options come last, so that a build without the drawing can leave them out; there
// they are unknown options.
constexpr std::array<Known, 5> all = {{
    {Option::seed, 's', "seed", true},
    {Option::help, 'h', "help", false},
    {Option::version, 'V', "version", false},
    {Option::svg, 0, "svg", true},
    {Option::draw, 0, "draw", false},
}};
constexpr std::size_t left_out = SIGILLO_DRAWING ? 0 : 2;  // --svg and --draw
constexpr std::span<const Known> known = std::span(all).first(all.size() - left_out);

// The option whose long name is `name`, or else the one whose name begins with it. Its fault
// when there is none, or more than one.
std::variant<const Known*, std::string_view> by_name(std::string_view name) {
    const Known* found = nullptr;
    bool ambiguous = false;
    for (const Known& k : known) {
        if (k.name == name) return &k;
        if (!k.name.starts_with(name)) continue;
        ambiguous = found != nullptr;
        found = &k;
    }
    if (ambiguous) return texts::ambiguous_option;
    if (!found) return texts::unknown_option;
    return found;
}

const Known* by_letter(char letter) {
    const auto at = std::find_if(known.begin(), known.end(), [letter](const Known& k) {
        return k.letter != 0 && k.letter == letter;
    });
    return at == known.end() ? nullptr : &*at;
}

// A decimal integer from -32768 to 32767, with an optional sign and nothing around it.
std::optional<std::int16_t> parse_seed(std::string_view text) {
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    std::int16_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return seed;
}

// Reads the arguments in order; the phrase's words are gathered wherever they stand.
class Reader {
public:
    explicit Reader(std::span<const char* const> args) : args_(args) {}

    std::variant<Options, UsageError> read() {
        bool options_ended = false;
        while (next_ < args_.size()) {
            const std::string_view arg = args_[next_++];
            if (options_ended || arg.size() < 2 || arg[0] != '-') {
                add_word(arg);
            } else if (arg == "--") {
                options_ended = true;
            } else if (arg[1] == '-') {
                if (!long_option(arg.substr(2))) break;
            } else if (!short_options(arg.substr(1))) {
                break;
            }
        }
        if (error_) return *error_;
        return options_;
    }

private:
    // Each returns whether reading goes on: not after --help, --version or a fault.

    bool long_option(std::string_view body) {
        const std::size_t eq = body.find('=');
        const std::string_view name = body.substr(0, eq);
        const auto found = by_name(name);
        if (const auto* fault = std::get_if<std::string_view>(&found)) {
            return fail(*fault, "--" + std::string(name));
        }
        const Known* option = std::get<const Known*>(found);
        const std::string shown = "--" + std::string(option->name);
        if (eq == body.npos) return apply(*option, shown, std::nullopt);
        if (!option->takes_value) return fail(texts::unwanted_value, shown);
        return apply(*option, shown, body.substr(eq + 1));
    }

    bool short_options(std::string_view letters) {
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const std::string shown = {'-', letters[i]};
            const Known* option = by_letter(letters[i]);
            if (!option) return fail(texts::unknown_option, shown);
            if (option->takes_value) {
                // The rest of the group is the value, if there is a rest.
                const std::string_view rest = letters.substr(i + 1);
                return apply(*option, shown,
                             rest.empty() ? std::nullopt : std::optional<std::string_view>(rest));
            }
            if (!apply(*option, shown, std::nullopt)) return false;
        }
        return true;
    }

    // `value` is the one given with the option itself; without it, a value is the next argument.
    bool apply(const Known& option, const std::string& shown,
               std::optional<std::string_view> value) {
        if (option.takes_value && !value) {
            if (next_ == args_.size()) return fail(texts::missing_value, shown);
            value = args_[next_++];
        }
        switch (option.option) {
            case Option::help:
                options_.action = Options::Action::help;
                return false;
            case Option::version:
                options_.action = Options::Action::version;
                return false;
            case Option::draw:
                options_.draw = true;
                return true;
            case Option::svg:
                if (value->empty()) return fail(texts::missing_folder, shown);
                options_.svg_folder = *value;
                return true;
            case Option::seed:
                options_.seed = parse_seed(*value);
                return options_.seed ? true : fail(texts::bad_seed, std::string(*value));
        }
        return true;
    }

    void add_word(std::string_view word) {
        if (options_.phrase) {
            options_.phrase->append(" ");
        } else {
            options_.phrase.emplace();
        }
        options_.phrase->append(word);
    }

    bool fail(std::string_view fault, std::string argument) {
        error_ = UsageError{fault, std::move(argument)};
        return false;
    }

    std::span<const char* const> args_;
    std::size_t next_ = 0;
    Options options_;
    std::optional<UsageError> error_;
};

}  // namespace

std::variant<Options, UsageError> parse_options(std::span<const char* const> args) {
    return Reader(args).read();
}

}  // namespace sigillo
