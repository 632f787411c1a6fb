#!/usr/bin/env bash
# The libraries the program opens only when a file needs them (expat for
# XML, minizip for the zip of .ods and .xlsx, zlib for a sheet's pages),
# hidden in a mount namespace of the test's own (/dev/null bound over the
# library's file): such a run ends with one line naming the library and
# status 1, writes nothing, and a run that needs none (a cover) is as before.
#   missing_libraries.sh PROGRAM WORKBOOK
set -uo pipefail
source "$(dirname "$0")/checks.sh"
program=$(realpath "$1")
workbook=$(realpath "$2")
if ! unshare --mount true 2>/dev/null; then
    echo "skipped: no mount namespace here (unshare --mount needs root)"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '<?xml version="1.0"?>\n<Glabels-templates/>\n' >"$work/own.xml"
cp "$workbook" "$work/book.ods"
printf '9780306406157\r\n' >"$work/list.txt"
reader="que lee las hojas de cálculo y las plantillas de gLabels"

# library soname | arguments | what needs it | its line's end
cases=(
    "libexpat.so.1|--templates --template-file $work/own.xml|a template file|$reader"
    "libminizip.so.1|--roll 57x32 --output $work/out.pdf $work/book.ods|a workbook|$reader"
    "libz.so.1|--sheet a4-3x7 --output $work/out.pdf $work/list.txt|a sheet|que escribe las hojas y las imágenes PNG"
)
for row in "${cases[@]}"; do
    IFS='|' read -r library arguments what end <<<"$row"
    file=$(ldconfig -p | awk -v name="$library" '$1 == name && /x86-64/ {print $NF; exit}')
    file=$(readlink -f "$file")
    # shellcheck disable=SC2086
    output=$(cd "$work" && unshare --mount sh -c 'mount --bind /dev/null "$1" && shift && exec "$@"' \
        sh "$file" "$program" $arguments 2>&1)
    status=$?
    check "$what without $library: one line naming it, status 1, nothing written" \
        '((status == 1)) && [[ $output == "labelgen: falta la biblioteca $library, $end" && ! -e $work/out.pdf ]] || { echo "$status: $output"; false; }'
    output=$(cd "$work" && unshare --mount sh -c 'mount --bind /dev/null "$1" && shift && exec "$@"' \
        sh "$file" "$program" --cover --format svg --output "$work/cover.svg" 9780306406157 2>&1)
    status=$?
    check "a cover without $library as with it" '((status == 0)) && [[ -s $work/cover.svg ]] || { echo "$status: $output"; false; }'
    rm -f "$work/cover.svg"
done
echo "$passed passed, $failed failed"
((failed == 0))
