#!/usr/bin/env bash
# --draw at a real terminal of several sizes: the program runs in tmux panes, where tmux types
# the answers (send-keys) and reads the screen back (capture-pane). At each size it checks that
#  - the picture takes as many rows as the screen allows, with no other cap, and twice as many
#    columns, each row indented by the letters' tab;
#  - the anagram's number, its letters, the picture and the next question stand on one screen;
#  - no line of the screen wrapped;
#  - a screen too small for a picture gets the one line that says so, in its place;
#  - the size is the one at the moment of drawing: a pane resized between two anagrams draws the
#    second at its new size.
#
# Usage: terminal_picture_test.sh SIGILLO [TMUX]
set -euo pipefail

program=${1:?usage: terminal_picture_test.sh SIGILLO [TMUX]}
tmux_program=${2:-tmux}
deadline=10  # seconds for each wait
# The braille is read back, and its rows measured, as characters.
export LC_ALL=C.UTF-8
# shellcheck source=tests/tmux.sh
source "$(dirname "$0")/tmux.sh"

too_small="        Il terminale è troppo piccolo per il disegno"
failures=0
fail() {
    echo "FAIL: $1; the screen:"
    screen "$2"
    failures=$((failures + 1))
}

# check_anagram NAME PANE COLUMNS ROWS NUMBER PICTURE_ROWS: the screen once the anagram NUMBER is
# shown and its question asked, at a pane of COLUMNS x ROWS; PICTURE_ROWS 0 for the line that
# the screen is too small.
check_anagram() {
    local name=$1 pane=$2 columns=$3 rows=$4 number=$5 expected=$6
    local -a lines
    mapfile -t lines < <(screen "$pane")
    local i header=-1 letters=-1 question=-1
    for i in "${!lines[@]}"; do
        case ${lines[i]} in
            "Possibilita' $number") header=$i ;;
            "        "[A-Z]*) ((header < 0 || letters >= 0)) || letters=$i ;;
            "Ancora (s/n) ? :"*) ((letters < 0)) || question=$i ;;
        esac
    done
    if ((header < 1 || letters != header + 2 || question < 0)); then
        fail "$name: the blank line, the number, its letters and the question are not on one screen" "$pane"
        return
    fi
    if ((expected == 0)); then
        # The line is as long as it is, and may wrap on a narrow screen: it is read joined.
        if ! tm capture-pane -p -J -t "$pane" | grep -qxF -- "$too_small" ||
            screen "$pane" | LC_ALL=C grep -q $'\xe2[\xa0-\xa3]'; then
            fail "$name: no line saying the screen is too small, or a picture" "$pane"
        else
            echo "ok: $name"
        fi
        return
    fi
    local picture=$((question - letters - 3))
    if ((picture != expected)) || [[ -n ${lines[question - 1]} || -n ${lines[question - 2]} ]]; then
        fail "$name: the picture takes $picture rows, not $expected" "$pane"
        return
    fi
    local widest=0 row
    for ((i = letters + 1; i <= letters + picture; ++i)); do
        row=${lines[i]}
        if [[ -n $row && $row != "        "* ]]; then
            fail "$name: a row of the picture is not under the letters" "$pane"
            return
        fi
        ((${#row} - 8 <= widest)) || widest=$((${#row} - 8))
    done
    if ((widest > 2 * expected || widest < expected)); then
        fail "$name: the picture is $widest columns wide for $expected rows" "$pane"
        return
    fi
    # A wrapped line is one line when tmux joins them. The dialogue's own lines may wrap on a
    # narrow screen; from the number to the question, none does.
    local shown joined
    shown=$(printf '%s\n' "${lines[@]:header:question - header}")
    joined=$(tm capture-pane -p -J -t "$pane" | sed 's/ *$//' |
        sed -n "/^Possibilita' $number\$/,/^Ancora/p" | sed '$d')
    if [[ $joined != "$shown" ]]; then
        fail "$name: a line wrapped" "$pane"
        return
    fi
    echo "ok: $name"
}

# The first anagram at each size: its number of rows, or 0 for the line.
for size in '120 40 33' '200 60 53' '80 24 17' '40 30 15' '80 11 4' '17 40 4' '20 10 0' '80 10 0' '16 40 0'; do
    read -r columns rows expected <<<"$size"
    pane=$(start_pane "$columns" "$rows" "$program" --draw --seed 1 ciao mondo)
    await "$pane" -E '\? :$'
    tm send-keys -t "$pane" s
    await "$pane" -F "Ancora (s/n) ? :"
    check_anagram "${columns} x $rows" "$pane" "$columns" "$rows" 1 "$expected"
    tm kill-pane -t "$pane"
done

# Resized between two anagrams.
pane=$(start_pane 80 24 "$program" --draw --seed 1 ciao mondo)
await "$pane" -E '\? :$'
tm send-keys -t "$pane" s
await "$pane" -F "Ancora (s/n) ? :"
check_anagram "80 x 24 before the resize" "$pane" 80 24 1 17
tm resize-window -t "$pane" -x 40 -y 30
tm send-keys -t "$pane" s
await "$pane" -xF "Possibilita' 2"
await "$pane" -F "Ancora (s/n) ? :"
check_anagram "40 x 30 after the resize" "$pane" 40 30 2 15
tm kill-pane -t "$pane"

((failures == 0))
