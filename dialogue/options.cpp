#include "dialogue/options.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "dialogue/texts.h"

namespace sigillo {

void Phrase::append(std::string_view text) {
    const std::string_view kept = text.substr(0, capacity - size);
    // Not memcpy: an empty view may have no data at all.
    size += kept.copy(bytes.data() + size, kept.size());
}

namespace {

using Option = OptionRow::Option;

constexpr OptionRow rows[] = {
    {Option::seed, 's', "seed", "N",
     "genera gli anagrammi dal seme N, un intero da -32768 a 32767, invece che dall'orologio: "
     "uno stesso seme dà sempre gli stessi anagrammi; i semi N e N-32768 danno la stessa serie",
     false},
#if SIGILLO_DRAWING
    {.option = Option::first,
     .letter = 0,
     .name = "from",
     .value = "N",
     .help = "mostra gli anagrammi dal numero N, da 1 a 1000000: quelli prima sono estratti ma "
             "non mostrati, così con lo stesso seme l'anagramma N è quello di sempre",
     .drawing = true},
#endif
    {Option::accents, 'a', "accenti", "",
     "conta ogni lettera latina con un accento o un altro segno, come à, ç o ñ, come la sua "
     "lettera di base, nella codifica della console",
     false},
    {.option = Option::svg,
     .letter = 0,
     .name = "svg",
     .value = "CARTELLA",
     .help = "scrive anche ogni glifo mostrato, della forma e di ogni anagramma, come file SVG "
             "nella CARTELLA, senza mai sovrascrivere un file che c'è già; crea la CARTELLA se "
             "manca",
     .drawing = true,
     .folder = true},
    {Option::draw, 0, "draw", "", "disegna anche ogni glifo mostrato sotto le sue lettere", true},
#if SIGILLO_DRAWING
    {.option = Option::method,
     .letter = 'm',
     .name = "method",
     .value = "NOME",
     .help = "disegna i glifi con il metodo NOME: ruota, il predefinito; cerchio, i 36 simboli "
             "su un solo anello; o il quadrato magico di un pianeta: saturno, giove, marte, "
             "sole, venere, mercurio o luna; basta l'inizio del nome, se non è ambiguo",
     .drawing = true,
     .words = sigil::method_names},
    {Option::guide, 'g', "guide", "",
     "disegna in grigio nei file SVG, sotto ogni glifo, la costruzione del metodo con le sue "
     "lettere o i suoi numeri",
     true},
#endif
    {Option::help, 'h', "help", "", "mostra questo aiuto ed esce", false},
    {Option::version, 'V', "version", "", "mostra la versione e la licenza ed esce", false},
};

}  // namespace

std::variant<const OptionRow*, std::string_view> option_named(std::string_view name, bool drawing) {
    const OptionRow* found = nullptr;
    bool ambiguous = false;
    for (const OptionRow& row : rows) {
        if (row.drawing && !drawing) continue;
        if (row.name == name) return &row;
        if (!row.name.starts_with(name)) continue;
        ambiguous = found != nullptr;
        found = &row;
    }
    if (ambiguous) return texts::ambiguous_option;
    if (!found) return texts::unknown_option;
    return found;
}

namespace {

const OptionRow* by_letter(char letter, bool drawing) {
    for (const OptionRow& row : rows) {
        if (row.letter != 0 && row.letter == letter && (drawing || !row.drawing)) return &row;
    }
    return nullptr;
}

#if SIGILLO_DRAWING
// The method named `text`, in any case, or else the one whose name begins with it. Its fault
// when there is none, or more than one.
std::variant<sigil::Method, std::string_view> method_named(std::string_view text) {
    const auto begins = [text](std::string_view name) {
        if (text.empty() || text.size() > name.size()) return false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c =
                text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
            if (c != name[i]) return false;
        }
        return true;
    };
    std::optional<sigil::Method> found;
    bool ambiguous = false;
    for (const sigil::Method method : sigil::methods) {
        const std::string_view name = sigil::name_of(method);
        if (!begins(name)) continue;
        if (text.size() == name.size()) return method;
        ambiguous = found.has_value();
        found = method;
    }
    if (ambiguous) return texts::ambiguous_method;
    if (!found) return texts::unknown_method;
    return *found;
}
#endif

// Text written on a console of `charset` in lines of at most 79 columns, so that none wraps on a
// console of 80; each character, accented letters included, takes one.
class Lines {
public:
    Lines(Console& con, Charset charset) : con_(con), charset_(charset) {}

    // Writes `text`, in UTF-8, within the line, as in_charset shows it.
    void put(std::string_view text) {
        const std::string shown = in_charset(text, charset_);
        con_.write(shown);
        column_ += columns(shown);
    }
    // Appends blanks up to `column`, or ends the line first where it is already past it.
    void pad_to(std::size_t column) {
        if (column_ > column) end_line();
        while (column_ < column) put(" ");
    }
    void end_line() {
        con_.write("\n");
        column_ = 0;
    }
    // Appends the words of `text`, each line after the first beginning at column `indent`, and
    // ends the line. A word longer than a line stands alone on its own.
    void words(std::string_view text, std::size_t indent) {
        for (bool first = true; !text.empty(); first = false) {
            const std::string_view word = text.substr(0, text.find(' '));
            text.remove_prefix(std::min(text.size(), word.size() + 1));
            if (!first && column_ + 1 + columns(in_charset(word, charset_)) > width) {
                end_line();
                pad_to(indent);
            } else if (!first) {
                put(" ");
            }
            put(word);
        }
        end_line();
    }
    // A paragraph, and the blank line after it.
    void paragraph(std::string_view text) {
        words(text, 0);
        end_line();
    }

private:
    static constexpr std::size_t width = 79;
    // The columns of `shown`: one a byte in a code page, one a character in UTF-8.
    std::size_t columns(std::string_view shown) const {
        if (charset_ != Charset::utf8) return shown.size();
        return static_cast<std::size_t>(std::count_if(shown.begin(), shown.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    }
    Console& con_;
    Charset charset_;
    std::size_t column_ = 0;
};

// A decimal integer from `low` to `high`, with an optional sign and nothing around it.
std::optional<std::int32_t> parse_integer(std::string_view text, std::int32_t low,
                                          std::int32_t high) {
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Reads the arguments in order; the phrase's words are gathered wherever they stand.
class Reader {
public:
    Reader(std::span<const char* const> args, bool drawing) : args_(args), drawing_(drawing) {}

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
        const auto found = option_named(name, drawing_);
        if (const auto* fault = std::get_if<std::string_view>(&found)) {
            return fail(*fault, "--" + std::string(name));
        }
        const OptionRow* option = std::get<const OptionRow*>(found);
        const std::string shown = "--" + std::string(option->name);
        if (eq == body.npos) return apply(*option, shown, std::nullopt);
        if (option->value.empty()) return fail(texts::unwanted_value, shown);
        return apply(*option, shown, body.substr(eq + 1));
    }

    bool short_options(std::string_view letters) {
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const std::string shown = {'-', letters[i]};
            const OptionRow* option = by_letter(letters[i], drawing_);
            if (!option) return fail(texts::unknown_option, shown);
            if (!option->value.empty()) {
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
    bool apply(const OptionRow& option, const std::string& shown,
               std::optional<std::string_view> value) {
        if (!option.value.empty() && !value) {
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
            case Option::accents:
                options_.accents = true;
                return true;
            case Option::draw:
                options_.draw = true;
                return true;
#if SIGILLO_DRAWING
            case Option::method: {
                const auto method = method_named(*value);
                if (const auto* fault = std::get_if<std::string_view>(&method)) {
                    return fail(*fault, std::string(*value), texts::methods_line);
                }
                options_.drawing.method = std::get<sigil::Method>(method);
                return true;
            }
            case Option::guide:
                options_.drawing.guide = true;
                return true;
#else
            case Option::method:  // no row without the drawing
            case Option::guide:
                break;
#endif
            case Option::svg:
                if (value->empty()) return fail(texts::missing_folder, shown);
                options_.svg_folder = *value;
                return true;
            case Option::seed:
                if (const auto seed =
                        parse_integer(*value, std::numeric_limits<std::int16_t>::min(),
                                      std::numeric_limits<std::int16_t>::max())) {
                    options_.seed = static_cast<std::int16_t>(*seed);
                    return true;
                }
                return fail(texts::bad_seed, std::string(*value));
            case Option::first:
                if (const auto first = parse_integer(*value, 1, Options::first_max)) {
                    options_.first = *first;
                    return true;
                }
                return fail(texts::bad_first, std::string(*value));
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

    bool fail(std::string_view fault, std::string argument, std::string_view choices = {}) {
        error_ = UsageError{fault, std::move(argument), choices};
        return false;
    }

    std::span<const char* const> args_;
    bool drawing_;
    std::size_t next_ = 0;
    Options options_;
    std::optional<UsageError> error_;
};

}  // namespace

std::variant<Options, UsageError> parse_options(std::span<const char* const> args, bool drawing) {
    return Reader(args, drawing).read();
}

std::span<const OptionRow> option_rows() {
    return rows;
}

void write_help(Console& con, bool drawing, LineInput input, Charset charset) {
    // The options' help stands in a column of its own, after their names.
    constexpr std::size_t help_column = 24;
    Lines help(con, charset);
    help.put(texts::help_usage);
    help.end_line();
    help.paragraph(texts::help_about);
    help.paragraph(texts::help_phrase);
    for (const OptionRow& row : rows) {
        if (row.drawing && !drawing) continue;
        const char short_name[] = {'-', row.letter, ',', ' '};
        help.put("  ");
        help.put(row.letter != 0 ? std::string_view(short_name, 4) : "    ");
        help.put("--");
        help.put(row.name);
        if (!row.value.empty()) {
            help.put("=");
            help.put(row.value);
        }
        // At least two blanks between the names and their help.
        help.put("  ");
        help.pad_to(help_column);
        help.words(row.help, help_column);
    }
    help.end_line();
    help.paragraph(texts::help_keys(input));
    if (drawing) help.paragraph(texts::help_glyph);
    help.words(drawing ? texts::help_status_with_folder : texts::help_status, 0);
}

}  // namespace sigillo
