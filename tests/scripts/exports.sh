#!/usr/bin/env bash
# Spreadsheet exports as LibreOffice Calc and Gnumeric write them (files in
# tests/data/exports, made from stock-source.csv by make_exports.sh there):
# every separator, encoding and quoting gives the labels and quantities of
# its sheet, each label read back with zbarimg from a roll's page (one label
# a page, in list order).
#   exports.sh PROGRAM DATA_DIR
set -uo pipefail
source "$(dirname "$0")/checks.sh"
require_tools pdftoppm zbarimg
program=$(realpath "$1")
data=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The stock sheet's labels: each EAN-13 as many times as its quantity (a
# quantity of 0 gives none).
stock="9788437604947 9788437604947 9788437604947 9788437604183 9788420471839 9788420471839 9780306406157 9788473055581 9788473055581"
header="Cabecera: ISBN en la columna 2 (Código), cantidad en la 3 (Cantidad)"

# decoded PDF: the EAN of every page, in order, blank-separated.
decoded() {
    local pdf=$1 page eans=()
    pdftoppm -r 150 -gray "$pdf" "$work/page" 2>/dev/null
    for page in "$work"/page-*.pgm; do
        [[ -f $page ]] || continue
        eans+=("$(zbarimg -q --raw -Sdisable -Sean13.enable "$page" 2>/dev/null | tr '\n' ' ' | sed 's/ $//')")
        rm -f "$page"
    done
    echo "${eans[*]}"
}

while read -r file what; do
    [[ -z $file || $file == \#* ]] && continue
    rm -f "$work/roll.pdf"
    output=$("$program" --roll 57x32 --output "$work/roll.pdf" "$data/$file" 2>&1)
    status=$?
    got=$( [[ -f $work/roll.pdf ]] && decoded "$work/roll.pdf")
    check "$file ($what): status 0, its header, the stock's 9 labels in order" \
        '((status == 0)) && [[ $output == "$header"$'"'"'\n'"'"'"Hoja: $work/roll.pdf (9 etiquetas, 9 páginas)" && $got == "$stock" ]] || { echo "$output"; echo "got: $got"; false; }'
done <<'EOF_EXPORTS'
# file                               how it was written
stock-source.csv                     Python's csv module, ";", UTF-8, LF
lo-semicolon-utf8.csv                LibreOffice, ";", UTF-8
lo-comma-utf8.csv                    LibreOffice, ",", UTF-8
lo-comma-quoted-all.csv              LibreOffice, ",", UTF-8, every text cell quoted
lo-tab-utf8.txt                      LibreOffice, TAB, UTF-8
lo-semicolon-cp1252.csv              LibreOffice, ";", Windows-1252
lo-tab-utf16.txt                     LibreOffice, TAB, UTF-16 with its byte order mark
gnumeric-semicolon-cp1252-crlf.csv   Gnumeric, ";", Windows-1252, CR LF
gnumeric-tab-utf16.txt               Gnumeric, TAB, UTF-16 with its byte order mark, CR LF
gnumeric-tab-utf16le.txt             Gnumeric, TAB, UTF-16 without a byte order mark, CR LF
gnumeric-comma-always-cr.csv         Gnumeric, ",", every cell quoted, CR alone
EOF_EXPORTS

echo "$passed passed, $failed failed"
((failed == 0))
