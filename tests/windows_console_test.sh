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
#    reach the phrase.
#
# Usage: windows_console_test.sh SIGILLO_EXE [WINE [TMUX]]
#
# Each case runs in a pane of its own, on a tmux server of the test's own whose socket is in a
# directory of its own; the server is killed and the directory removed on every way out, so a
# user's tmux is never touched. The test waits for texts to appear on the screen, with a
# generous deadline for wine's start.
set -euo pipefail

program=${1:?usage: windows_console_test.sh SIGILLO_EXE [WINE [TMUX]]}
wine=${2:-wine}
tmux_program=${3:-tmux}
deadline=60  # seconds for each wait

socket_dir=$(mktemp -d)
tm() { "$tmux_program" -S "$socket_dir/tmux" -f /dev/null "$@"; }

# Ends what runs in the panes, then the server. A wine that hangs outlives its terminal's hangup,
# so the job in the foreground of each pane is killed first.
cleanup() {
    local pid stat tpgid
    for pid in $(tm list-panes -a -F '#{pane_pid}' 2>/dev/null); do
        stat=$(<"/proc/$pid/stat") || continue
        read -r _ _ _ _ _ tpgid _ <<<"${stat##*) }"  # the terminal's foreground process group
        if ((tpgid > 0 && tpgid != pid)); then kill -KILL -- "-$tpgid" 2>/dev/null || true; fi
    done
    tm kill-server 2>/dev/null || true
    rm -rf "$socket_dir"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The session's first window only holds it open; each case has a window of the same size.
tm new-session -d -s test -x 100 -y 40 cat

screen() { tm capture-pane -p -t "$1"; }

# What the pane's shell writes after the program, where the program left the cursor.
ended='\[exit [0-9]+\]$'

# await PANE GREP-OPTIONS TEXT: waits until a line of the pane's screen matches, as grep sees it;
# fails if the program ends first.
await() {
    local pane=$1 end=$((SECONDS + deadline)) shown
    shift
    until shown=$(screen "$pane") && grep -q "$@" <<<"$shown"; do
        if grep -qE -- "$ended" <<<"$shown"; then return 1; fi
        if ((SECONDS >= end)); then
            echo "timed out waiting for a line to match grep $*; the screen:" >&2
            printf '%s\n' "$shown" >&2
            exit 1
        fi
        sleep 0.1
    done
}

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
# (tmux key names, separated by spaces). The program runs as a foreground job of a shell with job
# control, as from an interactive shell, so that the terminal's SIGINT reaches only wine's
# processes; the shell then writes "[exit N]" where the program left the cursor and stays, keeping
# the pane to be read. The screen, with that "[exit]" and with each anagram's letters as
# "<anagram>", must be the expected one, and N must be STATUS (any: not checked, only shown).
run_case() {
    local name=$1 status=$2 expected pane shown keys
    shift 2
    expected=$(cat)
    # shellcheck disable=SC2016 # the pane's shell expands them
    pane=$(tm new-window -d -P -F '#{pane_id}' "$BASH" --norc --noprofile -c \
        'set -m; WINEDEBUG=-all "$0" "$1"; printf "[exit %d]" "$?"; exec sleep infinity' \
        "$wine" "$program")
    while (($#)) && await "$pane" -xF -- "$1"; do
        read -ra keys <<<"$2"
        tm send-keys -t "$pane" "${keys[@]}"
        shift 2
    done
    await "$pane" -E -- "$ended"
    shown=$(screen "$pane" | sed -E 's/^ {8}[A-Z]+$/        <anagram>/')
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

((failures == 0))
