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
    [printing]="text number symbol render document workbook host"
    [jobs]="text number symbol render document workbook host printing"
    [page]="text number symbol render document workbook host printing jobs"
    [cli]="text number symbol render document workbook host printing jobs page"
)
for layer in number symbol render document workbook printing jobs page cli; do
    bad=""
    while IFS= read -r line; do
        file=${line%%:*}
        path=${line#*\"}; target=${path%%/*}
        [[ $path != */* ]] && continue  # a file generated in the build
        [[ $target == "$layer" ]] && continue
        [[ " ${below[$layer]} " == *" $target "* ]] || bad+="$file includes ${line#*#include } "$'\n'
    done < <(grep -H '^#include "' "$layer"/*)
    check "$layer/ includes only ${below[$layer]// /, }" '[[ -z $bad ]] || { printf "%s" "$bad"; false; }'
done
# The platforms' own code: main.cpp alone starts it.
platform=$(grep -H '^#include "host/\(posix\|windows\)/\|^#include "host/host.h"' cli/* jobs/* printing/* page/* |
    grep -v '^cli/main.cpp:')
check "the rooms see the host through its interfaces alone" '[[ -z $platform ]] || { printf "%s\n" "$platform"; false; }'

# Every include of a file of the program (its own folder's files by their
# paths from the source folder), as "file included" pairs: tsort finds a circle.
edges=$(for file in text/* number/* symbol/* render/* document/* workbook/* host/*.{h,cpp} printing/* jobs/* page/* cli/*; do
    [[ -f $file ]] || continue
    header=$file
    [[ $file == *.cpp ]] && header=${file%.cpp}.h
    grep -o '^#include "[^"]*"' "$file" | sed 's/^#include "//; s/"$//' | while read -r target; do
        [[ -f $target ]] && echo "${header} ${target}"
    done
done)
loops=$(tsort <<<"$edges" 2>&1 >/dev/null)
check "no include runs in a circle" '[[ -z $loops ]] || { printf "%s\n" "$loops"; false; }'

echo "$passed passed, $failed failed"
((failed == 0))
