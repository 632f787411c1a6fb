#!/usr/bin/env bash
# Label sheets read back with real tools: every page is rendered at 300 dpi
# once (pdftoppm), every cell cut out of that render (pgm_cut: the pixels
# pdftoppm -x -y -W -H renders for the cell, but for a glyph's anti-aliasing;
# checked on one sheet and one roll) and decoded with zbarimg, which must
# find the right EAN-13 in the right cell and nothing in cells left empty;
# page count and paper size from qpdf and pdfinfo. Then templates too small,
# bad lines, the liberal list reader, and file faults.
#   sheets.sh PROGRAM PGM_CUT
set -uo pipefail
source "$(dirname "$0")/checks.sh"
source "$(dirname "$0")/cells.sh"
require_tools qpdf pdftoppm zbarimg pdfinfo
work=$(mktemp -d)
chmod 755 "$work"
cp "$1" "$work/labelgen"
program=$work/labelgen
pgm_cut=$(realpath "$2")
trap 'umount -q "$work"/*/ 2>/dev/null; rm -rf "$work"' EXIT

# cell_boxes SHEET TEMPLATE EXPECTED OUT [same-as-render]: the boxes of every
# cell of SHEET for TEMPLATE (its grid in mm as "cols rows w h left top hpitch
# vpitch") with the EANs expected cell by cell, one a line ("-" for an empty
# cell), into OUT/boxes.txt; prints the decode jobs for them, "SHEET OUT
# COMPARE FIRST LAST" (some 20 cells a job). With "same-as-render", the cuts
# of page 1 are also compared with pdftoppm's own renders of those boxes (a
# cut that differs counts as wrong).
cell_boxes() {
    local pdf=$1 grid=$2 expected=$3 out=$4 compare=${5:--}
    read -r cols rows w h left top hp vp <<<"$grid"
    mkdir -p "$out"
    # One line a box: page, x, y, width, height, file, the EAN it must give.
    # The cell's box in pixels at 300 dpi, from the sheet's top left, as cut,
    # and shifted by 1 mm (12 pixels) each way, as a printer may misplace it:
    # each must still decode to its own EAN.
    awk -v cols="$cols" -v rows="$rows" -v l="$left" -v t="$top" -v hp="$hp" -v vp="$vp" -v w="$w" -v h="$h" -v out="$out" '
        BEGIN { k = 300 / 25.4; split("0 0 12 0 -12 0 0 12 0 -12", shift, " ") }
        {
            n = NR - 1; page = int(n / (cols * rows)) + 1; cell = n % (cols * rows)
            c = cell % cols; r = int(cell / cols)
            x = int((l + c * hp) * k); y = int((t + r * vp) * k); bw = int(w * k); bh = int(h * k)
            for (i = 1; i <= 10; i += 2) {
                dx = shift[i]; dy = shift[i + 1]
                sx = x + dx < 0 ? 0 : x + dx; sy = y + dy < 0 ? 0 : y + dy
                printf "%d %d %d %d %d %s/cell-%d-%d_%d.pgm %s\n", page, sx, sy, bw, bh, out, n, dx, dy, $0
            }
        }' "$expected" >"$out/boxes.txt"
    local pages per_job=$((20 / (cols * rows))) first
    pages=$(tail -1 "$out/boxes.txt" | cut -d' ' -f1)
    ((per_job < 1)) && per_job=1
    for ((first = 1; first <= pages; first += per_job)); do
        echo "$pdf $out $compare $first $((first + per_job - 1 < pages ? first + per_job - 1 : pages))"
    done
}

# Every template, and one custom: the right EAN in the right cell, empty
# cells left by --start, copies with --copies, pages and paper size.
make_isbns 40 7 >"$work/isbns.tsv"
cut -f1 "$work/isbns.tsv" | sed 's/$/\r/' >"$work/list.txt"
# Every sheet is made first, then all their pages are decoded side by side,
# then each is checked.
made=()
while read -r name cols rows w h left top hp vp paper size start copies; do
    grid="$cols $rows $w $h $left $top $hp $vp"
    size=${size//_/ }
    dir="$work/t-${name//:/_}"
    mkdir -p "$dir"
    cp "$work/list.txt" "$dir/l.txt"
    start_option=(--start "$start")
    [[ $name == roll:* ]] && start_option=()  # a roll has no cells to leave empty
    "$program" --sheet "$name" "${start_option[@]}" --copies "$copies" --output "$dir/sheet.pdf" "$dir/l.txt" >"$dir/out.txt"
    status=$?
    { for ((i = 1; i < start; i++)); do echo -; done
      cut -f2 "$work/isbns.tsv" | while read -r ean; do for ((i = 0; i < copies; i++)); do echo "$ean"; done; done
    } >"$dir/expected.txt"
    filled=$(wc -l <"$dir/expected.txt")
    pages=$(((filled + cols * rows - 1) / (cols * rows)))
    # The rest of the last page stays empty.
    for ((i = filled; i < pages * cols * rows; i++)); do echo - >>"$dir/expected.txt"; done
    # A sheet's cells and a roll's (cut short at the page's edge): the cuts are
    # the pixels pdftoppm renders for their boxes.
    compare=""
    [[ $name == a4-3x7 || $name == roll:57x32 ]] && compare=same-as-render
    cell_boxes "$dir/sheet.pdf" "$grid" "$dir/expected.txt" "$dir/cells" "$compare" >>"$work/decode-jobs.txt"
    made+=("$name $status $pages $paper ${size// /_} $start $copies ${compare:--}")
done <<'EOF_TEMPLATES'
a4-3x7 3 7 63.5 38.1 7.25 15.15 66.0 38.1 A4 595.276_x_841.89 1 1
a4-2x7 2 7 99.1 38.1 4.65 15.15 101.6 38.1 A4 595.276_x_841.89 4 1
a4-3x8 3 8 70 37 0 0.5 70 37 A4 595.276_x_841.89 1 2
a4-4x10 4 10 52.5 29.7 0 0 52.5 29.7 A4 595.276_x_841.89 7 1
letter-3x10 3 10 66.675 25.4 4.7625 12.7 69.85 25.4 Letter 612_x_792 2 3
a4:3x5:60x50 3 5 60 50 15 23.5 60 50 A4 595.276_x_841.89 1 1
L7160 3 7 63.5 38.1 7.25 15.15 66.0 38.1 A4 595.276_x_841.89 1 1
l7159 3 8 64 33.9 6.46 12.9 66.54 33.9 A4 595.276_x_841.89 1 1
l7161 3 6 63.5 46.6 7.21 8.7 66.04 46.6 A4 595.276_x_841.89 1 1
l7162 2 8 99.1 33.9 4.65 12.9 101.6 33.9 A4 595.276_x_841.89 1 1
l7173 2 5 99.1 57 4.65 6.0 101.6 57 A4 595.276_x_841.89 1 1
3490 3 8 70 36 0 4.5 70 36 A4 595.276_x_841.89 1 1
5161 2 10 101.6 25.4 3.97 12.7 106.36 25.4 Letter 612_x_792 1 1
5163 2 5 101.6 50.8 3.97 12.7 106.36 50.8 Letter 612_x_792 1 1
roll:57x32 1 1 57 32 0 0 57 32 roll 161.575_x_90.709 1 1
roll:62x29 1 1 62 29 0 0 62 29 roll 175.748_x_82.205 1 2
l7651 5 13 38.1 21.2 4.75 10.7 40.6 21.2 A4 595.276_x_841.89 30 1
roll:50x25 1 1 50 25 0 0 50 25 roll 141.732_x_70.866 1 1
roll:54x25 1 1 54 25 0 0 54 25 roll 153.071_x_70.866 1 1
EOF_TEMPLATES
decode "$work/decode-jobs.txt"
for sheet in "${made[@]}"; do
    read -r name status pages paper size start copies compare <<<"$sheet"
    size=${size//_/ }
    [[ $compare == - ]] && compare=""
    dir="$work/t-${name//:/_}"
    wrong=$(wrong_cells "$dir/cells")
    check "$name (start $start, copies $copies): status 0, qpdf --check, $pages pages of $paper ($size pt), every cell right${compare:+ (page 1 cut as pdftoppm renders each box, within 0.1 % of its pixels)}, labels placed counted, printed at actual size" \
        '((status == 0)) && qpdf --check "$dir/sheet.pdf" >/dev/null 2>&1 && [[ $(qpdf --show-npages "$dir/sheet.pdf") == "$pages" ]] && pdfinfo "$dir/sheet.pdf" | grep -q "Page size: *$size pts" && ((wrong == 0)) && [[ $(cat "$dir/out.txt") == "Hoja: $dir/sheet.pdf ($((40 * copies)) etiquetas, $pages páginas)" ]] && [[ $(qpdf --show-object=1 "$dir/sheet.pdf") == *"/PrintScaling /None"* ]] || { cat "$dir/cells"/wrong-*.txt | head -3; false; }'
done

# 300 lines: 15 A4 sheets of 21 labels, every label in its cell.
dir="$work/three-hundred"
mkdir -p "$dir"
make_isbns 300 11 >"$dir/isbns.tsv"
cut -f1 "$dir/isbns.tsv" | sed 's/$/\r/' >"$dir/pedido.txt"
(cd "$dir" && "$program" --sheet a4-3x7 pedido.txt >"$dir/out.txt")
status=$?
cut -f2 "$dir/isbns.tsv" >"$dir/expected.txt"
cell_boxes "$dir/pedido-etiquetas.pdf" "3 7 63.5 38.1 7.25 15.15 66.0 38.1" "$dir/expected.txt" "$dir/cells" >"$dir/jobs.txt"
decode "$dir/jobs.txt"
wrong=$(wrong_cells "$dir/cells")
check '300 lines: one PDF beside the list (pedido-etiquetas.pdf), 15 A4 sheets, all 300 labels decode in their cells' \
    '((status == 0 && wrong == 0)) && [[ $(qpdf --show-npages "$dir/pedido-etiquetas.pdf") == 15 && $(cat "$dir/out.txt") == "Hoja: pedido-etiquetas.pdf (300 etiquetas, 15 páginas)" ]]'

# A template whose cells cannot hold an 80 % module: refused, nothing written.
dir="$work/small"
mkdir -p "$dir"
cp "$work/list.txt" "$dir/l.txt"
output=$("$program" --sheet a4:8x12:25x24 "$dir/l.txt" 2>&1)
status=$?
check 'a template too small for an 80 % module: exit 64, one clear line and the usage, no file' \
    '((status == 64)) && [[ $output == "labelgen: plantilla a4:8x12:25x24: las etiquetas son demasiado pequeñas"*$'"'"'\nuso: labelgen'"'"'* && $(ls "$dir") == l.txt ]]'
for wrong_usage in "--sheet" "--sheet nada l.txt" "--sheet a4-3x7 --copies 0 l.txt" "--sheet a4-3x7 --start 22 l.txt" "--frobnicate l.txt" "--sheet a4-3x7"; do
    output=$(cd "$dir" && "$program" $wrong_usage 2>&1)
    status=$?
    # An unknown template's line is followed by one of where it was looked for.
    lines=3
    [[ $wrong_usage == "--sheet nada l.txt" ]] && lines=4
    check "\"$wrong_usage\": exit 64, a line naming it and the sheet's usage, nothing written" \
        '((status == 64)) && (($(wc -l <<<"$output") == lines)) && [[ $output == "labelgen: "*$'"'"'\nuso: labelgen --sheet '"'"'* && $(ls "$dir") == l.txt ]] &&
         { ((lines == 3)) || [[ $(sed -n 2p <<<"$output") == "labelgen: buscada en las 13 incorporadas"* ]]; }'
done

# A stop in the middle of a long sheet (999 copies of each line) ends the run
# at once by its signal, with no sheet and no temporary file. The signal
# goes once the run has written 1 to 8 MiB of its sheet (its write count in
# /proc); a run that ended first is said so and tried again at half that.
dir="$work/stop"
mkdir -p "$dir"
for _ in $(seq 2000); do echo 9780306406157; done >"$dir/l.txt"
bytes_written() { awk '/^wchar:/ { print $2 }' "/proc/$1/io" 2>/dev/null || echo 0; }
# A stop is seen at the next block the run writes: about 5 ms in the
# release build. The sanitizers make that drawing and the unwinding several
# times slower (about 35 ms), and a loaded machine multiplies both: under
# them the bound is five times the release's.
most_ms=1000
[[ ${LABELGEN_SANITIZED:-0} == 1 ]] && most_ms=5000
# (SIGINT and SIGQUIT are ignored by a script's background jobs: the terminal tests
# send those.)
for signal in TERM HUP; do
    at=$(((RANDOM % 8 + 1) << 20))
    for ((;;)); do
        "$program" --sheet a4:1x1:210x297 --copies 999 "$dir/l.txt" >/dev/null 2>&1 &
        pid=$!
        while kill -0 $pid 2>/dev/null && (($(bytes_written $pid) < at)); do sleep 0.001; done
        started=$(date +%s%N)
        kill -$signal $pid 2>/dev/null
        wait $pid 2>/dev/null
        status=$?
        took=$((($(date +%s%N) - started) / 1000000))
        ((status == 128 + $(kill -l $signal) || at < 4096)) && break
        echo "  not run: the run ended (status $status) before SIG$signal at $at bytes written; again at $((at / 2))"
        rm -f "$dir"/*.pdf
        at=$((at / 2))
    done
    check "SIG$signal during --copies 999, $at bytes written: ended by it in ${took} ms (at most $most_ms), no sheet, no temporary file" \
        '((status == 128 + $(kill -l $signal) && took <= most_ms)) && [[ $(ls -A "$dir") == l.txt ]]'
done

# The sheet's bounds: 99,900 one-label pages are made in flat memory (at most
# 16 MiB) and pass qpdf; a line that would pass 100,000 pages is refused with
# one line naming the bound, status 64, no sheet.
dir="$work/bounds"
mkdir -p "$dir"
for _ in $(seq 101); do echo 9780306406157; done >"$dir/l.txt"
head -100 "$dir/l.txt" >"$dir/m.txt"
if command -v /usr/bin/time >/dev/null; then
    /usr/bin/time -f %M -o "$work/peak" "$program" --sheet a4:1x1:210x297 --copies 999 "$dir/m.txt" >/dev/null
    status=$?
    most=16384
    if [[ ${LABELGEN_SANITIZED:-0} == 1 ]]; then
        echo "skipped: the 16 MiB peak memory bound: the sanitizers keep memory of their own"
        most=100000000
    fi
    check "99,900 pages: status 0, qpdf passes them, peak memory $(cat "$work/peak") KiB (at most $most KiB)" \
        '((status == 0 && $(cat "$work/peak") <= most)) && qpdf --check "$dir/m-etiquetas.pdf" >/dev/null && [[ $(qpdf --show-npages "$dir/m-etiquetas.pdf") == 99900 ]]'
    rm -f "$dir/m-etiquetas.pdf"
else
    echo "skipped: peak memory of a 99,900-page sheet: /usr/bin/time is not installed"
fi
output=$("$program" --sheet a4:1x1:210x297 --copies 999 "$dir/l.txt" 2>&1)
status=$?
check 'a line past 100,000 pages: status 64, the line and the bound named, no sheet' \
    '((status == 64)) && [[ $output == "línea 101: la hoja pasaría de 100000 páginas o 5000000 etiquetas;"*"No se ha escrito la hoja." && $(ls "$dir") == $'"'"'l.txt\nm.txt'"'"' ]]'

# A sheet name longer than the file system holds: error 64 at the sheet's
# creation, before a line of the list is read (its bad line is never reported).
dir="$work/long-name"
mkdir -p "$dir"
printf 'xyz\n' >"$dir/l.txt"
output=$("$program" --sheet a4-3x7 --output "$dir/$(printf 'x%.0s' $(seq 300)).pdf" "$dir/l.txt" 2>&1)
status=$?
check 'a name of 304 bytes: "Error 64  at pgm-ctr: 510", status 1, the list not read, nothing written' \
    '((status == 1)) && [[ $output == $'"'"'\nError 64  at pgm-ctr: 510 \n     El sistema de ficheros no admite el nombre:'"'"'* && $(ls -A "$dir") == l.txt ]]'

# Outputs that are no regular file get the sheet as a stream, and stay what
# they are; a symbolic link gets the file it names replaced, the link kept.
dir="$work/streams"
mkdir -p "$dir/sub"
printf '9788473055581\n0-306-40615-2\n' >"$dir/l.txt"
"$program" --sheet a4-3x7 --output "$dir/ref.pdf" "$dir/l.txt" >/dev/null
"$program" --sheet a4-3x7 --output - "$dir/l.txt" >"$dir/stdout.pdf" 2>"$dir/stderr.txt"
status=$?
check '--output -: the sheet alone on the standard output, the closing line on the standard error' \
    '((status == 0)) && cmp -s "$dir/ref.pdf" "$dir/stdout.pdf" && [[ $(cat "$dir/stderr.txt") == "Hoja: - (2 etiquetas, 1 página)" ]]'
"$program" --sheet a4-3x7 --output /dev/stdout "$dir/l.txt" 2>/dev/null | cat >"$dir/pipe.pdf"
check '--output /dev/stdout into a pipe: the sheet alone, streamed' 'cmp -s "$dir/ref.pdf" "$dir/pipe.pdf"'
mkfifo "$dir/fifo.pdf"
cat "$dir/fifo.pdf" >"$dir/from-fifo.pdf" &
reader=$!
"$program" --sheet a4-3x7 --output "$dir/fifo.pdf" "$dir/l.txt" >/dev/null
status=$?
wait $reader
check 'a FIFO: its reader gets the sheet, status 0, and it stays a FIFO' \
    '((status == 0)) && cmp -s "$dir/ref.pdf" "$dir/from-fifo.pdf" && [[ -p $dir/fifo.pdf ]]'
printf 'an earlier sheet\n' >"$dir/real.pdf"
ln -s real.pdf "$dir/link.pdf"
ln -s sub/new.pdf "$dir/dangling.pdf"
"$program" --sheet a4-3x7 --output "$dir/link.pdf" "$dir/l.txt" >/dev/null &&
    "$program" --sheet a4-3x7 --output "$dir/dangling.pdf" "$dir/l.txt" >/dev/null
status=$?
check 'symbolic links: the files they name get the sheet (also one not there yet), the links stay' \
    '((status == 0)) && [[ -L $dir/link.pdf && -L $dir/dangling.pdf ]] && cmp -s "$dir/ref.pdf" "$dir/real.pdf" && cmp -s "$dir/ref.pdf" "$dir/sub/new.pdf"'
# Devices, in a private mount namespace with a /dev of its own: the
# machine's /dev is never written.
if [[ $(id -u) == 0 ]] && unshare -m true 2>/dev/null; then
    output=$(unshare -m bash -c '
        mount -t tmpfs -o size=1m tmpfs /dev || exit 99
        mknod -m 666 /dev/null c 1 3 && mknod -m 666 /dev/full c 1 7 && ln -s /proc/self/fd/1 /dev/stdout || exit 99
        "$1" --sheet a4-3x7 --output /dev/null "$2" >/dev/null; echo "null=$?"
        "$1" --sheet a4-3x7 --output /dev/full "$2" 2>&1; echo "full=$?"
        "$1" --sheet a4-3x7 --output /dev/stdout "$2" 2>/dev/null | cmp -s - "$3"; echo "stdout=$?"
        [[ -c /dev/null && -c /dev/full && -L /dev/stdout ]] && echo "devices kept"' _ "$program" "$dir/l.txt" "$dir/ref.pdf" 2>&1)
    if grep -q '^null=' <<<"$output"; then
        check '/dev/null, /dev/full (Error 61 at 530, status 1) and /dev/stdout written into, never replaced' \
            '[[ $output == *"null=0"*"Error 61  at pgm-ctr: 530 "*"full=1"*"stdout=0"*"devices kept"* ]]'
    else
        echo "skipped: device outputs: mounting a /dev of its own is not allowed here"
    fi
else
    echo "skipped: device outputs: they need root and a private mount namespace"
fi

# An output that is the list itself, by any spelling or link, or a directory:
# refused, the list untouched.
dir="$work/self"
mkdir -p "$dir/hojas"
cp "$work/list.txt" "$dir/l.txt"
ln -s l.txt "$dir/link.txt"
for output in "$dir/l.txt" "$dir/./l.txt" "$dir/link.txt" "$dir/hojas"; do
    result=$(cd "$dir" && "$program" --sheet a4-3x7 --output "$output" l.txt 2>&1)
    status=$?
    check "--output $output: exit 64, one line and the usage, the list untouched, nothing written" \
        '((status == 64)) && (($(wc -l <<<"$result") == 3)) && cmp -s "$work/list.txt" "$dir/l.txt" && [[ $(ls -A "$dir" | sort | tr "\n" " ") == "hojas l.txt link.txt " && -z $(ls -A "$dir/hojas") ]]'
done

# Bad lines: each reported with its number, no sheet, an earlier one untouched.
dir="$work/bad"
mkdir -p "$dir"
printf 'an earlier sheet\n' >"$dir/l-etiquetas.pdf"
{ head -3 "$work/list.txt"; printf 'xyz\r\n'; head -6 "$work/list.txt" | tail -3; printf '978-84-7305-558-1-\r\n\r\n12345\r\n'; } >"$dir/l.txt"
output=$("$program" --sheet a4-3x7 "$dir/l.txt" 2>&1)
status=$?
check 'bad lines: all reported with their numbers, exit 2, no sheet, the earlier one byte-identical' \
    '((status == 2)) && [[ $output == "línea 4: no es un ISBN: xyz"$'"'"'\n'"'"'"línea 8: no es un ISBN: 978-84-7305-558-1-"$'"'"'\n'"'"'"línea 10: no es un ISBN: 12345"$'"'"'\n'"'"'"No se ha escrito la hoja." ]] && [[ $(cat "$dir/l-etiquetas.pdf") == "an earlier sheet" && $(ls -A "$dir" | wc -l) == 2 ]]'

# The liberal reader: the same sheet from LF, CR LF and CR lists, blanks,
# comments, an empty line, a byte order mark and a spreadsheet's export.
dir="$work/liberal"
mkdir -p "$dir"
cut -f1 "$work/isbns.tsv" | head -10 >"$dir/lf.txt"
sed 's/$/\r/' "$dir/lf.txt" >"$dir/crlf.txt"
tr '\n' '\r' <"$dir/lf.txt" >"$dir/cr.txt"
{ printf '\xef\xbb\xbf# pedido de diciembre\n\n'; sed 's/^/   /; s/$/  /' "$dir/lf.txt"; } >"$dir/blanks.txt"
{ printf 'ISBN;Título;Cantidad\r\n'; sed 's/$/;"Un libro, con coma";2\r/' "$dir/lf.txt"; } >"$dir/export.csv"
sed -i '1s/^ISBN/# ISBN/' "$dir/export.csv"
sed 's/$/\t12,50\tpedido/' "$dir/lf.txt" >"$dir/tabs.txt"
same=1
for list in lf crlf cr blanks tabs; do
    "$program" --sheet a4-3x7 --output "$dir/$list.pdf" "$dir/$list.txt" >/dev/null || same=0
done
"$program" --sheet a4-3x7 --output "$dir/export.pdf" "$dir/export.csv" >/dev/null || same=0
for list in crlf cr blanks tabs export; do cmp -s "$dir/lf.pdf" "$dir/$list.pdf" || { echo "  $list differs"; same=0; }; done
check 'LF, CR LF and CR lists, blanks, comments, a byte order mark and spreadsheet exports give the same sheet' '((same))'

# A list named "-x.txt" after "--"; a warned label: status 3.
dir="$work/dash"
mkdir -p "$dir"
printf '84-730555-8-0\r\n' >"$dir/-x.txt"
output=$(cd "$dir" && "$program" --sheet a4-3x7 --allow-invalid -- -x.txt 2>&1)
status=$?
check '"--" ends the options; with --allow-invalid a text that is no valid ISBN warns with its line, status 3' \
    '((status == 3)) && [[ $output == *"Aviso: línea 1: 84-730555-8-0 no es un ISBN válido"*"(su carácter de control sería 6)"* && -f $dir/-x-etiquetas.pdf ]]'

# File faults: an error report, exit 1, no temporary file, the list and an
# earlier sheet untouched.
expect_fault() {
    local name=$1 dir=$2 status=$3 output=$4 error=$5
    check "$name: Error $error at a sheet step (510-550), exit 1, no temporary file, the earlier sheet untouched" \
        '((status == 1)) && grep -q "^Error $error  at pgm-ctr: 5[1-5]0 \$" <<<"$output" && ! compgen -G "$dir/.*.tmp" >/dev/null && [[ $(cat "$dir/l-etiquetas.pdf") == "an earlier sheet" ]]'
}
dir="$work/refused"
mkdir -p "$dir"
cp "$work/list.txt" "$dir/l.txt"
printf 'an earlier sheet\n' >"$dir/l-etiquetas.pdf"
chmod 644 "$dir"/*
if [[ $(id -u) == 0 ]]; then
    output=$(setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$program" --sheet a4-3x7 "$dir/l.txt" 2>&1)
else
    chmod 555 "$dir"
    output=$("$program" --sheet a4-3x7 "$dir/l.txt" 2>&1)
fi
status=$?
chmod 755 "$dir"
expect_fault "access refused" "$dir" "$status" "$output" 75
if unshare -m true 2>/dev/null; then
    for fault in "disk full:64k:rw:61" "read-only file system:1m:ro:70"; do
        IFS=: read -r name size mode error <<<"$fault"
        dir="$work/tmpfs-${mode}"
        mkdir -p "$dir"
        output=$(unshare -m bash -c '
            mount -t tmpfs -o size="$3" tmpfs "$1" || exit 99
            cp "$4" "$1/l.txt"
            printf "an earlier sheet\n" >"$1/l-etiquetas.pdf"
            [[ $5 == ro ]] && { mount -o remount,ro "$1" || exit 99; }
            "$2" --sheet a4-3x7 --copies 40 "$1/l.txt"
            echo "status=$?"
            cp -a "$1" "$1.copy"' _ "$dir" "$program" "$size" "$work/list.txt" "$mode" 2>&1)
        if grep -q '^status=' <<<"$output"; then
            expect_fault "$name" "$dir.copy" "$(sed -n 's/^status=//p' <<<"$output")" "$output" "$error"
        else
            echo "skipped: $name: mounting a tmpfs is not allowed here"
        fi
    done
else
    echo "skipped: disk full and read-only file system: no private mount namespace here (unshare -m refused)"
fi

echo "$passed passed, $failed failed"
((failed == 0))
