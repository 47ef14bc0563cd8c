#!/usr/bin/env bash
# The Windows build at a real console, which the pipe tests cannot reach: there the answers are
# read as single key presses with ReadConsoleInputA and the phrase with the console's own line
# input. A console needs a terminal: sigillo.exe runs under wine with its standard streams on a
# tmux pane, of a fixed size, where tmux types the keys (send-keys) and reads the screen back
# (capture-pane). It checks that
#  - an answer is one key, taken without Enter and echoed, in either case (an upper-case letter
#    comes after a Shift key event, which must be passed over);
#  - an extended key (arrow, function key) answers no and echoes nothing;
#  - Ctrl-C at a question ends the program by the console's default handling, so the program
#    writes nothing more, not even its closing line end. (Under wine, Ctrl-C arrives as the
#    terminal's SIGINT, which wine turns into the console's Ctrl-C event whatever the console's
#    input mode; the status wine then gives is shown, not checked);
#  - the phrase line edits: arrows move within it and Backspace deletes, and none of their bytes
#    reach the phrase;
#  - after a series that the clock seeded, the last line, on standard error, names its seed twice
#    over, shown as "<seed>".
#
# Usage: windows_console_test.sh SIGILLO_EXE [WINE [TMUX]]
#
#  - --draw draws in the console's output code page: braille at 65001 (UTF-8), half blocks at
#    437 and 850, and otherwise one line that the picture cannot be shown; and fits the picture
#    to the console's window.
#
# Each case runs in a pane of its own, on a tmux server of the test's own (tests/tmux.sh). The
# test waits for texts to appear on the screen, with a generous deadline for wine's start.
set -euo pipefail

program=${1:?usage: windows_console_test.sh SIGILLO_EXE [WINE [TMUX]]}
wine=${2:-wine}
tmux_program=${3:-tmux}
deadline=60  # seconds for each wait

# shellcheck source=tests/tmux.sh
source "$(dirname "$0")/tmux.sh"

# The questions as whole lines of the screen, which capture-pane shows without their final space.
phrase='Frase del sigillo ? :'
anagrams='Vuoi vedere degli anagrammi (S/N) ? :'
more='Ancora (s/n) ? :'

# opening PHRASE FORM: the screen up to the anagram question, with the phrase as typed.
opening() {
    printf '\n%s %s\n\nForma semplificata : %s\n\n%s' "$phrase" "$1" "$2" "$anagrams"
}

failures=0

# run_case NAME STATUS [QUESTION KEYS]..., with the expected screen on standard input
# Starts the program, and at each question, once it is a whole line of the screen, types its keys
# (tmux key names, separated by spaces). The screen, with the shell's "[exit]" and with each
# anagram's letters as "<anagram>", must be the expected one, and the program's status must be
# STATUS (any: not checked, only shown).
run_case() {
    local name=$1 status=$2 expected pane shown keys
    shift 2
    expected=$(cat)
    # shellcheck disable=SC2016 # the pane's shell expands them
    pane=$(start_pane 100 40 env WINEDEBUG=-all "$wine" "$program")
    while (($#)) && await "$pane" -xF -- "$1"; do
        read -ra keys <<<"$2"
        tm send-keys -t "$pane" "${keys[@]}"
        shift 2
    done
    await "$pane" -E -- "$ended"
    shown=$(screen "$pane" | sed -E -e 's/^ {8}[A-Z]+$/        <anagram>/' \
        -e 's/^(sigillo: seme )(-?[0-9]+)(; "sigillo --seed )\2"/\1<seed>\3<seed>"/')
    tm kill-pane -t "$pane"
    [[ $shown =~ \[exit\ ([0-9]+)\]$ ]]
    local got=${BASH_REMATCH[1]}
    shown="${shown%"[exit $got]"}[exit]"
    if [[ $shown == "$expected" && ($status == any || $got == "$status") ]]; then
        echo "ok: $name (status $got)"
    else
        echo "FAIL: $name: status $got, expected $status; the screen, expected and shown:"
        diff -u --label expected --label shown <(printf '%s\n' "$expected") \
            <(printf '%s\n' "$shown") || true
        failures=$((failures + 1))
    fi
}

ciao='ciao Space mondo Enter'

for yes in s S; do
    run_case "$yes alone answers yes" 0 "$phrase" "$ciao" "$anagrams" "$yes" "$more" n <<END
$(opening 'ciao mondo' DNMOAIC) $yes

Possibilita' 1

        <anagram>

$more n
sigillo: seme <seed>; "sigillo --seed <seed>" mostra di nuovo questa serie
[exit]
END
done

for key in Up Left F1; do
    run_case "$key answers no and shows nothing" 0 "$phrase" "$ciao" "$anagrams" "$key" <<END
$(opening 'ciao mondo' DNMOAIC)
[exit]
END
done

run_case 'Ctrl-C at the phrase ends the program' any "$phrase" C-c <<END

$phrase [exit]
END

run_case 'Ctrl-C at the anagram question ends the program' any \
    "$phrase" "$ciao" "$anagrams" C-c <<END
$(opening 'ciao mondo' DNMOAIC) [exit]
END

for edit in 'luna Left Enter' 'lunx BSpace a Enter' 'lna Left Left u Enter'; do
    run_case "the phrase line edits: $edit" 0 "$phrase" "$edit" "$anagrams" n <<END
$(opening luna ANUL) n
[exit]
END
done

# draw_case CODE_PAGE COLUMNS ROWS WHAT PICTURE_ROWS: the first anagram of ciao mondo drawn at a
# console of that code page and window, where the screen shows WHAT (a grep pattern, read as
# bytes) in PICTURE_ROWS rows under the letters.
draw_case() {
    local code_page=$1 columns=$2 rows=$3 what=$4 expected=$5 pane
    local name="--draw at code page $code_page in $columns x $rows"
    pane=$(start_pane "$columns" "$rows" env WINEDEBUG=-all "$wine" cmd /c \
        "chcp $code_page >nul & $windows_program --draw --seed 1 ciao mondo")
    await "$pane" -F -- "$anagrams"
    tm send-keys -t "$pane" s
    await "$pane" -F -- "$more"
    local -a lines
    mapfile -t lines < <(screen "$pane")
    local i letters=-1 question=-1
    for i in "${!lines[@]}"; do
        [[ ${lines[i]} == "        "[A-Z]* && ${lines[i - 2]} == "Possibilita' 1" ]] && letters=$i
        [[ ${lines[i]} == "$more"* ]] && ((letters >= 0)) && question=$i
    done
    local picture=$((question - letters - 3))
    if ((letters >= 0 && question >= 0 && picture == expected)) &&
        printf '%s\n' "${lines[@]:letters + 1:picture}" | LC_ALL=C grep -q -- "$what"; then
        echo "ok: $name"
    else
        echo "FAIL: $name: not $expected rows of $what under the letters; the screen:"
        screen "$pane"
        failures=$((failures + 1))
    fi
    tm kill-pane -t "$pane"
}

# The program as cmd names it, on the drive that wine maps to the root.
windows_program=$(realpath "$program")
windows_program="Z:${windows_program//\//\\}"
braille=$'\xe2[\xa0-\xa3]'
half_blocks=$'\xe2\x96[\x80\x84\x88]'
draw_case 65001 100 40 "$braille" 33
draw_case 65001 80 24 "$braille" 17
draw_case 437 80 24 "$half_blocks" 17
draw_case 850 40 30 "$half_blocks" 15
draw_case 1252 80 24 "La console non può mostrare il disegno" 1

((failures == 0))
