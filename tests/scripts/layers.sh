#!/usr/bin/env bash
# layers.sh SOURCE_DIR: every include of the label library runs down its
# layers, never up or across to the program's rooms: text < number < symbol < render
# < document, with host's interfaces beside them for the documents alone;
# workbook (spreadsheet files read into rows) on text alone.
set -uo pipefail
cd "$1"
source tests/scripts/checks.sh
declare -A below=(
    [number]="text"
    [symbol]="text number"
    [render]="text number symbol"
    [document]="text number symbol render host"
    [workbook]="text"
)
for layer in number symbol render document workbook; do
    bad=""
    while IFS= read -r line; do
        file=${line%%:*}
        target=${line#*\"}; target=${target%%/*}
        [[ $target == "$layer" ]] && continue
        [[ " ${below[$layer]} " == *" $target "* ]] || bad+="$file includes ${line#*#include } "$'\n'
    done < <(grep -H '^#include "' "$layer"/*)
    check "$layer/ includes only ${below[$layer]// /, }" '[[ -z $bad ]] || { printf "%s" "$bad"; false; }'
done
echo "$passed passed, $failed failed"
((failed == 0))
