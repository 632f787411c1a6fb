#!/usr/bin/env bash
# man_pages.sh PROGRAM SOURCE_DIR: the manual pages (docs/man/, English and
# Spanish) name every option `--help` names and no other, and give the
# same exit statuses.
set -uo pipefail
program=$1
cd "$2"
source tests/scripts/checks.sh
options() { grep -oP '(?<![\w-])--[a-z][a-z-]*(?=[\s=\[\],;.)*]|$)' | sort -u; }
# A status as --help lists it ("  78  ...") or as a page's term ("**78**").
statuses() { grep -oE '^(  [0-9]+(\+N)? |\*\*[0-9]+(\+n)?\*\*$)' | tr -d ' *' | tr N n | sort -u; }
help=$("$program" --help)
help_options=$(options <<<"$help")
help_statuses=$(sed -n '/^Estado de salida:/,$p' <<<"$help" | statuses)
for page in docs/man/labelgen.1.md docs/man/labelgen.es.1.md; do
    text=$(pandoc -t plain "$page")
    page_options=$(options <<<"$text")
    page_statuses=$(pandoc -t markdown "$page" | sed -n '/^# \(EXIT STATUS\|ESTADO DE SALIDA\)/,/^# /p' | statuses)
    check "$page names the options --help names" \
        '[[ $page_options == "$help_options" ]] || diff <(echo "$help_options") <(echo "$page_options")'
    check "$page gives the exit statuses --help gives" \
        '[[ $page_statuses == "$help_statuses" ]] || diff <(echo "$help_statuses") <(echo "$page_statuses")'
done
echo "$passed passed, $failed failed"
((failed == 0))
