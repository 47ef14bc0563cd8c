# shellcheck shell=bash
# Shared by the tests that drive a program at a real terminal: a tmux server of the test's own,
# whose socket is in a directory of its own, with no status line, so that a pane is as large as
# its window. The server is killed and the directory removed on every way out, so a user's tmux
# is never touched. Sourced, with tmux_program set to the tmux to run and deadline to the
# seconds that each wait may take.
: "${tmux_program:?}" "${deadline:?}"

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

# The first session only holds the server open.
tm new-session -d -s test -x 100 -y 40 cat
tm set-option -g status off

screen() { tm capture-pane -p -t "$1"; }

# What the pane's shell writes after the program, where the program left the cursor.
ended='\[exit [0-9]+\]$'

# start_pane COLUMNS ROWS PROGRAM [ARGUMENT]...: a session of its own, of that size, in which
# PROGRAM runs as a foreground job of a shell with job control, as from an interactive shell, so
# that the terminal's SIGINT reaches only its processes; the shell then writes "[exit N]" where
# the program left the cursor and stays, keeping the pane to be read. Prints the pane's id.
start_pane() {
    local columns=$1 rows=$2
    shift 2
    # shellcheck disable=SC2016 # the pane's shell expands them
    tm new-session -d -P -F '#{pane_id}' -x "$columns" -y "$rows" "$BASH" --norc --noprofile -c \
        'set -m; "$@"; printf "[exit %d]" "$?"; exec sleep infinity' sigillo "$@"
}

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
