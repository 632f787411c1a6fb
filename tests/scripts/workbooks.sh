#!/usr/bin/env bash
# Spreadsheet files as LibreOffice Calc and Gnumeric save them (files in
# tests/data/workbooks, made by make_workbooks.sh there): each gives the
# labels and quantities of its sheet, each label read back with zbarimg
# from a roll's page (one label a page, in list order); number cells that
# lost digits are refused by row and column; prices read as their cells
# show them, as the CSV of the same sheet has them. Then hostile workbooks
# (hostile_workbooks writes them): one line each, no sheet, an earlier
# sheet unchanged.
#   workbooks.sh PROGRAM DATA_DIR HOSTILE_WORKBOOKS
set -uo pipefail
source "$(dirname "$0")/checks.sh"
require_tools pdftoppm pdftotext zbarimg
program=$(realpath "$1")
data=$(realpath "$2")
hostile=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

order="9788437604947 9788437604947 9788437604947 9788437604183 9788420617183 9788420617183 9780306406157 9780306406157 9780804429573 9780804429573 9780804429573 9780804429573"
returns="9791090636071 9791090636071"
for writer in libreoffice gnumeric; do
    for format in ods xlsx; do
        book=$writer-stock.$format
        rm -f "$work/roll.pdf"
        output=$("$program" --roll 57x32 --output "$work/roll.pdf" "$data/$book" 2>&1)
        status=$?
        got=$([[ -f $work/roll.pdf ]] && roll_eans "$work/roll.pdf" "$work")
        check "$book: status 0, its header, the first sheet's 12 labels in order" \
            '((status == 0)) && [[ $output == "Cabecera: ISBN en la columna B (ISBN), cantidad en la C (Cantidad)"$'"'"'\n'"'"'"Hoja: $work/roll.pdf (12 etiquetas, 12 páginas)" && $got == "$order" ]] || { echo "$output"; echo "got: $got"; false; }'
        rm -f "$work/roll.pdf"
        output=$("$program" --roll 57x32 --worksheet Devoluciones --output "$work/roll.pdf" "$data/$book" 2>&1)
        status=$?
        got=$([[ -f $work/roll.pdf ]] && roll_eans "$work/roll.pdf" "$work")
        check "$book --worksheet Devoluciones: its 2 labels" \
            '((status == 0)) && [[ $got == "$returns" ]] || { echo "$output"; echo "got: $got"; false; }'
        # Its text columns named as its header line names columns: by letter.
        output=$("$program" --sheet a4-3x7 --with 1,Título --output "$work/texts.pdf" "$data/$book" 2>&1)
        check "$book --with: the text columns by letter" \
            '[[ $output == *$'"'"'\n'"'"'"Textos: Título (columna A), Título (columna A)"$'"'"'\n'"'"'* ]] || { echo "$output"; false; }'
        # A sheet whose number cells lost digits: every such row named, no sheet.
        book=$writer-numbers.$format
        cp "$data/$book" "$work/$book"
        echo earlier >"$work/${book%.*}-etiquetas.pdf"
        "$program" --sheet a4-3x7 "$work/$book" >"$work/out.txt" 2>&1
        status=$?
        output=$(tr '\n' ' ' <"$work/out.txt")
        check "$book: rows 2 and 4 refused by row and column, the earlier sheet kept" \
            '((status == 2)) && [[ $output == *"fila 2, columna A: a 306406152 le falta el 0 del principio (0306406152 es un ISBN válido)"* && $output == *"fila 4, columna A: 9788480000000 es un número en notación científica"* && $(cat "$work/${book%.*}-etiquetas.pdf") == earlier ]] || { echo "$output"; false; }'
    done
done

# Through a pipe, which is read in order alone (held whole): the same labels.
rm -f "$work/roll.pdf"
output=$("$program" --roll 57x32 --output "$work/roll.pdf" <(cat "$data/libreoffice-stock.xlsx") 2>&1)
got=$([[ -f $work/roll.pdf ]] && roll_eans "$work/roll.pdf" "$work")
check "libreoffice-stock.xlsx through a pipe: its 12 labels in order" '[[ $got == "$order" ]] || { echo "$output"; false; }'
# A pipe is held whole, so it is bounded: one that goes on past 64 MiB is
# refused with the too-large line, nothing written.
rm -f "$work/endless.pdf"
output=$("$program" --sheet a4-3x7 --output "$work/endless.pdf" <({ printf 'PK\003\004'; head -c 70M /dev/zero; }) 2>&1)
status=$?
check "a workbook through a pipe past 64 MiB: refused, no sheet" \
    '((status == 2)) && [[ $output == *"el libro pasa de 64 MiB"* && ! -e $work/endless.pdf ]] || { echo "$status $output"; false; }'

# Prices as the workbook shows them (currency, percentage and unit formats):
# the same stickers, text for text, and the same warnings as the CSV of what
# LibreOffice shows of that sheet.
sticker_texts() { rm -f "$work/prices.pdf"; "$program" --sheet a4-3x7 --with PVP --output "$work/prices.pdf" "$1" 2>&1 | grep -c Aviso; pdftotext "$work/prices.pdf" -; }
from_csv=$(sticker_texts "$data/libreoffice-prices.csv")
for format in ods xlsx; do
    got=$(sticker_texts "$data/libreoffice-prices.$format")
    check "libreoffice-prices.$format --with PVP: the CSV's price texts" \
        '[[ $got == "$from_csv" && $got == *"22,50 €"* && $got == *"\$18.90"* && $got == *"12,50 EUR"* ]] || { diff <(echo "$got") <(echo "$from_csv"); false; }'
done

mkdir "$work/hostile"
"$hostile" "$work/hostile" >"$work/hostile.txt" || echo "hostile_workbooks failed"
while IFS=$'\t' read -r name refusal; do
    sheet=$work/hostile/${name%.*}-etiquetas.pdf
    echo earlier >"$sheet"
    before=$(ls "$work/hostile" | wc -l)
    output=$("$program" --sheet a4-3x7 "$work/hostile/$name" 2>&1)
    status=$?
    check "$name: one message, status 2, nothing written, the earlier sheet kept" \
        '((status == 2)) && [[ $(tr "\n" " " <<<"$output") == "labelgen: $work/hostile/$name: $refusal " && $(cat "$sheet") == earlier && $(ls "$work/hostile" | wc -l) == "$before" ]] || { echo "$output"; false; }'
done <"$work/hostile.txt"
((passed >= 7)) || { echo "hostile workbooks missing"; ((++failed)); }

echo "$passed passed, $failed failed"
((failed == 0))
