// The page around the program: it gives the module (sigillo.js, the same C++ dialogue as the
// console program) its text out, its phrase and keys in, and shows each glyph it is given.
// Nothing here knows the dialogue: the program says what to show and when it waits.
import createSigillo from "./sigillo.js";

const $ = (id) => document.getElementById(id);
const dialogo = $("dialogo"), riga = $("riga"), frase = $("frase");
const risposte = $("risposte"), ricomincia = $("ricomincia");
const forma = $("forma"), sigilli = $("sigilli"), errore = $("errore");

// Keys that are only held with another, which a terminal never sends alone.
const modifiers = new Set(["Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "NumLock",
                           "ScrollLock", "Fn", "OS", "Dead", "Compose", "Process", "Unidentified"]);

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
    if (event.ctrlKey || event.altKey || event.metaKey) return "";
    return [...event.key].length === 1 ? event.key : "";
}

document.addEventListener("keydown", (event) => {
    if (!waiting || waiting.kind !== "key" || modifiers.has(event.key)) return;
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

function svgElement(text) {
    return new DOMParser().parseFromString(text, "image/svg+xml").documentElement;
}

// Each file the program writes is a glyph: the form's beside the dialogue, each anagram's in
// #sigilli, with a link that downloads the file itself.
function showFile(name, text) {
    const figure = document.createElement("figure");
    figure.append(document.importNode(svgElement(text), true));
    const caption = document.createElement("figcaption");
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([text], {type: "image/svg+xml"}));
    link.download = name;
    link.textContent = name;
    caption.append(link);
    figure.append(caption);
    if (name.startsWith("sigillo-forma")) {
        forma.replaceChildren(...figure.childNodes);
        forma.hidden = false;
    } else {
        sigilli.append(figure);
    }
}

const page = {
    write(text) { dialogo.textContent += text; },
    complain(text) {
        errore.textContent += text;
        errore.hidden = false;
    },
    readLine() {
        return new Promise((resolve) => {
            waiting = {kind: "line", resolve};
            frase.value = "";
            riga.hidden = false;
            frase.focus();
        });
    },
    readKey() {
        return new Promise((resolve) => {
            waiting = {kind: "key", resolve};
            risposte.hidden = false;
            $("si").focus();
        });
    },
    file: showFile,
    ended() {
        ricomincia.hidden = false;
        ricomincia.focus();
    },
};

// ?seed=N seeds the anagrams as --seed N does; every glyph goes to the page.
function start() {
    dialogo.textContent = "";
    errore.textContent = "";
    errore.hidden = true;
    forma.hidden = true;
    forma.replaceChildren();
    sigilli.replaceChildren();
    ricomincia.hidden = true;
    const args = ["--svg=pagina"];
    const seed = new URLSearchParams(location.search).get("seed");
    if (seed !== null) args.push("--seed", seed);
    createSigillo({arguments: args, page, print: () => {}, printErr: () => {}});
}

ricomincia.addEventListener("click", start);
start();
