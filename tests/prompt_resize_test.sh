#!/usr/bin/env bash
# The phrase at a real terminal that is narrowed and widened while it is typed: the program runs
# in tmux panes of several heights, which go from 80 to 12 to 19 columns, where a narrowing
# pushes the first rows into tmux's history, out of the cursor's reach. After each resize, and
# after typing at the new width, the history and the screen together hold the prompt and the
# phrase once, with no piece of an older drawing; after Enter the whole phrase stays there, and
# its form is the phrase's.
#
# Usage: prompt_resize_test.sh SIGILLO [TMUX]
set -euo pipefail

program=${1:?usage: prompt_resize_test.sh SIGILLO [TMUX]}
tmux_program=${2:-tmux}
deadline=10  # seconds for each wait
export LC_ALL=C.UTF-8
# shellcheck source=tests/tmux.sh
source "$(dirname "$0")/tmux.sh"

failures=0

# Everything the pane holds, its history too, with the rows that wrapped joined, and no blanks.
everything() { tm capture-pane -p -J -S - -t "$1" | tr -d ' \n'; }

# expect NAME PANE TEXT: waits until everything the pane holds is TEXT (blanks aside), or its
# start is where TEXT ends in "...". Where the cursor's own row went into the history, the
# history keeps the prompt and the phrase as they were, and the drawing follows them whole.
expect() {
    local name=$1 pane=$2 text=${3// /} end=$((SECONDS + deadline)) held
    ((lost)) && text=${stale// /}$text
    until held=$(everything "$pane") &&
        if [[ $text == *... ]]; then
            [[ $held == "${text%...}"* ]]
        else
            [[ $held == "$text" ]]
        fi
    do
        if ((SECONDS >= end)); then
            echo "FAIL: $name: expected ${text}"
            echo "  the pane holds $held"
            tm capture-pane -p -S - -t "$pane"
            failures=$((failures + 1))
            return 1
        fi
        sleep 0.1
    done
}

prompt="Frase del sigillo ? : "
long="ciao mondo ciao mondo ciao mondo ciao mondo ciao mondo ciao mondo ciao mondo ciao mondo"

# run NAME ROWS PHRASE KEY [LOST]: PHRASE typed in a pane 80 columns wide and ROWS high, then KEY
# (a tmux key, or none), then the resizes, then "xyz". LOST where the narrowing pushes the
# cursor's own row into the history, as tmux does where many empty rows follow the drawing: it
# then puts the cursor at the top left, and the prompt and the line are drawn whole from there,
# below what the history keeps of them.
run() {
    local name=$1 rows=$2 phrase=$3 key=$4 lost=${5:-0} pane typed
    # Read by expect.
    # shellcheck disable=SC2034
    pane=$(start_pane 80 "$rows" "$program")
    await "$pane" -F "Frase del sigillo"
    tm send-keys -t "$pane" -l "$phrase"
    [[ -z $key ]] || tm send-keys -t "$pane" "$key"
    lost=0 expect "$name at 80" "$pane" "$prompt$phrase" || return 0
    local stale=$prompt$phrase
    # Once lost, where tmux puts the cursor on a widening is no longer where its cell went.
    local -a widths=(12 19)
    ((lost)) && widths=(12)
    for columns in "${widths[@]}"; do
        tm resize-window -t "$pane" -x "$columns" -y "$rows"
        expect "$name at $columns" "$pane" "$prompt$phrase" || return 0
    done
    tm send-keys -t "$pane" -l "xyz"
    if [[ $key == C-a ]]; then typed="xyz$phrase"; else typed="$phrase""xyz"; fi
    expect "$name, typed at $columns" "$pane" "$prompt$typed" || return 0
    tm send-keys -t "$pane" Enter n
    expect "$name, after Enter" "$pane" "$prompt${typed}Formasemplificata:..." || return 0
    tm kill-session -t "$pane" 2>/dev/null || true
}

run "a short phrase" 10 "ciao mondo" ""
run "a short phrase, low" 3 "ciao mondo" ""
run "a long phrase" 6 "$long" ""
run "a long phrase, high" 40 "$long" ""
run "a long phrase, high, the cursor at its start" 40 "$long" C-a 1

if ((failures > 0)); then
    echo "$failures failed"
    exit 1
fi
echo "all passed"
