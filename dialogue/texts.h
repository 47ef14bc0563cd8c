#pragma once
// The dialogue's texts, its messages on standard error and the paragraphs of --help, byte for
// byte. A formatted text is split around its value. The dialogue's are plain ASCII, whatever the
// code page of the console, so an accent is an apostrophe. The program's own texts beyond the
// dialogue are written in UTF-8 with their accents, and shown through in_charset, which writes an
// apostrophe where a console lacks the letter. The program writes a few texts besides: each
// option's help, in its row of dialogue/options.cpp; the names of the SVG files, in
// dialogue/glyphs.cpp; the names of the methods, in sigil/method.h; and the title, the
// description and the guide's text inside each SVG file, in sigil/svg.cpp and sigil/guide.cpp.

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/charset.h"
#include "console/folder.h"

namespace sigillo::texts {

inline constexpr std::string_view phrase_prompt = "\nFrase del sigillo ? : ";

// "\nForma semplificata : %s\n", with the simplified form for %s.
inline constexpr std::string_view form_before = "\nForma semplificata : ";
inline constexpr std::string_view form_after = "\n";

inline constexpr std::string_view anagram_question = "\nVuoi vedere degli anagrammi (S/N) ? : ";

// "\n\nPossibilita' %d\n\n\t", with the anagram's number for %d; its letters follow.
inline constexpr std::string_view number_before = "\n\nPossibilita' ";
inline constexpr std::string_view number_after = "\n\n\t";

inline constexpr std::string_view again_question = "\n\nAncora (s/n) ? : ";

inline constexpr std::string_view arr_refused = "Problema di allocazione di memoria : arr\n";
inline constexpr std::string_view temparr_refused =
    "Problema di allocazione di memoria : temparr\n";

// With --draw, each in place of a picture, under the letters: where the terminal is too small
// for it, and where the console shows neither braille nor half blocks.
inline constexpr std::string_view picture_too_small =
    "Il terminale è troppo piccolo per il disegno\n";
inline constexpr std::string_view picture_not_shown = "La console non può mostrare il disegno\n";

// Written after a no, right after the echoed key.
inline constexpr std::string_view farewell = "\n";

// On standard error, when standard output cannot be written.
inline constexpr std::string_view output_failed =
    "sigillo: impossibile scrivere sullo standard output\n";
// On standard error, when standard input cannot be read, as a folder cannot.
inline constexpr std::string_view input_failed = "sigillo: impossibile leggere lo standard input\n";

// A folder for the SVG files that cannot be used, on standard error before anything is asked:
// "sigillo: <fault>: '<folder>'\n". A file that cannot be written later is told the same way,
// with the file's name, and the dialogue goes on.
constexpr std::string_view fault(Fault fault) {
    switch (fault) {
        case Fault::folder_missing:
            return "la cartella non esiste";
        case Fault::not_a_folder:
            return "non è una cartella";
        case Fault::name_too_long:
            return "percorso troppo lungo";
        case Fault::folder_unusable:
            return "impossibile aprire la cartella";
        case Fault::folder_unwritable:
            return "nella cartella non si può scrivere";
        case Fault::folder_not_made:
            return "impossibile creare la cartella";
        case Fault::folder_removed:
            return "la cartella non c'è più, file non scritto";
        case Fault::disk_full:
            return "spazio esaurito sul disco, file non scritto";
        case Fault::not_permitted:
            return "permesso negato, file non scritto";
        case Fault::write_failed:
            break;
        case Fault::too_many_copies:
            return "troppi file con lo stesso nome";
    }
    return "errore di scrittura, file non scritto";
}

// A line on standard error for a console of `charset`: "sigillo: <fault>: '<argument>'\n", the
// argument as visible_name shows it.
inline std::string complaint(std::string_view fault, std::string_view argument, Charset charset) {
    std::string line("sigillo: ");
    line.append(in_charset(fault, charset)).append(": '");
    line.append(visible_name(argument, charset)).append("'\n");
    return line;
}

// At a terminal, on standard error after the dialogue: how many files went into the folder,
// "sigillo: <n> file scritti nella cartella '<folder>'\n", in the singular for one and as
// "nessun file" for none; the folder as visible_name shows it on a console of `charset`, and
// ", appena creata" before the line end where the run made it.
inline std::string files_written(std::int64_t count, std::string_view folder, bool made,
                                 Charset charset) {
    std::string line("sigillo: ");
    if (count == 0) {
        line.append("nessun file scritto");
    } else {
        line.append(std::to_string(count)).append(count == 1 ? " file scritto" : " file scritti");
    }
    line.append(" nella cartella '")
        .append(visible_name(folder, charset))
        .append(made ? "', appena creata\n" : "'\n");
    return line;
}

// At a terminal, on standard error after the dialogue, when the clock seeded a series that
// showed an anagram: "sigillo: seme <n>; \"sigillo --seed <n>\" mostra di nuovo questa serie\n".
inline std::string seed_kept(std::int16_t seed) {
    char digits[8];
    const std::string n(digits, std::to_chars(digits, digits + 8, seed).ptr);
    std::string line("sigillo: seme ");
    line.append(n)
        .append("; \"sigillo --seed ")
        .append(n)
        .append("\" mostra di nuovo questa serie\n");
    return line;
}

// A usage error is followed by the hint.
inline constexpr std::string_view usage_hint =
    "Provare 'sigillo --help' per ulteriori informazioni.\n";

inline constexpr std::string_view unknown_option = "opzione sconosciuta";
inline constexpr std::string_view ambiguous_option = "opzione ambigua";
inline constexpr std::string_view missing_value = "l'opzione richiede un valore";
inline constexpr std::string_view unwanted_value = "l'opzione non accetta valori";
inline constexpr std::string_view bad_seed = "il seme deve essere un intero da -32768 a 32767";
inline constexpr std::string_view bad_first = "il numero deve essere un intero da 1 a 1000000";
inline constexpr std::string_view missing_folder = "manca il nome della cartella";
inline constexpr std::string_view unknown_method = "metodo sconosciuto";
inline constexpr std::string_view ambiguous_method = "metodo ambiguo";

// After a method's fault, the methods there are, in sigil::methods' order.
inline constexpr std::string_view methods_line =
    "Metodi: ruota, cerchio, saturno, giove, marte, sole, venere, mercurio, luna.\n";

// --help, in paragraphs that write_help wraps, around the options' own lines; without the
// drawing it tells nothing of its options and its glyphs.
inline constexpr std::string_view help_usage = "Uso: sigillo [OPZIONE]... [FRASE...]";
inline constexpr std::string_view help_about =
    "Riduce la FRASE di un sigillo alla sua forma semplificata: le lettere e le cifre distinte "
    "della frase, in maiuscolo, ciascuna presa dove compare la prima volta, poi in ordine "
    "inverso. A richiesta ne mostra anagrammi casuali, uno alla volta.";
inline constexpr std::string_view help_phrase =
    "Le parole della FRASE sono unite da uno spazio, e se ne tengono i primi 255 byte; senza "
    "FRASE, il programma la chiede. Dopo '--' nessun argomento è un'opzione, così la frase "
    "può cominciare con un trattino.";
// The keys that edit the phrase where the line is read by `input`, and the answers.
constexpr std::string_view help_keys(LineInput input) {
    switch (input) {
        case LineInput::dos_console:
            return "Alla console la frase si corregge con i tasti della riga di DOS: Backspace, "
                   "Esc, F1 e F3; ogni risposta è un solo tasto: s o S per sì, qualsiasi altro "
                   "tasto per no.";
        case LineInput::windows_console:
            return "Alla console la frase si corregge con le frecce, Home, Fine, Backspace, Canc "
                   "ed Esc; ogni risposta è un solo tasto: s o S per sì, qualsiasi altro tasto "
                   "per no.";
        case LineInput::editor:
            break;
    }
    return "Al terminale la frase si corregge come a ogni prompt: con le frecce, Home, Fine, "
           "Backspace, Canc, Ctrl-A, Ctrl-E, Ctrl-U, Ctrl-K e Ctrl-W, con Alt-b, Alt-f, "
           "Ctrl-Freccia sinistra e Ctrl-Freccia destra, che si spostano di una parola, Alt-d e "
           "Alt-Backspace, che cancellano una parola, Ctrl-Y, che rimette ciò che si è appena "
           "cancellato, Ctrl-T, che scambia due caratteri, e Ctrl-L, che pulisce lo schermo; "
           "ogni risposta è un solo tasto: s o S per sì, qualsiasi altro tasto per no.";
}
inline constexpr std::string_view help_glyph =
    "Il glifo di un sigillo è il percorso che unisce le sue lettere, nel loro ordine, su una "
    "ruota dei 36 simboli, o con --method su un cerchio o sul quadrato magico di un pianeta: "
    "ogni anagramma è un glifo diverso.";
// The exit statuses; the folder is named only where the drawing is.
#define SIGILLO_HELP_STATUS(folder)                                                           \
    "Stato d'uscita: 0 se tutto va bene, 1 se manca la memoria per gli anagrammi, se non si " \
    "può scrivere lo standard output o leggere lo standard input" folder                      \
    ", 2 per un errore nella riga di comando."
inline constexpr std::string_view help_status = SIGILLO_HELP_STATUS("");
inline constexpr std::string_view help_status_with_folder = SIGILLO_HELP_STATUS(
    ", se la CARTELLA non si può usare o se un suo file non si è potuto scrivere");
#undef SIGILLO_HELP_STATUS

// SIGILLO_VERSION is the project's version, which the build defines.
inline constexpr std::string_view version =
    "sigillo " SIGILLO_VERSION
    "\n"
    "Copyright (c) 2026 gli sviluppatori di sigillo\n"
    "Licenza MIT: chiunque può usare, copiare, modificare, unire, pubblicare,\n"
    "distribuire, concedere in sublicenza e vendere copie del programma, purché\n"
    "conservi in ogni copia l'avviso di copyright e questa licenza.\n"
    "Il programma è fornito \"così com'è\", senza garanzia di alcun tipo.\n";

}  // namespace sigillo::texts
