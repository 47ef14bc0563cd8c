// The page around the program: it gives the module (sigillo.js, the same C++ dialogue as the
// console program) its text out, its phrase and keys in, and shows each glyph it is given.
// Nothing here knows the dialogue: the program says what to show and when it waits.

const $ = (id) => document.getElementById(id);
const dialogo = $("dialogo"), riga = $("riga"), frase = $("frase"), limite = $("limite");
const risposte = $("risposte"), ricomincia = $("ricomincia"), conferma = $("conferma");
const errore = $("errore"), grande = $("grande"), storia = $("storia"), forma = $("forma");
const sigilli = $("sigilli"), metodo = $("metodo"), guida = $("guida");

// The module is loaded here rather than imported, so that a failure to load it is told.
const program = import("./sigillo.js").then((module) => module.default);

// Keys that are only held with another, which a terminal never sends alone.
const modifiers = new Set(["Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "NumLock",
                           "ScrollLock", "Fn", "OS", "Dead", "Compose", "Process", "Unidentified"]);
// Keys that scroll the page or the transcript, or leave where the focus is: never an answer.
const scrolls = new Set([" ", "Spacebar", "PageUp", "PageDown", "Home", "End", "ArrowUp",
                         "ArrowDown", "ArrowLeft", "ArrowRight", "Up", "Down", "Left", "Right",
                         "Escape", "Esc", "Tab"]);

// Keys that stay the browser's: those that scroll or move the focus; with Ctrl, Alt or Meta
// held a key copies, zooms, reloads or finds; F1 to F12 are the browser's own.
function browsers(event) {
    return scrolls.has(event.key) || modifiers.has(event.key) || event.ctrlKey ||
           event.altKey || event.metaKey || /^F([1-9]|1[0-2])$/.test(event.key);
}

let waiting = null;  // the answer a read of the program waits for, with its kind
// The run of the program: its arguments but the drawing's, and every answer it was given, so
// that it can be run again to draw its glyphs another way.
let run = null;

function answer(kind, value) {
    if (!waiting || waiting.kind !== kind) return false;
    const resolve = waiting.resolve;
    waiting = null;
    run.answers.push(value);
    riga.hidden = true;
    risposte.hidden = true;
    resolve(value);
    return true;
}

// What a terminal sends for a key: its character, a line end for Enter, nothing for the rest.
function sent(event) {
    if (event.key === "Enter") return "\r";
    return [...event.key].length === 1 ? event.key : "";
}

// A key answers only on the dialogue, where each question puts the focus, or on the page itself
// with nothing focused; any other control keeps its keys, so Enter or Space presses a button.
document.addEventListener("keydown", (event) => {
    if (!waiting || waiting.kind !== "key" || browsers(event)) return;
    if (![dialogo, document.body, document.documentElement].includes(event.target)) return;
    // Taken as the answer, the key must not go on to the page, nor into the next input.
    event.preventDefault();
    answer("key", sent(event));
});
$("si").addEventListener("click", () => answer("key", "s"));
$("no").addEventListener("click", () => answer("key", "n"));

// The phrase as the terminal's line editor takes it: it keeps at most 255 bytes of UTF-8; no
// control character enters it, C0, DEL or C1, but a paste's line ends and tabs are blanks, CR LF
// one. A run of typed text, or a paste, keeps nothing after its first character that does not
// fit, which #limite then says; any other key, or a click, ends a run of typing.
const phraseBytes = 255;
const encoder = new TextEncoder();
const controls = /[\u0000-\u001f\u007f-\u009f]/g;
let full = false;  // a character typed in this run did not fit

// A paste that needs no change is left to the browser, which keeps it in its undo.
frase.addEventListener("paste", (event) => {
    const pasted = event.clipboardData?.getData("text/plain") ?? "";
    const text = pasted.replace(/\r\n|[\r\n\t]/g, " ").replace(controls, "");
    const start = frase.selectionStart, end = frase.selectionEnd;
    const value = frase.value;
    let room = phraseBytes - encoder.encode(value.slice(0, start) + value.slice(end)).length;
    let kept = "";
    for (const character of text) {
        room -= encoder.encode(character).length;
        if (room < 0) break;
        kept += character;
    }
    full = false;
    limite.hidden = room >= 0;
    if (kept === pasted) return;
    event.preventDefault();
    frase.setRangeText(kept, start, end, "end");
});
frase.addEventListener("keydown", (event) => {
    if ([...event.key].length !== 1 && !modifiers.has(event.key)) full = false;
});
frase.addEventListener("pointerdown", () => { full = false; });
frase.addEventListener("beforeinput", (event) => {
    if (full && event.inputType === "insertText") event.preventDefault();
});
// Not while an input method composes a character, whose text is not yet the phrase's.
frase.addEventListener("input", (event) => event.isComposing || keepPhrase());
frase.addEventListener("compositionend", keepPhrase);

// What was typed stands just before the caret: what of it does not fit is cut there, a
// character at a time.
function keepPhrase() {
    let value = frase.value, caret = frase.selectionEnd ?? value.length;
    const before = value.slice(0, caret).replace(controls, "");
    value = before + value.slice(caret).replace(controls, "");
    caret = before.length;
    let cut = false;
    while (encoder.encode(value).length > phraseBytes) {
        const last = [...value.slice(0, caret)].pop() ?? "";
        value = value.slice(0, caret - last.length) + value.slice(caret);
        caret -= last.length;
        cut = true;
    }
    if (value !== frase.value) {
        frase.value = value;
        frase.setSelectionRange(caret, caret);
    }
    full ||= cut;
    limite.hidden = !cut;
}

riga.addEventListener("submit", (event) => {
    event.preventDefault();
    answer("line", frase.value);
});
// The checkbox is --accenti, which the program reads when it starts: changed while the phrase
// is asked, it begins the dialogue again, keeping what was typed and the focus on the box.
const accenti = $("accenti");
accenti.addEventListener("change", () => {
    if (!waiting || waiting.kind !== "line") return;
    const typed = frase.value;
    start({focus: false});
    frase.value = typed;
});

// Every blob: URL of the dialogue, revoked when it begins again.
let urls = [];
function urlOf(blob) {
    const url = URL.createObjectURL(blob);
    urls.push(url);
    return url;
}

// The glyph as a PNG of 1024 × 1024 pixels, black on white, drawn from its SVG file without
// the file's style rule for dark grounds, whatever the page's scheme; it keeps its proportions
// in the middle of the square. One canvas serves every PNG: a canvas
// each grew a browser by 4 MiB an answer until it collected them. The PNG is made at once by
// toDataURL: toBlob waits for the browser's idle time, which came a second late in a page with
// no frames to draw.
let canvas = null;
function pngOf(svgText) {
    const svgUrl = URL.createObjectURL(new Blob([svgText.replace(/<style>[^<]*<\/style>\n?/g, "")],
                                                {type: "image/svg+xml"}));
    return new Promise((resolve, reject) => {
        const image = new Image();
        image.onload = () => {
            URL.revokeObjectURL(svgUrl);
            const side = 1024;
            if (!canvas) {
                canvas = document.createElement("canvas");
                canvas.width = canvas.height = side;
            }
            const context = canvas.getContext("2d");
            context.fillStyle = "#fff";
            context.fillRect(0, 0, side, side);
            const scale = side / Math.max(image.naturalWidth, image.naturalHeight);
            const width = image.naturalWidth * scale, height = image.naturalHeight * scale;
            context.drawImage(image, (side - width) / 2, (side - height) / 2, width, height);
            const bytes = atob(canvas.toDataURL("image/png").split(",")[1]);
            resolve(new Blob([Uint8Array.from(bytes, (c) => c.charCodeAt(0))],
                             {type: "image/png"}));
        };
        image.onerror = (error) => {
            URL.revokeObjectURL(svgUrl);
            reject(error);
        };
        image.src = svgUrl;
    });
}

// The address that draws anagram `number` of `form` again, from its seed: read by start().
const numberMax = 1000000;
function linkTo(seed, form, number, method) {
    return "?seed=" + seed + "&form=" + form + "&n=" + number + "&method=" + method;
}

// What a file's name and text tell of its glyph: "sigillo-forma-DNMOAIC.svg" is the form's,
// "sigillo-3-DOCINMA.svg" anagram 3's, as the program names its files; an anagram's
// description ends with its seed.
function describe(name, text) {
    const [, number, letters = "", method = "ruota"] =
        /^sigillo-(forma|\d+)(?:-([A-Z0-9]+))?(?:-([a-z]+))?\.svg$/.exec(name) ?? [];
    const seed = /<desc>[^<]*, seme (-?\d+)[,<]/.exec(text)?.[1] ?? null;
    const title = number === "forma" ? "Forma semplificata" : "Possibilita' " + number;
    return {isForm: number === "forma", number: Number(number), letters, seed, method, title,
            caption: letters ? title + " · " + letters : title};
}

// One glyph the program has written: its SVG, its caption and its files.
class Glyph {
    constructor(name, text, form) {
        this.form = form;
        this.shownIn = null;  // its figure in the gallery, or #forma
        this.file(name, text);
    }

    file(name, text) {
        this.name = name;
        this.text = text;
        Object.assign(this, describe(name, text));
        this.parsed = null;
        this.svgUrl = this.letters ? urlOf(new Blob([text], {type: "image/svg+xml"})) : null;
        this.png = null;  // the PNG's URL, once it is being made
        this.pngLinks = [];
        this.wanted = false;  // whether a person has gone for one of its PNG links
    }

    // The same glyph drawn another way: its files, and its figure, are the new drawing's.
    redraw(name, text) {
        URL.revokeObjectURL(this.svgUrl);
        this.png?.then((url) => URL.revokeObjectURL(url), () => {});
        this.file(name, text);
        this.shownIn?.replaceChildren(this.svg(), this.figcaption());
    }

    // Taken into the page once, so that the parsed document is let go; without the file's own
    // style rule for dark grounds, which the page's style does for every glyph, and which, as
    // a style sheet of the page for each glyph, made each answer cost more than the last.
    svg() {
        if (!this.parsed) {
            const file = new DOMParser().parseFromString(this.text, "image/svg+xml");
            for (const rule of file.querySelectorAll("style")) rule.remove();
            this.parsed = document.importNode(file.documentElement, true);
        }
        return this.parsed.cloneNode(true);
    }

    // The PNG is made for the newest glyph once it is shown and the page is idle, and for an
    // earlier one when its link is about to be used; each of its links points to it when it is
    // ready.
    pngUrl() {
        this.png ??= pngOf(this.text).then(urlOf).then((url) => {
            for (const link of this.pngLinks) link.href = url;
            return url;
        });
        return this.png;
    }

    // No longer the newest: a PNG that nobody went for is let go, so that a long series keeps
    // only the PNGs that were wanted.
    stale() {
        const made = this.png;
        made?.then((url) => {
            if (this.wanted || this.png !== made) return;
            this.png = null;
            URL.revokeObjectURL(url);
            for (const link of this.pngLinks) link.href = "#";
        });
    }

    // The caption: the title with the letters, the seed, and a link to each file, a button that
    // copies the SVG text and a link that draws the glyph again; the SVG's link comes first. A
    // glyph of no letter has no file to offer.
    figcaption() {
        const caption = document.createElement("figcaption");
        const title = document.createElement("span");
        title.className = "titolo";
        title.append(this.title);
        if (this.letters) {
            const letters = document.createElement("span");
            letters.className = "lettere";
            letters.textContent = this.letters;
            title.append(" · ", letters);
        }
        caption.append(title);
        if (this.seed !== null) {
            const seed = document.createElement("span");
            seed.className = "seme";
            seed.textContent = "seme " + this.seed;
            caption.append(seed);
        }
        if (!this.letters) return caption;
        const files = document.createElement("span");
        files.className = "file";
        files.append(this.link("SVG", this.name, this.svgUrl), this.pngLink(), this.copy());
        if (!this.isForm && this.seed !== null && this.number <= numberMax) {
            files.append(this.addressLink());
        }
        caption.append(files);
        return caption;
    }

    // A figure of the glyph for the gallery, named by its caption.
    figure(figure = document.createElement("figure")) {
        figure.setAttribute("aria-label", this.caption);
        figure.replaceChildren(this.svg(), this.figcaption());
        this.shownIn = figure;
        return figure;
    }

    link(kind, name, href) {
        const link = document.createElement("a");
        link.download = name;
        link.href = href;
        link.textContent = kind;
        link.setAttribute("aria-label", kind + " di " + this.caption);
        return link;
    }

    // A click before the PNG is ready waits for it, then clicks again.
    pngLink() {
        const link = this.link("PNG", this.name.replace(/\.svg$/, ".png"), "#");
        this.pngLinks.push(link);
        const want = () => {
            this.wanted = true;
            return this.pngUrl();
        };
        link.addEventListener("pointerenter", want);
        link.addEventListener("focus", want);
        link.addEventListener("click", (event) => {
            this.wanted = true;
            if (link.href.startsWith("blob:")) return;
            event.preventDefault();
            // A PNG that cannot be made leaves the link as it is.
            want().then(() => link.click(), () => {});
        });
        return link;
    }

    // A button, or a link, that copies `text` where the browser allows the clipboard, and says
    // whether it did.
    copying(control, label, text) {
        control.className = "copia";
        control.textContent = label;
        control.addEventListener("click", (event) => {
            if (!navigator.clipboard) return;
            event.preventDefault();
            navigator.clipboard.writeText(text()).then(() => "Copiato", () => "Non copiato")
                .then((said) => {
                    control.textContent = said;
                    setTimeout(() => (control.textContent = label), 2000);
                });
        });
        return control;
    }

    copy() {
        const button = this.copying(document.createElement("button"), "Copia", () => this.text);
        button.type = "button";
        button.setAttribute("aria-label", "Copia l'SVG di " + this.caption);
        button.hidden = !navigator.clipboard;
        return button;
    }

    // The address that draws this glyph again, as the newest of its series: copied where the
    // clipboard may be written, else followed. It holds the form, never the phrase.
    addressLink() {
        const link = document.createElement("a");
        link.href = linkTo(this.seed, this.form, this.number, this.method);
        link.setAttribute("aria-label", "Copia il link di " + this.caption);
        return this.copying(link, "Link", () => link.href);
    }
}

// #sigilli keeps the anagrams' figures in groups, so that one more lays out only the last group
// of the grid, and a group out of view is not laid out at all: with one grid of them all, or
// groups of 840, an answer after 5,000 took 20 to 30 times as long as after 10. A group's size
// is a multiple of 1 to 6 and 8, the grid's usual numbers of columns, so that its rows run on.
const figuresPerGroup = 120;

function keep(figure) {
    let group = sigilli.lastElementChild;
    if (!group || group.childElementCount >= figuresPerGroup) {
        group?.style.removeProperty("contain-intrinsic-size");
        group = sigilli.appendChild(document.createElement("div"));
        group.className = "gruppo";
    }
    group.append(figure);
    rows ??= measure();
}

// A group that is not laid out stands as high as its rows would: as many as its figures make
// in the grid's columns, each as high as a figure with the gap after it, to the fraction of a
// pixel, measured on the first figure and again when the window changes. A full group's height is the same for all; the last
// group's is told when the page is scrolled, not at every answer, which took twice as long.
let rows = null;
function measure() {
    const first = sigilli.firstElementChild, style = getComputedStyle(first);
    const gap = parseFloat(style.rowGap) || 0;
    const measured = {columns: style.gridTemplateColumns.split(" ").length, gap,
                      pitch: first.firstElementChild.getBoundingClientRect().height + gap};
    sigilli.style.setProperty("--gruppo", heightOf(measured, figuresPerGroup));
    return measured;
}
const heightOf = (measured, figures) =>
    Math.ceil(figures / measured.columns) * measured.pitch - measured.gap + "px";

function sizeLastGroup() {
    const last = sigilli.lastElementChild;
    if (!last || !rows || last.childElementCount >= figuresPerGroup) return;
    last.style.containIntrinsicSize = heightOf(rows, last.childElementCount);
}
addEventListener("scroll", sizeLastGroup, {passive: true});
addEventListener("resize", () => {
    if (!sigilli.firstElementChild) return;
    rows = measure();
    sizeLastGroup();
});

// The newest glyph, whose PNG is made when it has been shown for a tenth of a second and the
// page is idle: not for a glyph that a newer one replaced before, as answers at the speed of a
// held key do, which would make a PNG (7 ms) for each and every answer.
let newest = null, form = "", glyphs = [];
const whenIdle = window.requestIdleCallback ?
    (task) => requestIdleCallback(task, {timeout: 100}) : (task) => setTimeout(task, 0);

function whenShown(glyph) {
    const still = () => newest === glyph;
    requestAnimationFrame(() => setTimeout(() => {
        if (still()) whenIdle(() => still() && glyph.pngUrl().catch(() => {}));
    }, 100));
}

// The newest glyph, large, with its caption, a legend, and the buttons that answer; a glyph of
// no letter says so in its place.
function showLarge(glyph) {
    let shown;
    if (glyph.letters) {
        shown = glyph.svg();
    } else {
        shown = document.createElement("p");
        shown.className = "nessuna";
        shown.textContent = "La frase non ha né lettere né cifre: non c'è un glifo da disegnare.";
    }
    grande.querySelector(".glifo").replaceChildren(shown);
    grande.querySelector("figcaption").replaceWith(glyph.figcaption());
    grande.classList.toggle("vuoto", !glyph.letters);
    grande.setAttribute("aria-label", "Il glifo più recente, " + glyph.caption);
    grande.hidden = false;
    // Not :has(), whose checks on every change of the gallery grew with its length.
    document.querySelector("main").classList.add("con-glifo");
}

// Each file the program writes is a glyph, drawn large as the newest; the form's is also kept
// before the series, and each anagram's in #sigilli, in order.
function showFile(name, text) {
    newest?.stale();
    if (name.startsWith("sigillo-forma")) form = describe(name, text).letters;
    const glyph = (newest = new Glyph(name, text, form));
    glyphs.push(glyph);
    showLarge(glyph);
    if (!glyph.letters) return;
    if (glyph.isForm) {
        glyph.figure(forma);
        forma.hidden = false;
    } else {
        keep(glyph.figure());
    }
    storia.hidden = false;
    whenShown(glyph);
}

// The transcript keeps its newest line in view, scrolled once a frame however many writes.
let scrolling = false;
function keepNewestInView() {
    if (scrolling) return;
    scrolling = true;
    requestAnimationFrame(() => {
        scrolling = false;
        dialogo.scrollTop = dialogo.scrollHeight;
    });
}

// The transcript is kept in blocks of a few hundred writes, each a text node, so that a write
// lays out only the last block, however long the transcript already is. A block ends at a line
// end, where the next block's start breaks the line anyway.
const writesPerBlock = 256;
let block = null, writes = 0;

function transcribe(text) {
    const end = writes >= writesPerBlock ? text.indexOf("\n") : -1;
    if (block && end >= 0) {
        block.append(text.slice(0, end + 1));
        text = text.slice(end + 1);
        block = null;
    }
    if (!block) {
        block = dialogo.appendChild(document.createElement("span"));
        writes = 0;
    }
    block.append(text);
    ++writes;
}

// A glyph asked for by the address is drawn at once: the program's first question, whether to
// show anagrams, is answered yes for it.
let yesAtOnce = false;
let focusPhrase = true;
// While the run is made again to draw its glyphs another way: the answers it is given again,
// and the files it has written again. It writes nothing new, and moves no focus.
let replay = null;

function replayed() {
    if (!replay || replay.next === replay.answers.length) return undefined;
    return replay.answers[replay.next++];
}

const page = {
    write(text) {
        if (replay) return;
        transcribe(text);
        keepNewestInView();
    },
    complain(text) {
        if (replay) return;
        errore.append(text);
        errore.hidden = false;
    },
    readLine() {
        const again = replayed();
        if (again !== undefined) return Promise.resolve(again);
        const focus = focusPhrase && !replay;
        replay = null;
        return new Promise((resolve) => {
            waiting = {kind: "line", resolve};
            riga.hidden = false;
            frase.disabled = false;
            if (focus) frase.focus({preventScroll: true});
        });
    },
    readKey() {
        const again = replayed();
        if (again !== undefined) return Promise.resolve(again);
        if (yesAtOnce) {
            yesAtOnce = false;
            run.answers.push("s");
            return Promise.resolve("s");
        }
        const focus = !replay;
        if (replay) redrawn();
        return new Promise((resolve) => {
            waiting = {kind: "key", resolve};
            risposte.hidden = false;
            if (focus) dialogo.focus({preventScroll: true});
        });
    },
    file(name, text) {
        if (replay && replay.files < glyphs.length) glyphs[replay.files++].redraw(name, text);
        else showFile(name, text);
    },
    ended() {
        if (replay) return redrawn();
        ricomincia.hidden = false;
        ricomincia.focus({preventScroll: true});
    },
};

// The run made again has reached where it was: the newest glyph is shown as now drawn.
function redrawn() {
    replay = null;
    if (!newest) return;
    showLarge(newest);
    if (newest.letters) whenShown(newest);
}

// The drawing's options, which change only the glyphs: a change draws again those shown, by
// the same run made again, and leaves the dialogue and the focus where they are.
function drawing() {
    const args = ["--method", metodo.value];
    if (guida.checked) args.push("--guide");
    return args;
}
// Only the newest run talks to the page. One that a newer run has replaced, as changes quicker
// than a run's replay make, shows nothing more and waits for ever, so that it never shows a
// glyph twice, answers for the newest, or takes the focus; the browser then collects it.
let launches = 0;
function launch() {
    const args = [...drawing(), ...run.args];
    const id = ++launches;
    const never = new Promise(() => {});
    const current = Object.fromEntries(Object.entries(page).map(([name, call]) =>
        [name, (...given) => id === launches ? call(...given) : never]));
    program.then((create) => create({arguments: args, page: current, print: () => {},
                                     printErr: () => {}}))
        .catch(() => {
            riga.hidden = true;
            // Opened from disk, the folder is to be served, which #da-disco says how to do.
            if (location.protocol === "file:") {
                $("da-disco").hidden = false;
                return;
            }
            tell(["Il programma della pagina non si è potuto caricare. Ricarica la pagina; se " +
                  "non basta, prova con un altro browser, o controlla che la cartella servita " +
                  "abbia sigillo.js e sigillo.wasm."]);
        });
}
for (const control of [metodo, guida]) {
    control.addEventListener("change", () => {
        if (!run) return;
        waiting = null;
        replay = {answers: run.answers.slice(), next: 0, files: 0};
        launch();
    });
}

// The address's parameters as they are written: a "+" stays a sign, not a space.
function parameters() {
    const found = new Map();
    for (const pair of location.search.slice(1).split("&")) {
        if (!pair) continue;
        const at = pair.indexOf("=");
        const name = at < 0 ? pair : pair.slice(0, at);
        try {
            found.set(decodeURIComponent(name), at < 0 ? "" : decodeURIComponent(pair.slice(at + 1)));
        } catch {
            found.set(name, null);  // no text at all: refused as every bad value is
        }
    }
    return found;
}

// A whole decimal integer from `low` to `high`, with an optional sign, as the program takes
// its options' numbers; null for anything else.
function integerOf(text, low, high) {
    if (text === null || !/^[+-]?[0-9]+$/.test(text)) return null;
    const value = Number(text);
    return value >= low && value <= high ? String(value) : null;
}

// A simplified form: distinct letters and digits, in upper case, at most 36 of them.
function formOf(text) {
    return text !== null && /^[A-Z0-9]{1,36}$/.test(text) && new Set(text).size === text.length ?
        text : null;
}

const said = {
    seed: "Il seme nell'indirizzo (?seed=) deve essere un numero intero da -32768 a 32767: " +
          "questi anagrammi vengono dall'orologio.",
    form: "La forma nell'indirizzo (form=) deve essere di lettere e cifre maiuscole, ciascuna " +
          "una volta sola, al più 36: il glifo del link non si può disegnare.",
    n: "Il numero nell'indirizzo (n=) deve essere un intero da 1 a 1000000: il glifo del link " +
       "non si può disegnare.",
    method: "Il glifo del link non si può disegnare: il metodo nell'indirizzo (method=) deve " +
            "essere uno di questi: ",
    whole: "Un link a un glifo ha insieme seed=, form= e n=: il glifo non si può disegnare.",
};

// The program's arguments for the address: ?seed=N seeds the anagrams as --seed N does; with
// form=FORM&n=K&method=NAME as well, it draws anagram K of that form at once. Every fault is
// told, and the dialogue begins as without the faulty parts.
function argumentsOf(query) {
    const faults = [];
    const args = [];
    const seed = query.has("seed") ? integerOf(query.get("seed"), -32768, 32767) : null;
    if (seed !== null) args.push("--seed", seed);
    else if (query.has("seed")) faults.push(said.seed);
    if (!["form", "n", "method"].some((name) => query.has(name))) return {args, faults};
    const linked = formOf(query.get("form") ?? null);
    const number = query.has("n") ? integerOf(query.get("n"), 1, numberMax) : null;
    const method = query.get("method") ?? "ruota";
    const methods = [...metodo.options].map((option) => option.value);
    if (query.has("form") && linked === null) faults.push(said.form);
    if (query.has("n") && number === null) faults.push(said.n);
    if (!methods.includes(method)) faults.push(said.method + methods.join(", ") + ".");
    if (!query.has("seed") || !query.has("form") || !query.has("n")) faults.push(said.whole);
    if (faults.length) return {args, faults};
    // The form's letters in the reverse order are a phrase whose form it is.
    return {args: [...args, "--from", number, "--", [...linked].reverse().join("")], faults,
            method};
}

function tell(faults) {
    errore.replaceChildren();
    for (const fault of faults) {
        const line = document.createElement("span");
        line.textContent = fault;
        errore.append(line);
    }
    errore.hidden = faults.length === 0;
}

// Begins the dialogue, every glyph going to the page; the focus goes to the phrase unless
// `focus` is false.
function start({focus = true} = {}) {
    for (const url of urls) URL.revokeObjectURL(url);
    urls = [];
    newest = null;
    form = "";
    waiting = null;
    dialogo.replaceChildren();
    block = null;
    for (const shown of [grande, forma, storia, conferma, ricomincia, risposte, limite]) {
        shown.hidden = true;
    }
    document.querySelector("main").classList.remove("con-glifo");
    grande.querySelector(".glifo").replaceChildren();
    grande.querySelector("figcaption").replaceChildren();
    forma.replaceChildren();
    sigilli.replaceChildren();
    rows = null;
    frase.value = "";
    frase.disabled = true;
    riga.hidden = false;
    focusPhrase = focus;
    glyphs = [];
    replay = null;
    const {args, faults, method = null} = argumentsOf(parameters());
    tell(faults);
    yesAtOnce = method !== null;
    if (method !== null) metodo.value = method;
    // Options first: a link's form follows "--".
    run = {args: ["--svg=pagina", ...(accenti.checked ? ["--accenti"] : []), ...args],
           answers: []};
    launch();
}

// Beginning again loses the glyphs shown, so it asks first when there are any. A link's glyph
// is not drawn again: its address keeps only its seed.
function beginAgain() {
    const query = parameters();
    if (query.has("form") || query.has("n") || query.has("method")) {
        const seed = query.get("seed");
        history.replaceState(null, "", seed === undefined || seed === null ? location.pathname :
            "?seed=" + encodeURIComponent(seed));
    }
    start();
}
ricomincia.addEventListener("click", () => {
    if (!sigilli.childElementCount) return beginAgain();
    ricomincia.hidden = true;
    conferma.hidden = false;
    $("annulla").focus({preventScroll: true});
});
$("ricomincia-si").addEventListener("click", beginAgain);
$("annulla").addEventListener("click", () => {
    conferma.hidden = true;
    ricomincia.hidden = false;
    ricomincia.focus({preventScroll: true});
});
start();
