#!/usr/bin/env bash
# The bash completion that the build writes: it is registered for sigillo, offers every option
# that `sigillo --help` lists, only folders after --svg, the methods' names after --method and
# nothing for a seed, however much of their names is typed.
# Usage: completion_test.sh COMPLETION_FILE SIGILLO
set -euo pipefail
completion=$1
sigillo=$2
fail() {
    echo "completion_test: $*" >&2
    exit 1
}

# shellcheck source=/dev/null
source "$completion"
[[ $(complete -p sigillo) == "complete -F _sigillo sigillo" ]] || fail "not registered: $(complete -p sigillo)"

# What the completion offers for the words of a command line whose last word is being typed.
offered() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _sigillo
    [[ ${#COMPREPLY[@]} -eq 0 ]] || printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}

# Every option of the help, and nothing else.
listed=$("$sigillo" --help | grep -oE '(^|[ ,])--?[A-Za-z]+' | tr -d ' ,' | sort -u | tr '\n' ' ')
[[ $(offered sigillo -) == "$listed" ]] || fail "offers '$(offered sigillo -)', the help lists '$listed'"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
mkdir uscita ultimi
touch un-file
check() {
    local expected=$1
    shift
    [[ $(offered "$@") == "$expected" ]] || fail "for '$*': '$(offered "$@")', not '$expected'"
}
check "--seed --svg " sigillo --s
check "--accenti " sigillo ciao --a
check "ultimi uscita " sigillo --svg u
check "ultimi uscita " sigillo --sv u
check "ultimi uscita " sigillo --svg = u
check "uscita " sigillo --draw --svg us
check "" sigillo --seed 1
# A seed may be negative: after its option, a dash begins no option.
check "" sigillo -s -
check "" sigillo --se -
check "" sigillo --see = -
# Neither --seed nor --svg: an option's value is not asked for.
check "--accenti --draw --from --guide --help --method --seed --svg --version " sigillo --s --
check "marte mercurio " sigillo --method m
check "saturno sole " sigillo -m s
check "luna " sigillo --method = l
check "cerchio " sigillo --me c
check "cerchio giove luna marte mercurio ruota saturno sole venere " sigillo --method ""
check "--method " sigillo --m
check "" sigillo -- --s
check "" sigillo ciao
echo "completion_test: passed"
