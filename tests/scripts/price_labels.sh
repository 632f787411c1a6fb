#!/usr/bin/env bash
# Price stickers as a shop checks them: for every built-in template and a
# roll, a sheet of a stock list (long and short titles, titles in Spanish,
# Catalan, Galician, Basque, Portuguese, French and German, prices with
# their currency, as bare numbers and as words) with --with Título,PVP.
# Every page is rendered at 300 dpi (pdftoppm) and every cell cut out of it
# (pgm_cut): each must decode (zbarimg) as its own book and keep its ink 1
# mm inside the cell; the text read back with its boxes (pdftotext
# -bbox-layout) must be the columns' texts, line by line (a title cut short
# a start of it at a word, with "…"), every word's box 1 mm inside its
# cell. Cells too small for the lines are refused, naming a cell that holds
# them, which then does.
#   price_labels.sh PROGRAM PGM_CUT
set -uo pipefail
source "$(dirname "$0")/checks.sh"
require_tools pdftoppm pdftotext zbarimg
program=$1
pgm_cut=$(realpath "$2")
work=$(mktemp -d)
[[ -n ${KEEP:-} ]] && echo "$work" || trap 'rm -rf "$work"' EXIT

# An ISBN-13 from its first twelve digits.
isbn13() {
    local d=$1 sum=0 k
    for ((k = 0; k < 12; k++)); do sum=$((sum + ${d:k:1} * (k % 2 ? 3 : 1))); done
    echo "$d$(((10 - sum % 10) % 10))"
}

# The stock list: title, ISBN, quantity, price; and what each label must
# show: the title and the price as a sticker shows it.
titles=(
    "Cien años de soledad"
    "La colmena"
    "L’illa del tresor: col·lecció «Clàssics» — edició il·lustrada amb notes i un pròleg molt llarg"
    "Cousas de Castelao"
    "Obabakoak: ipuinak eta kontakizunak"
    "Memorial do Convento – edição “especial”"
    "À la recherche du temps perdu, Du côté de chez Swann, édition intégrale et définitive"
    "Die Blechtrommel ‘Roman’ – Günter Grass über Straße"
)
prices=('"22,50 €"' 18.9 2E1 '"15,00 €"' 19.949999 '"24,90"' consultar '"12,5"')
shown=("22,50 €" "18,90" "20,00" "15,00 €" "19,95" "24,90" "consultar" "12,50")
eans=()
{
    echo "Título;ISBN;Cantidad;PVP"
    for ((i = 0; i < ${#titles[@]}; i++)); do
        eans+=("$(isbn13 "97884$(printf '%07d' $((1234567 + i * 7919)))")")
        printf '"%s";%s;1;%s\r\n' "${titles[i]}" "${eans[i]}" "${prices[i]}"
    done
} >"$work/stock.csv"

# ink_box FILE: the box of the pixels darker than white in a binary PGM as
# "left top right bottom" (right and bottom past the last), or "none".
ink_box() {
    local w h
    read -r w h < <(head -c 32 "$1" | sed -n 2p)
    local header=$((3 + ${#w} + 1 + ${#h} + 1 + 4))
    tail -c +$((header + 1)) "$1" | od -An -v -tu1 -w"$w" | awk -v w="$w" '
        BEGIN { l = w; t = 1e9; r = -1; b = -1 }
        { for (k = 1; k <= NF; k++) if ($k < 250) { x = k - 1
              if (x < l) l = x; if (x >= r) r = x + 1; if (NR - 1 < t) t = NR - 1; b = NR } }
        END { if (r < 0) print "none"; else print l, t, r, b }'
}

# check_sheet NAME PDF GRID COLUMNS: every cell of the sheet (GRID as
# "cols rows w h left top hpitch vpitch" in mm) against the list, COLUMNS the
# --with that made it ("Título,PVP" or "PVP").
check_sheet() {
    local name=$1 pdf=$2 grid=$3 columns=$4
    local cols rows w h left top hp vp
    read -r cols rows w h left top hp vp <<<"$grid"
    local dir=$work/$name
    mkdir -p "$dir"
    local n=${#titles[@]} cell per_page=$((cols * rows)) page pages
    pages=$(((n + per_page - 1) / per_page))
    for ((page = 1; page <= pages; page++)); do
        pdftoppm -r 300 -gray -f $page -l $page -singlefile "$pdf" "$dir/page-$page" 2>/dev/null
        # The cells' boxes in pixels, as cut.
        for ((cell = (page - 1) * per_page; cell < n && cell < page * per_page; cell++)); do
            awk -v c=$((cell % cols)) -v r=$((cell % per_page / cols)) -v l="$left" -v t="$top" -v hp="$hp" -v vp="$vp" \
                -v w="$w" -v h="$h" -v f="$dir/cell-$cell.pgm" \
                'BEGIN { k = 300 / 25.4; printf "%d %d %d %d %s\n", (l + c * hp) * k, (t + r * vp) * k, w * k, h * k, f }'
        done | "$pgm_cut" "$dir/page-$page.pgm"
        # The words of the page as "xMin yMin xMax yMax text", points from the top left.
        pdftotext -bbox-layout -f $page -l $page "$pdf" "$dir/words.html" 2>/dev/null
        sed -n 's/.*<word xMin="\([^"]*\)" yMin="\([^"]*\)" xMax="\([^"]*\)" yMax="\([^"]*\)">\(.*\)<\/word>.*/\1 \2 \3 \4 \5/p' \
            "$dir/words.html" | sed 's/&amp;/\&/g; s/&lt;/</g; s/&gt;/>/g; s/&quot;/"/g; s/&apos;/'"'"'/g' >"$dir/words-$page.txt"
    done
    local wrong=0 outside=0 texts_wrong=0 box inset got want line
    for ((cell = 0; cell < n; cell++)); do
        got=$(zbarimg -q --raw "$dir/cell-$cell.pgm" 2>/dev/null | tr '\n' ' ')
        [[ $got == "${eans[cell]} " ]] || { wrong=$((wrong + 1)); echo "  $name cell $cell: want ${eans[cell]}, got $got"; }
        # Ink 1 mm (11.8 pixels) inside, less two pixels of smoothing and of
        # the stand-in font's glyphs.
        box=$(ink_box "$dir/cell-$cell.pgm")
        read -r cw ch < <(head -c 32 "$dir/cell-$cell.pgm" | sed -n 2p)
        if ! awk -v box="$box" -v w="$cw" -v h="$ch" 'BEGIN { split(box, b, " "); i = 300 / 25.4 - 2
                exit !(b[1] >= i && b[2] >= i && w - b[3] >= i && h - b[4] >= i) }'; then
            outside=$((outside + 1))
            echo "  $name cell $cell: ink $box in $cw x $ch"
        fi
        # The cell's text lines, top first: the words whose middle is in the
        # cell, by their baselines; every one 1 mm inside.
        awk -v c=$((cell % cols)) -v r=$((cell % per_page / cols)) -v l="$left" -v t="$top" -v hp="$hp" -v vp="$vp" \
            -v w="$w" -v h="$h" '
            BEGIN { k = 72 / 25.4; x0 = (l + c * hp) * k; y0 = (t + r * vp) * k; x1 = x0 + w * k; y1 = y0 + h * k; e = k - 0.01 }
            { mx = ($1 + $3) / 2; my = ($2 + $4) / 2
              if (mx < x0 || mx > x1 || my < y0 || my > y1) next
              text = $0; for (f = 1; f <= 4; f++) sub(/^[^ ]* /, "", text)
              key = sprintf("%09.2f", $4); joined = key in line ? line[key] " " text : text; line[key] = joined
              if ($1 < x0 + e || $3 > x1 - e || $2 < y0 + e || $4 > y1 - e) bad[key] = 1 }
            END { for (key in line) print key "\t" (key in bad ? "OUT " : "") line[key] }' \
            "$dir/words-$((cell / per_page + 1)).txt" | sort | cut -f2- >"$dir/lines-$cell.txt"
        local -a want_lines=()
        [[ $columns == Título,PVP ]] && want_lines+=("${titles[cell]}")
        want_lines+=("${shown[cell]}")
        local k=0
        while ((k < ${#want_lines[@]})) && IFS= read -r line; do
            want=${want_lines[k]}
            if [[ $line == OUT* ]]; then
                texts_wrong=$((texts_wrong + 1)); echo "  $name cell $cell: outside by 1 mm: $line"
            elif [[ $line != "$want" ]] && ! [[ $line == *… && $want == "${line%…}"[\ ,:]* ]]; then
                texts_wrong=$((texts_wrong + 1)); echo "  $name cell $cell: want \"$want\", read \"$line\""
            fi
            k=$((k + 1))
        done <"$dir/lines-$cell.txt"
        ((k == ${#want_lines[@]})) || { texts_wrong=$((texts_wrong + 1)); echo "  $name cell $cell: $k lines read"; }
        # Then the caption (its box, from the font's ascent and descent,
        # may come closer to the edge than its ink, measured above).
        line=$(sed -n "$((k + 1))p" "$dir/lines-$cell.txt")
        [[ ${line#OUT } == "ISBN "* ]] ||
            { texts_wrong=$((texts_wrong + 1)); echo "  $name cell $cell: no caption after the lines"; }
    done
    check "$name: every cell decodes as its book" "((wrong == 0))"
    check "$name: every cell's ink 1 mm inside" "((outside == 0))"
    check "$name: every cell reads back the columns' texts, 1 mm inside" "((texts_wrong == 0))"
    [[ -n ${KEEP:-} ]] || rm -rf "$dir"
}

cd "$work" || exit 1
# Every built-in template, as --templates lists them first (up to the blank
# line before the database's).
"$program" --templates | awk 'NR > 1 && NF == 0 { exit } NR > 1' >templates.txt
while read -r name _ grid size margins pitches _; do
    IFS=x read -r cols rows <<<"$grid"
    IFS=x read -r w h <<<"$size"
    IFS=, read -r left top <<<"$margins"
    IFS=, read -r hp vp <<<"$pitches"
    columns=Título,PVP
    if [[ $name == l7651 ]]; then
        # Too small for a title and a price: refused, naming a cell that
        # holds them; that cell as a roll does.
        out=$("$program" --sheet "$name" --with "$columns" --output "$name.pdf" stock.csv 2>&1)
        status=$?
        check "$name: a title and a price refused, status 64, nothing written" "((status == 64)) && [[ ! -e $name.pdf ]]"
        smallest=$(sed -n 's/.*(la más pequeña: \([0-9,]*\) x \([0-9,]*\) mm).*/\1x\2/p' <<<"${out//$'\n'/ }" | tr , .)
        check "$name: the refusal names the smallest cell ($smallest)" "[[ -n '$smallest' ]]"
        "$program" --roll "$smallest" --with "$columns" --output smallest.pdf stock.csv >/dev/null
        check "$name: a roll of that cell holds them (status 3: a price that is no number)" "(($? == 3))"
        IFS=x read -r sw sh <<<"$smallest"
        check_sheet "roll-$smallest" smallest.pdf "1 1 $sw $sh 0 0 $sw $sh" "$columns"
        columns=PVP
    fi
    "$program" --sheet "$name" --with "$columns" --output "$name.pdf" stock.csv >"$name.console" 2>&1
    check "$name: status 3, the price that is no number warned with its line" \
        "(($? == 3)) && grep -q 'Aviso: línea 8: el precio no es un número: consultar' $name.console"
    check_sheet "$name" "$name.pdf" "$cols $rows $w $h $left $top $hp $vp" "$columns"
done <templates.txt

"$program" --roll 57x32 --with Título,PVP --output roll.pdf stock.csv >/dev/null
check "roll 57x32: status 3" "(($? == 3))"
check_sheet roll-57x32 roll.pdf "1 1 57 32 0 0 57 32" Título,PVP

echo "$passed passed, $failed failed"
((failed == 0))
