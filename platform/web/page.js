// The page around the program: it gives the module (sigillo.js, the same C++ dialogue as the
// console program) its text out, its phrase and keys in, and shows each glyph it is given.
// Nothing here knows the dialogue: the program says what to show and when it waits.
import createSigillo from "./sigillo.js";

const $ = (id) => document.getElementById(id);
const dialogo = $("dialogo"), riga = $("riga"), frase = $("frase");
const risposte = $("risposte"), ricomincia = $("ricomincia"), errore = $("errore");
const grande = $("grande"), storia = $("storia"), forma = $("forma"), sigilli = $("sigilli");

// Keys that are only held with another, which a terminal never sends alone.
const modifiers = new Set(["Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "NumLock",
                           "ScrollLock", "Fn", "OS", "Dead", "Compose", "Process", "Unidentified"]);

// Keys that stay the browser's: Tab moves the focus; with Ctrl, Alt or Meta held a key copies,
// zooms, reloads or finds; F1 to F12 are the browser's own.
function browsers(event) {
    return event.key === "Tab" || event.ctrlKey || event.altKey || event.metaKey ||
           /^F([1-9]|1[0-2])$/.test(event.key);
}

let waiting = null;  // the answer a read of the program waits for, with its kind

function answer(kind, value) {
    if (!waiting || waiting.kind !== kind) return false;
    const resolve = waiting.resolve;
    waiting = null;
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

// A key answers on the dialogue, where each question puts the focus, or wherever no control
// has it; a focused button or link keeps its keys, so Enter or Space presses that button.
document.addEventListener("keydown", (event) => {
    if (!waiting || waiting.kind !== "key" || modifiers.has(event.key) || browsers(event)) return;
    if (event.target instanceof Element && event.target.closest("button, a, input")) return;
    // Taken as the answer, the key must not go on to the page, nor into the next input.
    event.preventDefault();
    answer("key", sent(event));
});
$("si").addEventListener("click", () => answer("key", "s"));
$("no").addEventListener("click", () => answer("key", "n"));
riga.addEventListener("submit", (event) => {
    event.preventDefault();
    answer("line", frase.value);
});
// The checkbox is --accenti, which the program reads when it starts: changed while the phrase
// is asked, it begins the dialogue again, keeping what was typed.
const accenti = $("accenti");
accenti.addEventListener("change", () => {
    if (!waiting || waiting.kind !== "line") return;
    const typed = frase.value;
    start();
    frase.value = typed;
});

// Every blob: URL of the dialogue, revoked when it begins again.
let urls = [];
function urlOf(blob) {
    const url = URL.createObjectURL(blob);
    urls.push(url);
    return url;
}

// The glyph as a PNG of 1024 × 1024 pixels, black on white, drawn from its SVG file, which
// keeps its proportions in the middle of the square. The PNG is made at once by toDataURL: toBlob
// waits for the browser's idle time, which came a second late in a page with no frames to draw.
function pngOf(svgUrl) {
    return new Promise((resolve, reject) => {
        const image = new Image();
        image.onload = () => {
            const side = 1024, canvas = document.createElement("canvas");
            canvas.width = canvas.height = side;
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
        image.onerror = reject;
        image.src = svgUrl;
    });
}

// "sigillo-forma-DNMOAIC.svg" and "sigillo-3-DOCINMA.svg", as the program names its files.
function captionOf(name) {
    const [, number, letters] = /^sigillo-(forma|-?\d+)(?:-(.*))?\.svg$/.exec(name) ?? [];
    const title = number === "forma" ? "Forma semplificata" : "Possibilita' " + number;
    return letters ? title + " · " + letters : title;
}

// One glyph the program has written: its SVG, its caption and its files.
class Glyph {
    constructor(name, text) {
        this.name = name;
        this.text = text;
        this.caption = captionOf(name);
        // Taken into the page once, so that the parsed document is let go.
        this.svg = document.importNode(
            new DOMParser().parseFromString(text, "image/svg+xml").documentElement, true);
        this.svgUrl = urlOf(new Blob([text], {type: "image/svg+xml"}));
        this.png = null;  // the PNG's URL, once it is being made
        this.pngLinks = [];
        this.wanted = false;  // whether a person has gone for one of its PNG links
    }

    // The PNG is made for the newest glyph when the page is idle, and for an earlier one when
    // its link is about to be used; each of its links points to it when it is ready.
    pngUrl() {
        this.png ??= pngOf(this.svgUrl).then(urlOf).then((url) => {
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

    // A figure of the glyph with its caption, a link to each file and a button that copies the
    // SVG text; the SVG's link comes first.
    figure(into = document.createElement("figure")) {
        const caption = document.createElement("figcaption");
        const title = document.createElement("span");
        title.className = "titolo";
        title.textContent = this.caption;
        const files = document.createElement("span");
        files.className = "file";
        files.append(this.link("SVG", this.name, this.svgUrl), this.pngLink(), this.copy());
        caption.append(title, files);
        into.replaceChildren(this.svg.cloneNode(true), caption);
        return into;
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

    copy() {
        const button = document.createElement("button");
        button.type = "button";
        button.className = "copia";
        button.textContent = "Copia";
        button.setAttribute("aria-label", "Copia l'SVG di " + this.caption);
        button.hidden = !navigator.clipboard;
        button.addEventListener("click", () => {
            navigator.clipboard.writeText(this.text).then(() => "Copiato", () => "Non copiato")
                .then((said) => {
                    button.textContent = said;
                    setTimeout(() => (button.textContent = "Copia"), 2000);
                });
        });
        return button;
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
        group = sigilli.appendChild(document.createElement("div"));
        group.className = "gruppo";
    }
    group.append(figure);
}

// The newest glyph, whose PNG is made as soon as the page is idle, or a tenth of a second after
// it is shown: not while answers come faster than a PNG is drawn (7 ms), which would make each
// answer cost more than the last.
let newest = null, idle = 0;
const whenIdle = window.requestIdleCallback ?
    (task) => requestIdleCallback(task, {timeout: 100}) : (task) => setTimeout(task, 100);
const notIdle = window.cancelIdleCallback ?? clearTimeout;

// Each file the program writes is a glyph, drawn large as the newest; the form's is also kept
// before the series, and each anagram's in #sigilli, in order.
function showFile(name, text) {
    newest?.stale();
    notIdle(idle);
    const glyph = (newest = new Glyph(name, text));
    glyph.figure(grande);
    grande.hidden = false;
    if (name.startsWith("sigillo-forma")) {
        glyph.figure(forma);
        forma.hidden = false;
    } else {
        keep(glyph.figure());
    }
    storia.hidden = false;
    idle = whenIdle(() => glyph.pngUrl().catch(() => {}));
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

const page = {
    write(text) {
        transcribe(text);
        keepNewestInView();
    },
    complain(text) {
        errore.append(text);
        errore.hidden = false;
    },
    readLine() {
        return new Promise((resolve) => {
            waiting = {kind: "line", resolve};
            riga.hidden = false;
            frase.focus({preventScroll: true});
        });
    },
    readKey() {
        return new Promise((resolve) => {
            waiting = {kind: "key", resolve};
            risposte.hidden = false;
            dialogo.focus({preventScroll: true});
        });
    },
    file: showFile,
    ended() {
        ricomincia.hidden = false;
        ricomincia.focus({preventScroll: true});
    },
};

// A seed as --seed takes it: a whole decimal integer from -32768 to 32767, with an optional
// sign. Anything else in the address is told, and the clock seeds the anagrams instead.
function seedOf(text) {
    if (!/^[+-]?[0-9]+$/.test(text)) return null;
    const seed = Number(text);
    return seed >= -32768 && seed <= 32767 ? String(seed) : null;
}

// ?seed=N seeds the anagrams as --seed N does; every glyph goes to the page.
function start() {
    for (const url of urls) URL.revokeObjectURL(url);
    urls = [];
    newest = null;
    notIdle(idle);
    waiting = null;
    dialogo.replaceChildren();
    block = null;
    errore.replaceChildren();
    errore.hidden = true;
    for (const shown of [grande, forma, storia]) shown.hidden = true;
    grande.replaceChildren();
    forma.replaceChildren();
    sigilli.replaceChildren();
    ricomincia.hidden = true;
    risposte.hidden = true;
    frase.value = "";
    riga.hidden = false;
    const args = ["--svg=pagina"];
    if (accenti.checked) args.push("--accenti");
    const asked = new URLSearchParams(location.search).get("seed");
    if (asked !== null) {
        const seed = seedOf(asked);
        if (seed !== null) {
            args.push("--seed", seed);
        } else {
            errore.textContent = "Il seme nell'indirizzo (?seed=) deve essere un numero intero " +
                                 "da -32768 a 32767: questi anagrammi vengono dall'orologio.";
            errore.hidden = false;
        }
    }
    createSigillo({arguments: args, page, print: () => {}, printErr: () => {}});
}

ricomincia.addEventListener("click", start);
start();
