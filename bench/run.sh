#!/usr/bin/env bash
# Whole-process benchmark: sigillo against the floors in bench/, side by side in one run, on
# three targets: the piped series, start-up, and peak memory. Standard tools only: bash, GNU time,
# coreutils, and taskset and setarch where util-linux has them. Every figure is the median of
# RUNS runs, taken in turn with the floor's.
#
#   bench/run.sh [build directory]    (default build-bench, configured with -DSIGILLO_BENCH=ON)
#
# Before timing anything it checks that each floor writes exactly what sigillo writes for the
# same seed (SEED, 4242 unless set). RUNS sets the number of runs, CPU the CPU.
set -euo pipefail

# The whole run on one CPU, CPU or else the last one this process may use, so that the
# scheduler moving a program from CPU to CPU does not blur the comparison.
if [[ -z ${SIGILLO_BENCH_PINNED-} ]] && command -v taskset > /dev/null; then
    allowed=$(taskset -cp $$ | sed 's/.*: //')
    export SIGILLO_BENCH_PINNED=${CPU:-${allowed##*[,-]}}
    exec taskset -c "$SIGILLO_BENCH_PINNED" "$0" "$@"
fi

build=${1:-build-bench}
runs=${RUNS:-11}
sigillo=$build/sigillo
series_floor=$build/bench/series_floor
ranks_floor=$build/bench/ranks_floor
startup_floor=$build/bench/startup_floor
chain_floor=$build/bench/chain_floor
gnu_time=/usr/bin/time

for program in "$sigillo" "$series_floor" "$ranks_floor" "$startup_floor" "$chain_floor"; do
    [[ -x $program ]] || { echo "run.sh: $program is missing; build with -DSIGILLO_BENCH=ON" >&2; exit 2; }
done
"$gnu_time" --version 2>&1 | grep -q GNU || { echo "run.sh: needs GNU time (Debian: time)" >&2; exit 2; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The phrase, then `count` answers s and a last n: `count` anagrams of 36 letters.
series_input() {
    { printf 'the quick brown fox jumps over the lazy dog 0123456789\n'
      head -c "$1" /dev/zero | tr '\0' s
      printf n; } > "$2"
}
series_input 1000000 "$tmp/series"
series_input 10000 "$tmp/series_10k"
printf 'abc\nn' > "$tmp/short"

# Every program is given the same seed, so each floor must write exactly what sigillo writes.
seed=${SEED:-4242}
same_output() {
    local input=$1 floor=$2
    [[ $("$sigillo" --seed "$seed" < "$input" | md5sum) == $("$floor" "$seed" < "$input" | md5sum) ]] ||
        { echo "run.sh: $floor writes other bytes than sigillo for $(basename "$input")" >&2; exit 1; }
}
same_output "$tmp/series" "$series_floor"
same_output "$tmp/series" "$ranks_floor"
same_output "$tmp/short" "$startup_floor"

# The time in microseconds, without starting a process.
now() { now=${EPOCHREALTIME/[.,]/}; }

# Microseconds taken by one run of the series.
series_once() {
    now; local start=$now
    "$@" < "$tmp/series" > /dev/null
    now; echo $((now - start))
}
# Microseconds taken by the generator's steps alone for the series' 1,000,000 anagrams.
chain_once() {
    now; local start=$now
    "$chain_floor" "$seed" 1000000 > /dev/null
    now; echo $((now - start))
}
# Microseconds taken by 100 runs of the short dialogue, piped in as a script would.
startup_once() {
    local start i
    now; start=$now
    for ((i = 0; i < 100; ++i)); do printf 'abc\nn' | "$1" > /dev/null; done
    now; echo $((now - start))
}
# Peak resident memory in KiB of one run on `input`. Where the libraries land in memory moves it
# by some 150 KiB from run to run, so it is measured with their places fixed where setarch can.
fixed_layout=()
if setarch -R true 2> /dev/null; then fixed_layout=(setarch -R); fi
peak_once() {
    "${fixed_layout[@]}" "$gnu_time" -v "$1" < "$2" 2>&1 > /dev/null |
        awk -F': ' '/Maximum resident set size/ { print $2 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Fills the files $tmp/<name> with one figure per run; the two programs take turns.
for ((run = 0; run < runs; ++run)); do
    series_once "$sigillo" --seed "$seed" >> "$tmp/series_sigillo"
    series_once "$series_floor" "$seed" >> "$tmp/series_floor"
    series_once "$ranks_floor" "$seed" >> "$tmp/series_ranks"
    chain_once >> "$tmp/series_chain"
    startup_once "$sigillo" >> "$tmp/startup_sigillo"
    startup_once "$startup_floor" >> "$tmp/startup_floor"
    peak_once "$sigillo" "$tmp/series" >> "$tmp/peak_sigillo"
    peak_once "$sigillo" "$tmp/series_10k" >> "$tmp/peak_sigillo_10k"
    peak_once "$startup_floor" "$tmp/short" >> "$tmp/peak_floor"
done
declare -A m
for f in series_sigillo series_floor series_ranks series_chain startup_sigillo startup_floor peak_sigillo peak_sigillo_10k \
    peak_floor; do
    m[$f]=$(median < "$tmp/$f")
done

# name, sigillo's figure, the floor's, the unit they are shown in and how many they make of it,
# the limit of the ratio (none: shown for comparison only)
row() {
    NAME=$1 awk -v a="$2" -v b="$3" -v unit="$4" -v per="$5" -v limit="${6-}" 'BEGIN {
        r = a / b
        verdict = limit == "" ? "for comparison" : \
                  sprintf("%s %.2f", r <= limit ? "met, at most" : "MISSED, over", limit)
        printf "%-38s %10.4g %-3s %10.4g %-3s %6.3f  %s\n", ENVIRON["NAME"], a / per, unit,
               b / per, unit, r, verdict }'
}
echo "sigillo against its floors, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc --all) cores," \
    "run on CPU ${SIGILLO_BENCH_PINNED:-any}, medians of $runs runs"
printf '%-38s %14s %14s %6s\n' "" sigillo floor ratio
row "1. piped series, 1,000,000 anagrams" "${m[series_sigillo]}" "${m[series_floor]}" s 1e6 1.15
row "   the same, against vector ranks" "${m[series_sigillo]}" "${m[series_ranks]}" s 1e6
row "   the same, against the generator alone" "${m[series_sigillo]}" "${m[series_chain]}" s 1e6 2.0
row "2. start-up, 100 runs of abc\nn" "${m[startup_sigillo]}" "${m[startup_floor]}" s 1e6 1.25
row "3. peak memory, 1,000,000 anagrams" "${m[peak_sigillo]}" "${m[peak_floor]}" KiB 1 1.5
growth=$((m[peak_sigillo] - m[peak_sigillo_10k]))
echo "   growth from 10,000 to 1,000,000 anagrams: $growth KiB," \
    "$( ((growth <= 512)) && echo "met, at most 512" || echo "MISSED, over 512")"
