#!/usr/bin/env bash
# Previews and PNG covers read back with real tools: every PNG checked by
# pngcheck (and its resolution), decoded by pngtopnm and compared pixel for
# pixel with pdftoppm's render of the PDF it previews at the same
# resolution (pgm_compare: where one has ink the other has it too within
# two pixels, but for at most 1 pixel in 2,000: pdftoppm puts a glyph's
# baseline on a whole pixel, a thin bar on whole pixels; the ink's box, its
# foot the lowest row of the page's last labels, on every side within two
# pixels of the render's, a printer's shift and scale included), every cell
# cut out of it and decoded by zbarimg: at 300 dpi every label in its cell; at 96
# dpi, where a module is a pixel or so and zbarimg reads some cells of
# either render, each cell it reads must give its own EAN (a sheet with a
# text line too). PNG covers
# decoded with their add-ons. Then what leaves no PNG: a list with a
# bad line, the font chosen by LABELGEN_FONT.
#   previews.sh PROGRAM PGM_CUT PGM_COMPARE
set -uo pipefail
source "$(dirname "$0")/checks.sh"
require_tools pdftoppm zbarimg pngcheck pngtopnm pgmtopbm pnmcrop
program=$1
pgm_cut=$(realpath "$2")
pgm_compare=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# agrees PNG PDF PAGE DPI: the PNG is whole, of that resolution, and within
# two pixels of pdftoppm's render of the page; leaves the two renders as
# $work/ours.pgm and $work/theirs.pgm.
agrees() {
    local png=$1 pdf=$2 page=$3 dpi=$4 compared
    pngcheck -v "$png" 2>&1 | grep -q "($dpi dpi)" && pngcheck -q "$png" >/dev/null || { echo "pngcheck: $png"; return 1; }
    pngtopnm "$png" >"$work/ours.pgm" && pdftoppm -r "$dpi" -gray -f "$page" -l "$page" -singlefile "$pdf" "$work/theirs" || return 1
    compared=$("$pgm_compare" "$work/ours.pgm" "$work/theirs.pgm" 2) || return 1
    read -r _ differing _ unmatched _ pixels <<<"$compared"
    compared+=" (unmatched within 1 pixel: $("$pgm_compare" "$work/ours.pgm" "$work/theirs.pgm" 1 | cut -d' ' -f4))"
    echo "${png#"$work"/}: $compared" >>"$work/agreement.txt"
    ((unmatched * 2000 <= pixels)) || { echo "$png: $compared"; return 1; }
}

# ink_box PGM: the white margins around the ink (darker than mid-grey),
# "LEFT RIGHT TOP BOTTOM" in pixels, as pnmcrop reports them.
ink_box() {
    local side report margins=()
    report=$(pgmtopbm -threshold -value 0.5 "$1" | pnmcrop -white -verbose 2>&1 >/dev/null)
    for side in left right top bottom; do
        margins+=("$(grep -o "[0-9]* pixels from the $side" <<<"$report" | cut -d' ' -f1)")
    done
    echo "${margins[*]}"
}

# boxes_agree: the ink's box of $work/ours.pgm within two pixels of
# $work/theirs.pgm's on every side; prints both.
boxes_agree() {
    local ours theirs i
    read -ra ours <<<"$(ink_box "$work/ours.pgm")"
    read -ra theirs <<<"$(ink_box "$work/theirs.pgm")"
    echo "ours ${ours[*]}, pdftoppm's ${theirs[*]}"
    ((${#ours[@]} == 4 && ${#theirs[@]} == 4)) || return 1
    for i in 0 1 2 3; do ((ours[i] - theirs[i] <= 2 && theirs[i] - ours[i] <= 2)) || return 1; done
}

# cells_read PGM DPI GRID EXPECTED: zbarimg over each cell of the page
# (GRID "cols rows w h left top hpitch vpitch" in mm), EXPECTED the EANs
# cell by cell ("-" for none); prints "READ WRONG LABELS". It reads EANs
# alone: at 96 dpi zbarimg can take a symbol's bars, a module a pixel, for
# another symbology (Interleaved 2 of 5), which no label holds.
cells_read() {
    local pgm=$1 dpi=$2 grid=$3 expected=$4
    rm -f "$work"/cell-*.pgm
    awk -v grid="$grid" -v out="$work" -v dpi="$dpi" 'BEGIN { split(grid, g, " "); k = dpi / 25.4 }
        { n = NR - 1; c = n % g[1]; r = int(n / g[1])
          printf "%d %d %d %d %s/cell-%03d.pgm\n", (g[5] + c * g[7]) * k, (g[6] + r * g[8]) * k, g[3] * k, g[4] * k, out, n }' \
        "$expected" | "$pgm_cut" "$pgm" || return 1
    local read=0 wrong=0 n=0 want got labels
    labels=$(grep -vc '^-$' "$expected")
    while read -r want; do
        got=$(zbarimg -q --raw -Sdisable -Sean13.enable -Sean2.enable -Sean5.enable "$(printf '%s/cell-%03d.pgm' "$work" "$n")" 2>/dev/null | sort | tr '\n' ' ')
        n=$((n + 1))
        [[ -z $got ]] && continue
        [[ $got == "$(tr ' ' '\n' <<<"$want" | sort | tr '\n' ' ')" ]] && read=$((read + 1)) || wrong=$((wrong + 1))
    done <"$expected"
    echo "$read $wrong $labels"
}

make_isbns 70 3 >"$work/isbns.tsv"
# name | options | lines of the list | add-on lines | preview option | PNGs | grid | start | copies
# (a printer's correction: the grid as it moves and scales the cells, from
# the page's top left corner)
cases='a4-3x7|--sheet a4-3x7|40|2|--preview|2|3 7 63.5 38.1 7.25 15.15 66.0 38.1|1|1
l7651|--sheet l7651|70|0|--preview 1|1|5 13 38.1 21.2 4.75 10.7 40.6 21.2|1|1
outline|--sheet a4-3x7 --outline --shift 1.5,-2 --start 4|10|0|--preview=1|1|3 7 63.5 38.1 7.25 15.15 66.0 38.1|4|1
letter|--sheet letter-3x10|12|0|--preview 5|1|3 10 66.675 25.4 4.7625 12.7 69.85 25.4|1|2
roll|--roll 57x32|3|1|--preview 2|2|1 1 57 32 0 0 57 32|1|1
with|--sheet a4-3x7 --with 1|10|0|--preview|1|3 7 63.5 38.1 7.25 15.15 66.0 38.1|1|1
scaled|--sheet a4-3x7 --scale 97;97 --shift 1;2|21|0|--preview 1|1|3 7 61.595 36.957 8.0325 16.6955 64.02 36.957|1|1
compact-scaled|--sheet l7651 --scale 101.5;98 --shift -1;1.5 --outline|65|0|--preview 1|1|5 13 38.6715 20.776 3.82125 11.986 41.209 20.776|1|1'
while IFS='|' read -r name options lines add_ons preview pngs grid start copies; do
    dir=$work/$name
    mkdir -p "$dir"
    head -n "$lines" "$work/isbns.tsv" | cut -f1 >"$dir/l.txt"
    { for ((i = 1; i < start; i++)); do echo -; done
      head -n "$lines" "$work/isbns.tsv" | cut -f2 | while read -r ean; do for ((i = 0; i < copies; i++)); do echo "$ean"; done; done
    } >"$dir/expected.txt"
    for ((i = 0; i < add_ons; i++)); do
        echo "978-0-306-40615-7 5199$i" >>"$dir/l.txt"
        echo "9780306406157 5199$i" >>"$dir/expected.txt"
    done
    # shellcheck disable=SC2086
    (cd "$dir" && "$program" $options --copies "$copies" $preview l.txt >out.txt)
    status=$?
    pages=$(pdfinfo "$dir/l-etiquetas.pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')
    check "$name: status 0, $pngs PNG(s) of its $pages page(s) beside the sheet, named on the console" \
        '((status == 0)) && [[ $(cd "$dir" && ls ./*.png | tr "\n" " ") == "$(for ((p = 1; p <= pngs; p++)); do printf "./l-etiquetas-%d.png " $p; done)" ]] &&
         [[ $(tail -1 "$dir/out.txt") == "Vista previa: l-etiquetas-1.png ($pngs página"* ]]'
    per_page=$(awk '{ print $1 * $2 }' <<<"$grid")
    # The same pages at 300 dpi, where a module is four pixels.
    mkdir -p "$dir/300"
    cp "$dir/l.txt" "$dir/300/"
    # shellcheck disable=SC2086
    (cd "$dir/300" && "$program" $options --copies "$copies" $preview --dpi 300 l.txt >/dev/null)
    per_page=$(awk '{ print $1 * $2 }' <<<"$grid")
    for ((p = 1; p <= pngs; p++)); do
        tail -n +$(((p - 1) * per_page + 1)) "$dir/expected.txt" | head -n "$per_page" >"$dir/page-expected.txt"
        png=$dir/l-etiquetas-$p.png
        check "$name page $p: pngcheck, 96 dpi, agrees with pdftoppm -r 96" 'agrees "$png" "$dir/l-etiquetas.pdf" "$p" 96'
        box=$(boxes_agree)
        agreed=$?
        check "$name page $p at 96 dpi: the ink's box, its foot too, within 2 pixels of pdftoppm's ($box)" '((agreed == 0))'
        read -r ours ours_wrong _ <<<"$(cells_read "$work/ours.pgm" 96 "$grid" "$dir/page-expected.txt")"
        read -r theirs _ <<<"$(cells_read "$work/theirs.pgm" 96 "$grid" "$dir/page-expected.txt")"
        echo "$name page $p at 96 dpi: zbarimg reads $ours cells of the PNG, $theirs of pdftoppm's render" >>"$work/agreement.txt"
        check "$name page $p at 96 dpi: every cell zbarimg reads ($ours) its own EAN" '((ours_wrong == 0))'
        png=$dir/300/l-etiquetas-$p.png
        check "$name page $p at 300 dpi: pngcheck, agrees with pdftoppm -r 300" 'agrees "$png" "$dir/l-etiquetas.pdf" "$p" 300'
        read -r ours ours_wrong labels <<<"$(cells_read "$work/ours.pgm" 300 "$grid" "$dir/page-expected.txt")"
        check "$name page $p at 300 dpi: zbarimg reads all $labels labels in their cells ($ours)" '((ours_wrong == 0 && ours == labels))'
    done
done <<<"$cases"

# A list with a bad line writes no sheet and no preview; the earlier
# preview stays as it was.
dir=$work/roll
cp "$dir/l-etiquetas-1.png" "$work/before.png"
echo "no es un ISBN" >>"$dir/l.txt"
(cd "$dir" && "$program" --roll 57x32 --preview l.txt >/dev/null)
status=$?
check 'a bad line: status 2, no new PNG, the earlier one byte for byte' \
    '((status == 2)) && cmp -s "$dir/l-etiquetas-1.png" "$work/before.png" && [[ $(ls "$dir" | grep -c "png$") == 2 ]] &&
     [[ -z $(ls -A "$dir" | grep "^\.") ]]'

# LABELGEN_FONT: a file that holds no font is passed over; another font is used.
dir=$work/font
mkdir -p "$dir"
head -n 3 "$work/isbns.tsv" | cut -f1 >"$dir/l.txt"
(cd "$dir" && LABELGEN_FONT=l.txt "$program" --sheet a4-3x7 --preview l.txt >/dev/null && mv l-etiquetas-1.png nimbus.png)
check 'LABELGEN_FONT naming no font: the known font instead' 'agrees "$dir/nimbus.png" "$dir/l-etiquetas.pdf" 1 96'
liberation=/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf
if [[ -f $liberation ]]; then
    (cd "$dir" && LABELGEN_FONT=$liberation "$program" --sheet a4-3x7 --preview l.txt >/dev/null)
    check 'LABELGEN_FONT naming Liberation Sans: its glyphs, the same places' \
        '! cmp -s "$dir/nimbus.png" "$dir/l-etiquetas-1.png" && agrees "$dir/l-etiquetas-1.png" "$dir/l-etiquetas.pdf" 1 96'
fi

# Covers as PNG, at 300 dpi unless told: each decodes with its add-on and
# agrees with pdftoppm's render of the same cover as PDF.
cases=$'978-0-306-40615-7 51995\t9780306406157 51995
ISSN 0317-8471 05\t9770317847001 05
979-0-2600-0043-8\t9790260000438'
while IFS=$'\t' read -r text want; do
    for size in 80 100 200; do
        for dpi in 300 600; do
            ((dpi == 600 && size != 100)) && continue
            dpi_option=()
            ((dpi != 300)) && dpi_option=(--dpi "$dpi")
            rm -f "$work"/cover.*
            # shellcheck disable=SC2086
            "$program" --cover --size "$size" --format png "${dpi_option[@]}" --output "$work/cover.png" $text >/dev/null &&
                "$program" --cover --size "$size" --output "$work/cover.pdf" $text >/dev/null
            status=$?
            got=$(zbarimg -q --raw -Sean2.enable -Sean5.enable "$work/cover.png" 2>/dev/null | sort | tr '\n' ' ')
            check "cover $text at $size % and $dpi dpi: decodes as $want, agrees with pdftoppm -r $dpi of its PDF" \
                '((status == 0)) && [[ $got == "$(tr " " "\n" <<<"$want" | sort | tr "\n" " ")" ]] && agrees "$work/cover.png" "$work/cover.pdf" 1 "$dpi"'
        done
    done
done <<<"$cases"

cat "$work/agreement.txt"
echo "$passed passed, $failed failed"
((failed == 0))
