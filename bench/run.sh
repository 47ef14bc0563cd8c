#!/usr/bin/env bash
# Whole-process benchmark: sigillo against the floors in bench/, side by side, on three targets:
# the piped series, start-up, and peak memory. Standard tools only: bash, GNU time, coreutils,
# and taskset and setarch where util-linux has them.
#
#   bench/run.sh [build directory] [another build directory ...]
#
# The build directory (default build-bench) is configured with -DSIGILLO_BENCH=ON. The sigillo of
# each other directory is timed in the same rounds, its series against the same generator's chain,
# so that two builds are measured side by side.
#
# Every figure comes from pairs: in each of RUNS rounds (11 unless set, at least 11) sigillo runs
# and then its floor, right after each other, and each pair gives a ratio. The report gives the
# medians of each program's figures, the median of the pairs' ratios, and the best pair's ratio.
# Every round also runs the probe, a chain of adds that takes as many cycles whatever runs
# around it, so the report says at what speed the machine ran; and the report tells the rounds
# where the machine ran loads and stores slowly, which the probe does not see, by the vector
# ranks' floor against the chain.
#
# Before timing anything it checks that each floor writes exactly what sigillo writes for the
# same seed (SEED, 4242 unless set). CPU sets the CPU.
set -euo pipefail

# The whole run on one CPU, CPU or else the last one this process may use, so that the
# scheduler moving a program from CPU to CPU does not blur the comparison.
if [[ -z ${SIGILLO_BENCH_PINNED-} ]] && command -v taskset > /dev/null; then
    allowed=$(taskset -cp $$ | sed 's/.*: //')
    export SIGILLO_BENCH_PINNED=${CPU:-${allowed##*[,-]}}
    exec taskset -c "$SIGILLO_BENCH_PINNED" "$0" "$@"
fi

build=${1:-build-bench}
others=("${@:2}")
runs=${RUNS:-11}
((runs >= 11)) || { echo "run.sh: RUNS must be at least 11" >&2; exit 2; }
sigillo=$build/sigillo
series_floor=$build/bench/series_floor
ranks_floor=$build/bench/ranks_floor
startup_floor=$build/bench/startup_floor
chain_floor=$build/bench/chain_floor
probe=$build/bench/probe_floor
gnu_time=/usr/bin/time

for program in "$sigillo" "$series_floor" "$ranks_floor" "$startup_floor" "$chain_floor" "$probe"; do
    [[ -x $program ]] || { echo "run.sh: $program is missing; build with -DSIGILLO_BENCH=ON" >&2; exit 2; }
done
for other in "${others[@]}"; do
    [[ -x $other/sigillo ]] || { echo "run.sh: $other/sigillo is missing" >&2; exit 2; }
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

# Every program is given the same seed, so each floor, and each other build, must write exactly
# what sigillo writes.
seed=${SEED:-4242}
same_output() {
    local input=$1 floor=$2 expected
    expected=$("$sigillo" --seed "$seed" < "$input" | md5sum)
    if [[ $floor == */sigillo ]]; then
        [[ $("$floor" --seed "$seed" < "$input" | md5sum) == "$expected" ]]
    else
        [[ $("$floor" "$seed" < "$input" | md5sum) == "$expected" ]]
    fi || { echo "run.sh: $floor writes other bytes than sigillo for $(basename "$input")" >&2; exit 1; }
}
same_output "$tmp/series" "$series_floor"
same_output "$tmp/series" "$ranks_floor"
same_output "$tmp/short" "$startup_floor"
for other in "${others[@]}"; do same_output "$tmp/series" "$other/sigillo"; done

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
# Microseconds taken by the probe's chain of adds.
probe_once() {
    now; local start=$now
    "$probe" > /dev/null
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

# pair FILE A B: runs the commands A and then B, each printing its figure, and appends both, in
# that order, as one line to $tmp/FILE.
pair() { echo "$(eval "$2") $(eval "$3")" >> "$tmp/$1"; }

for ((run = 0; run < runs; ++run)); do
    probe_once >> "$tmp/probe"
    pair series_literal 'series_once "$sigillo" --seed "$seed"' 'series_once "$series_floor" "$seed"'
    pair series_ranks 'series_once "$sigillo" --seed "$seed"' 'series_once "$ranks_floor" "$seed"'
    pair series_chain 'series_once "$sigillo" --seed "$seed"' chain_once
    for i in "${!others[@]}"; do
        pair "other_$i" 'series_once "${others[i]}/sigillo" --seed "$seed"' chain_once
    done
    pair startup 'startup_once "$sigillo"' 'startup_once "$startup_floor"'
    pair peak 'peak_once "$sigillo" "$tmp/series"' 'peak_once "$startup_floor" "$tmp/short"'
    pair growth 'peak_once "$sigillo" "$tmp/series"' 'peak_once "$sigillo" "$tmp/series_10k"'
done

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# name, the file of pairs, the unit they are shown in and how many they make of it, the limit of
# the median ratio (none: shown for comparison only)
row() {
    local a b ratios mid best
    a=$(cut -d' ' -f1 < "$2" | median)
    b=$(cut -d' ' -f2 < "$2" | median)
    ratios=$(awk '{ print $1 / $2 }' "$2" | sort -g)
    mid=$(median <<< "$ratios")
    best=$(head -1 <<< "$ratios")
    awk -v a="$a" -v b="$b" -v unit="$3" -v per="$4" -v mid="$mid" -v best="$best" \
        -v limit="${5-}" -v name="$1" 'BEGIN {
        verdict = limit == "" ? "for comparison" : \
                  sprintf("%s %.2f", mid <= limit ? "met, at most" : "MISSED, over", limit)
        printf "%-40s %9.4g %-3s %9.4g %-3s %6.3f %6.3f  %s\n", name, a / per, unit, b / per, unit,
               mid, best, verdict }'
}

echo "sigillo against its floors, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc --all) cores," \
    "run on CPU ${SIGILLO_BENCH_PINNED:-any}, $runs rounds of pairs"
printf '%-40s %13s %13s %6s %6s\n' "" sigillo floor median best
row "1. piped series, 1,000,000 anagrams" "$tmp/series_literal" s 1e6
row "   the same, against vector ranks" "$tmp/series_ranks" s 1e6
# The limit against the generator is 1.35 where the draw has AVX2, 2.0 without.
row "   the same, against the generator alone" "$tmp/series_chain" s 1e6 "${SERIES_LIMIT:-1.35}"
for i in "${!others[@]}"; do
    row "   ${others[i]}, against the generator" "$tmp/other_$i" s 1e6
done
row "2. start-up, 100 runs of abc, n" "$tmp/startup" s 1e6 1.25
row "3. peak memory, 1,000,000 anagrams" "$tmp/peak" KiB 1 2.0
growth=$(awk '{ print $1 - $2 }' "$tmp/growth" | median)
echo "   growth from 10,000 to 1,000,000 anagrams: $growth KiB (median of the pairs)," \
    "$( ((growth <= 0)) && echo "met, none" || echo "MISSED, it grows")"

# The state that the chain and the probe do not see: in some rounds this kind of machine runs
# programs that load and store at much less than full speed, while chains of arithmetic run as
# ever. The vector ranks' floor is such a program, and it runs in every round, as the chain does.
# At full speed it takes 1.8 to 1.95 times the chain here, and the series' median against the
# chain is given again over the rounds where it took at most RANKS_AT_FULL_SPEED (2.0) times.
most=${RANKS_AT_FULL_SPEED:-2.0}
ranks_against_chain=$(paste -d' ' "$tmp/series_ranks" "$tmp/series_chain" | awk '{ print $2 / $4 }')
# at_full_speed FILE: the ratios of FILE's pairs in the rounds at full speed, one a line.
at_full_speed() {
    paste -d' ' <(echo "$ranks_against_chain") "$1" | awk -v most="$most" '$1 <= most { print $2 / $3 }'
}
full=$(at_full_speed "$tmp/series_chain" | grep -c . || true)
echo "state: the vector ranks took $(sort -g <<< "$ranks_against_chain" | sed -n '1p;$p' |
    awk '{ printf "%.2f", $1 } NR == 1 { printf " to " }') times the chain; $full of $runs rounds" \
    "ran at full speed, at most $most times$( ((full > 0)) || echo ": read the best pairs")"
if ((full > 0)); then
    awk -v mid="$(at_full_speed "$tmp/series_chain" | median)" -v limit="${SERIES_LIMIT:-1.35}" \
        'BEGIN { printf "   the series against the generator in those rounds: median %.3f, %s %.2f\n",
                 mid, mid <= limit ? "met, at most" : "MISSED, over", limit }'
    for i in "${!others[@]}"; do
        printf '   %s in those rounds: median %.3f\n' "${others[i]}" \
            "$(at_full_speed "$tmp/other_$i" | median)"
    done
fi

# The probe's adds take a cycle each, so its time gives the clock that each round ran at.
awk -v runs="$runs" '{ t[NR] = $1; if (NR == 1 || $1 < fast) fast = $1 } END {
    for (i = 1; i <= NR; ++i) { if (t[i] > slow) slow = t[i]; halved += t[i] > 1.3 * fast }
    printf "probe: 100,000,000 dependent adds in %.1f to %.1f ms, %.2f GHz at best: ", fast / 1e3,
           slow / 1e3, 1e8 / fast / 1e3
    if (halved == 0) print "the clock ran at full speed in every round"
    else printf "%d of %d rounds ran slower by a third or more; read the best pairs\n", halved, runs
}' "$tmp/probe"
