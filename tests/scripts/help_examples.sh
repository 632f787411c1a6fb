#!/usr/bin/env bash
# help_examples.sh PROGRAM: every number `--help` gives as an example is
# one the program takes as valid (a cover of it is made, status 0).
set -uo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
numbers=$("$program" --help | sed -n '/^Números:/,/^Un número/p' | grep -oE '(ISSN )?[0-9M][0-9X-]{6,}[0-9X]')
check "--help gives example numbers" '[[ $(wc -l <<<"$numbers") -ge 8 ]]'
while IFS= read -r number; do
    check "$number is valid" '(cd "$work" && "$program" --cover --output c.pdf "$number" >/dev/null 2>&1)'
done <<<"$numbers"
echo "$passed passed, $failed failed"
((failed == 0))
