#!/usr/bin/env bash
# Every SVG the program writes, and every golden one, is well-formed XML and renders with
# librsvg: a file a person keeps must open in the tools they have, not only match our bytes.
#
# Usage: svg_render_test.sh SIGILLO GOLDEN_DIR
set -euo pipefail

program=${1:?usage: svg_render_test.sh SIGILLO GOLDEN_DIR}
golden=${2:?usage: svg_render_test.sh SIGILLO GOLDEN_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/svg"

# A series of the longest form, a form of one letter and the empty form.
for phrase in 'ciao mondo' 'the quick brown fox jumps over the lazy dog 0123456789' a '!?'; do
    printf 'sssn' | "$program" --seed 1 --svg "$work/svg" -- "$phrase" >/dev/null
done

written=("$work"/svg/sigillo-forma*.svg)
[ ${#written[@]} -eq 4 ] || { echo "svg_render_test: the forms' files: ${written[*]}" >&2; exit 1; }

# Every method, with the guide.
mkdir "$work/methods"
for method in ruota cerchio saturno giove marte sole venere mercurio luna; do
    printf 'sssn' | "$program" --seed 1 --svg "$work/methods" -g -m "$method" ciao mondo >/dev/null
done

for svg in "$work"/svg/*.svg "$work"/methods/*.svg "$golden"/*.svg; do
    xmllint --noout "$svg"
    rsvg-convert --format=png --output="$work/picture.png" "$svg"
    [ "$(head -c 4 "$work/picture.png" | tail -c 3)" = PNG ] ||
        { echo "svg_render_test: $svg gave no picture" >&2; exit 1; }
done
echo "svg_render_test: every file parses and renders"
