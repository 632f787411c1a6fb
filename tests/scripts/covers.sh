#!/usr/bin/env bash
# Cover artwork read back with real tools: every format at 80, 100 and 200 %
# rendered (pdftoppm, rsvg-convert, ghostscript) and decoded by zbarimg with
# its add-on; the module, the bars' heights and the canvas measured from the
# file's own shapes against the standard's figures; and the bars, module by
# module, against a peer's (zint -b ISBNX --compliantheight).
#   covers.sh PROGRAM
set -uo pipefail
source "$(dirname "$0")/checks.sh"
require_tools pdftoppm rsvg-convert gs zbarimg zint
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The bars of a file as "x y width height" in mm, from the lower left.
bars_of() {
    local file=$1
    case $file in
    *.pdf) awk '/^0 g$/ { on = 1; next } on && / re$/ { printf "%.4f %.4f %.4f %.4f\n", $1/k, $2/k, $3/k, $4/k }
                /^f$/ { on = 0 }' k=$(echo "72/25.4" | bc -l) "$file" ;;
    *.eps) awk '/^0 setgray$/ { on = 1; next } on && / R$/ { printf "%.4f %.4f %.4f %.4f\n", $1/k, $2/k, $3/k, $4/k }' \
               k=$(echo "72/25.4" | bc -l) "$file" ;;
    *.svg) awk -v H="$(grep -o 'viewBox="0 0 [0-9.]* [0-9.]*"' "$file" | tr -d '"' | awk '{ print $4 }')" '
               /<g fill="#000000">/ { on = 1; next } /<\/g>/ { on = 0 }
               on && /<rect / { match($0, /x="[0-9.]*"/); x = substr($0, RSTART + 3, RLENGTH - 4)
                   match($0, /y="[0-9.]*"/); y = substr($0, RSTART + 3, RLENGTH - 4)
                   match($0, /width="[0-9.]*"/); w = substr($0, RSTART + 7, RLENGTH - 8)
                   match($0, /height="[0-9.]*"/); h = substr($0, RSTART + 8, RLENGTH - 9)
                   printf "%.4f %.4f %.4f %.4f\n", x, H - y - h, w, h }' "$file" ;;
    esac
}

render() {
    local file=$1 png=$2
    case $file in
    *.pdf) pdftoppm -r 600 -gray -singlefile -png "$file" "${png%.png}" ;;
    *.svg) rsvg-convert -d 600 -p 600 -b white "$file" -o "$png" ;;
    *.eps) gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=pnggray -r600 -sOutputFile="$png" "$file" ;;
    esac 2>/dev/null
}

# text | what zbarimg must read | add-on modules (0, 20, 47)
cases=$'978-0-306-40615-7 51995\tEAN-13:9780306406157 EAN-5:51995\t47
ISSN 0317-8471 05\tEAN-13:9770317847001 EAN-2:05\t20
979-0-2600-0043-8\tEAN-13:9790260000438\t0
9788420471839+90000\tEAN-13:9788420471839 EAN-5:90000\t47'
while IFS=$'\t' read -r text want add_on; do
    for percent in 80 100 200; do
        for format in pdf svg eps; do
            name="$text at $percent % as $format"
            file=$work/cover.$format
            rm -f "$file"
            # Unquoted: the text's words are arguments of their own.
            # shellcheck disable=SC2086
            "$program" --cover --size "$percent" --format "$format" --output "$file" $text >/dev/null
            check "$name: written" "[[ -s $file ]]"
            render "$file" "$work/cover.png"
            read_back=$(zbarimg -q -Sean2.enable -Sean5.enable --raw "$work/cover.png" 2>/dev/null | sort | tr '\n' ' ')
            expected=$(tr ' ' '\n' <<<"$want" | sed 's/^[^:]*://' | sort | tr '\n' ' ')
            check "$name: decodes as $want" "[[ '$read_back' == '$expected' ]]"
            # The module, the data bars, the guards, and the canvas's width.
            bars_of "$file" >"$work/bars"
            measured=$(awk -v s="$percent" -v addon="$add_on" -v width="$(case $format in
                pdf) grep -o 'MediaBox \[0 0 [0-9.]*' "$file" | awk '{ print $4 * 25.4 / 72 }' ;;
                eps) grep -o 'HiResBoundingBox: 0 0 [0-9.]*' "$file" | awk '{ print $4 * 25.4 / 72 }' ;;
                svg) grep -o 'viewBox="0 0 [0-9.]*' "$file" | awk '{ print $3 }' ;; esac)" '
                { if (!n || $3 < m) m = $3; if ($4 > g) g = $4; h[$4]++; n++ }
                END {
                    for (k in h) if (h[k] > best) { best = h[k]; data = k }
                    x = 0.33 * s / 100
                    modules = addon ? 11 + 95 + 9 + addon + 5 : 113
                    ok = (m - x < 0.002 && x - m < 0.002) && (data - 22.85 * s / 100)^2 < 0.002^2 &&
                         (g - (22.85 + 5 * 0.33) * s / 100)^2 < 0.002^2 && (width - modules * x)^2 < 0.003^2
                    printf "%s module %.4f mm, bars %.3f mm, guards %.3f mm, canvas %.3f mm\n", ok ? "ok" : "bad", m, data, g, width
                }' "$work/bars")
            check "$name: $measured" "[[ '$measured' == ok* ]]"
        done
    done
done <<<"$cases"

# The bars in modules against zint's, for the main symbol and the add-on
# apart (zint sets the add-on 7 modules after the symbol, labelgen 9: both
# within the standard's 7 to 12).
"$program" --cover --format svg --output "$work/ours.svg" 978-0-306-40615-7 51995 >/dev/null
zint -b ISBNX --compliantheight -d "9780306406157+51995" --filetype=svg -o "$work/zint.svg" >/dev/null
# The add-on starts past the symbol's 11 + 95 modules (34.98 mm at 100 %).
bars_of "$work/ours.svg" | awk '{ print $0, ($1 > 35 ? "addon" : "main") }' >"$work/ours"
awk '/<rect x=/ && !/FFFFFF/ { match($0, /x="[0-9.]*"/); x = substr($0, RSTART + 3, RLENGTH - 4)
     match($0, /y="[0-9.]*"/); y = substr($0, RSTART + 3, RLENGTH - 4)
     match($0, /width="[0-9.]*"/); w = substr($0, RSTART + 7, RLENGTH - 8)
     print x, 0, w, 0, (y + 0 > 0 ? "addon" : "main") }' "$work/zint.svg" >"$work/zint"
for part in main addon; do
    ours=$(grep " $part$" "$work/ours" | awk 'NR == 1 { x0 = $1 } { printf "%d/%d ", ($1 - x0) / 0.33 + 0.5, $3 / 0.33 + 0.5 }')
    peer=$(grep " $part$" "$work/zint" | awk 'NR == 1 { x0 = $1 } { printf "%d/%d ", ($1 - x0) / 2 + 0.5, $3 / 2 + 0.5 }')
    check "the $part bars as zint draws them" "[[ -n '$ours' && '$ours' == '$peer' ]]"
done
peer_gap=$(awk '$5 == "main" { e = $1 + $3 } $5 == "addon" && !s { s = $1 } END { print (s - e) / 2 }' "$work/zint")
our_gap=$(awk '$5 == "main" { e = $1 + $3 } $5 == "addon" && !s { s = $1 } END { printf "%d", (s - e) / 0.33 + 0.5 }' "$work/ours")
echo "add-on gap: labelgen $our_gap modules, zint $peer_gap"
check "the add-on gap within 7 to 12 modules" "((our_gap >= 7 && our_gap <= 12))"

# A cover's file errors are reported at its own steps (610-650).
output=$("$program" --cover --output /dev/full 978-0-306-40615-7 2>&1)
status=$?
check 'a cover into /dev/full: "Error 61  at pgm-ctr: 630", status 1' \
    '((status == 1)) && [[ $output == $'"'"'\nError 61  at pgm-ctr: 630 \n     No queda espacio en el disco al escribir: /dev/full'"'"' ]]'

echo "covers: $passed passed, $failed failed"
((failed == 0))
