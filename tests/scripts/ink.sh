#!/usr/bin/env bash
# Where the ink falls, as real renderers draw it: every compact label of a
# roll (one cell a page) rendered by ghostscript must keep its ink 1 mm
# inside the page, and every cover (PDF, EPS, and SVG through rsvg-convert,
# each rendered by ghostscript on a larger page) must keep its ink inside
# its canvas. Ink is every pixel darker than white. The renderers
# draw Helvetica with its URW clone, whose round glyphs reach 4/1000 of the
# em further than Adobe's boxes that the program lays its texts out by: the
# allowance is 6/1000 of the largest text's size and a pixel of smoothing.
#   ink.sh PROGRAM
set -uo pipefail
source "$(dirname "$0")/checks.sh"
require_tools gs rsvg-convert
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The box of the ink in an ASCII PGM as "left top right bottom" in pixels
# from the top left (right and bottom past the last inked pixel).
ink_box() {
    awk 'NR == 1 || /^#/ { next } !w { w = $1; h = $2; next } !max { max = $1; l = w; t = h; next }
         { for (k = 1; k <= NF; k++) { if ($k < 250) { x = i % w; y = int(i / w)
               if (x < l) l = x; if (x >= r) r = x + 1; if (y < t) t = y; if (y >= b) b = y + 1 } i++ } }
         END { print l, t, r, b }' "$1"
}

# pts px: points at a resolution, to pixels.
px() { awk -v v="$1" -v r="$2" 'BEGIN { printf "%.2f", v * r / 72 }'; }

# Checks that the ink box L T R B lies within WIDTH x HEIGHT pixels less
# INSET on every side, allowing SLACK.
inside() {
    local name=$1 box=$2 width=$3 height=$4 inset=$5 slack=$6
    local verdict
    verdict=$(awk -v w="$width" -v h="$height" -v i="$inset" -v s="$slack" -v box="$box" 'BEGIN {
        split(box, b, " ")
        d[1] = b[1] - i; d[2] = b[2] - i; d[3] = w - i - b[3]; d[4] = h - i - b[4]
        worst = d[1]; for (k = 2; k <= 4; k++) if (d[k] < worst) worst = d[k]
        printf "%s (least room %.1f px, allowed -%.1f; left %.1f, top %.1f, right %.1f, bottom %.1f)", (worst >= -s ? "ok" : "bad"), worst, s, d[1], d[2], d[3], d[4] }')
    check "$name: ink inside, $verdict" "[[ '$verdict' == ok* ]]"
}

# Rolls: a page a compact label, 1 mm (at 1200 dpi) inside every edge.
resolution=1200
printf '979-0-2306-7118-7\n978-84-204-7183-9\nM-2306-7118-7\nISSN 0317-8471\n979-10-90636-07-1\n' >"$work/plain.txt"
printf 'ISSN 0317-8471 05\n978-0-306-40615-7 51995\n979-0-2306-7118-7 12\n' >"$work/add-ons.txt"
mapfile -t plain <"$work/plain.txt"
mapfile -t add_ons <"$work/add-ons.txt"
for roll in 31.9x16.9 38.1x21.2 50x25; do
    lists=("$work/plain.txt")
    texts=("${plain[@]}")
    if [[ $roll == 50x25 ]]; then lists+=("$work/add-ons.txt"); texts+=("${add_ons[@]}"); fi
    cat "${lists[@]}" >"$work/roll.txt"
    "$program" --roll "$roll" --output "$work/roll.pdf" "$work/roll.txt" >/dev/null
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgm -r$resolution -o "$work/roll-%d.pgm" "$work/roll.pdf" 2>/dev/null
    IFS=x read -r w h <<<"$roll"
    width=$(px "$(awk -v v="$w" 'BEGIN { print v * 72 / 25.4 }')" $resolution)
    height=$(px "$(awk -v v="$h" 'BEGIN { print v * 72 / 25.4 }')" $resolution)
    for ((page = 1; page <= ${#texts[@]}; page++)); do
        # Texts of at most 9 points.
        inside "roll $roll: ${texts[page - 1]}" "$(ink_box "$work/roll-$page.pgm")" "$width" "$height" \
            "$(px "$(awk 'BEGIN { print 72 / 25.4 }')" $resolution)" "$(px 0.054 $resolution | awk '{ print $1 + 1 }')"
    done
done

# Covers, each drawn on a page 2 mm larger every way, so that ink past the
# canvas shows: the PDF with its MediaBox widened, the EPS moved onto a
# larger page, the SVG with its viewBox widened (rsvg-convert makes a PDF
# of it).
margin=$(awk 'BEGIN { printf "%.3f", 2 * 72 / 25.4 }')
plus() { awk -v v="$1" -v m="$margin" 'BEGIN { printf "%.3f", v + 2 * m }'; }
for text in "978-0-306-40615-7" "979-0-2306-7118-7 12" "ISSN 0317-8471 05"; do
    for percent in 80 100 200; do
        resolution=$((percent == 200 ? 600 : 1200))
        for format in pdf svg eps; do
            file=$work/cover.$format page=$work/cover.pgm
            rm -f "$page"
            # shellcheck disable=SC2086
            "$program" --cover --size $percent --format $format --output "$file" $text >/dev/null
            case $format in
            pdf) read -r w h < <(grep -ao 'MediaBox \[0 0 [0-9.]* [0-9.]*' "$file" | awk '{ print $4, $5 }')
                 # (ghostscript mends the cross-reference offsets this moves)
                 awk -v m="$margin" '/^\/MediaBox \[0 0 / { gsub(/[][]/, ""); printf "/MediaBox [-%s -%s %.3f %.3f]\n", m, m, $4 + m, $5 + m; next } { print }' \
                     "$file" >"$work/wide.pdf"
                 gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgm -r$resolution -o "$page" "$work/wide.pdf" 2>/dev/null ;;
            eps) read -r w h < <(grep -a 'HiResBoundingBox' "$file" | awk '{ print $4, $5 }')
                 gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgm -r$resolution -dFIXEDMEDIA -dDEVICEWIDTHPOINTS="$(plus "$w")" \
                     -dDEVICEHEIGHTPOINTS="$(plus "$h")" -o "$page" -c "$margin $margin translate" -f "$file" 2>/dev/null ;;
            svg) read -r w h < <(grep -o 'viewBox="0 0 [0-9.]* [0-9.]*' "$file" | tr -d '"' | awk '{ print $3, $4 }')
                 sed -E "s/width=\"[0-9.]+mm\" height=\"[0-9.]+mm\" viewBox=\"0 0 [0-9.]+ [0-9.]+\"/width=\"$(awk -v v="$w" 'BEGIN { print v + 4 }')mm\" height=\"$(awk -v v="$h" 'BEGIN { print v + 4 }')mm\" viewBox=\"-2 -2 $(awk -v v="$w" 'BEGIN { print v + 4 }') $(awk -v v="$h" 'BEGIN { print v + 4 }')\"/" \
                     "$file" >"$work/wide.svg"
                 rsvg-convert -f pdf -o "$work/wide.pdf" "$work/wide.svg"
                 gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgm -r$resolution -o "$page" "$work/wide.pdf" 2>/dev/null
                 w=$(awk -v v="$w" 'BEGIN { print v * 72 / 25.4 }') h=$(awk -v v="$h" 'BEGIN { print v * 72 / 25.4 }') ;;
            esac
            # The digits' size: 2.75 mm tall at 100 % (their capitals' 718/1000).
            slack=$(awk -v p="$percent" -v r="$resolution" 'BEGIN { printf "%.2f", 0.006 * 2.75 / 0.718 * p / 100 / 25.4 * r + 1 }')
            inside "cover $text at $percent % as $format" "$(ink_box "$page")" "$(px "$(plus "$w")" $resolution)" \
                "$(px "$(plus "$h")" $resolution)" "$(px "$margin" $resolution)" "$slack"
        done
    done
done

echo "ink: $passed passed, $failed failed"
((failed == 0))
