# Shared by the sheet tests (after checks.sh, which makes random ISBNs): cells cut out of a sheet's
# renders and decoded (pdftoppm, the pgm_cut tool, zbarimg). The caller
# sets and exports pgm_cut, the cutting tool's path.

# decode_pages PDF OUT COMPARE FIRST LAST: one render of each page from FIRST
# to LAST, their boxes (from OUT/boxes.txt) cut out of them, one zbarimg over
# all the cuts (each an image of its own; --xml names the image of every
# symbol found); writes a line for every box that does not give its EAN to
# OUT/wrong-FIRST.txt.
decode_pages() {
    local pdf=$1 out=$2 compare=$3 first=$4 last=$5
    local boxes=$out/boxes-$first.txt page_file page
    awk -v first="$first" -v last="$last" '$1 >= first && $1 <= last' "$out/boxes.txt" >"$boxes"
    pdftoppm -r 300 -gray -f "$first" -l "$last" "$pdf" "$out/page-$first" 2>/dev/null
    {
        for page_file in "$out/page-$first"-*.pgm; do
            [[ -f $page_file ]] || continue
            page=${page_file##*-}
            page=$((10#${page%.pgm}))
            awk -v p="$page" '$1 == p { print $2, $3, $4, $5, $6 }' "$boxes" | "$pgm_cut" "$page_file" || echo "page $page: not cut"
            rm -f "$page_file"
        done
        if [[ $compare == same-as-render && $first == 1 ]]; then
            local x y w h file
            while read -r page x y w h file _; do
                ((page == 1)) || continue
                pdftoppm -r 300 -gray -f 1 -l 1 -x "$x" -y "$y" -W "$w" -H "$h" -singlefile "$pdf" "$out/render" 2>/dev/null
                # (A glyph of the caption may fall on another quarter pixel, so its
                # anti-aliasing may differ: at most 0.1 % of the pixels.)
                [[ $(stat -c %s "$out/render.pgm") == $(stat -c %s "$file") ]] &&
                    (($(cmp -l "$out/render.pgm" "$file" | wc -l) * 1000 <= w * h)) ||
                    echo "$file: not the pixels pdftoppm renders for that box"
            done <"$boxes"
            rm -f "$out/render.pgm"
        fi
        cut -d' ' -f6 "$boxes" | xargs zbarimg -q --xml 2>/dev/null | awk -v boxes="$boxes" '
            BEGIN { while ((getline line <boxes) > 0) { split(line, box, " "); order[++n] = box[6]; want[box[6]] = box[7] } }
            /<source href=/ { file = $0; sub(/.*href=\047/, "", file); sub(/\047.*/, "", file); seen[file] = 1 }
            /CDATA\[/ { data = $0; sub(/.*CDATA\[/, "", data); sub(/\]\].*/, "", data); got[file] = got[file] (symbols[file]++ ? " " : "") data }
            END {
                for (i = 1; i <= n; i++) {
                    f = order[i]
                    g = !(f in seen) ? "(not read)" : f in got ? got[f] : "-"
                    if (g != want[f]) print f ": want " want[f] ", got " g
                }
            }'
    } >"$out/wrong-$first.txt"
    cut -d' ' -f6 "$boxes" | xargs rm -f
}
export -f decode_pages
export pgm_cut

# decode JOBS: the decode jobs side by side, as many as there are cores.
decode() {
    xargs -L 1 -P "$(nproc)" bash -c 'decode_pages "$@"' _ <"$1"
}

# wrong_cells OUT: how many boxes did not give their EAN.
wrong_cells() {
    cat "$1"/wrong-*.txt | wc -l
}
