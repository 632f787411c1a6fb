#!/usr/bin/env bash
# The calibration page and the printers' corrections, read back with real
# tools: the page passes qpdf, its rules, cell edges and corner crosses
# stand where a render at 10 pixels a millimetre (pdftoppm) puts them, its
# centimetres numbered where pdftotext finds the numbers; a correction is
# saved, edited by hand and read again, and every word of a sheet or roll
# made with it lies where that shift and scale put it (pdftotext -bbox); a
# settings file that is none is refused naming its line.
#   calibration.sh PROGRAM
set -uo pipefail
source "$(dirname "$0")/checks.sh"
require_tools qpdf pdftoppm pdftotext pdfinfo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
program=$1
export XDG_CONFIG_HOME=$work/config
settings=$XDG_CONFIG_HOME/labelgen/printers.conf
cd "$work" || exit 1

# dark_runs PGM ROW|COLUMN INDEX: the centres, in tenths of a pixel, of the
# runs of dark pixels along that row or column of a binary 8-bit PGM.
dark_runs() {
    perl -e '
        local $/; open my $f, "<", $ARGV[0] or die; binmode $f; my $d = <$f>;
        $d =~ s/^P5\s+(\d+)\s+(\d+)\s+\d+\s//s or die; my ($w, $h) = ($1, $2);
        my ($along, $at) = @ARGV[1, 2]; my $n = $along eq "row" ? $w : $h;
        my ($start, @centres);
        for my $i (0 .. $n) {
            my $v = $i == $n ? 255 : ord(substr($d, $along eq "row" ? $at * $w + $i : $i * $w + $at, 1));
            if ($v < 192) { $start //= $i } elsif (defined $start) { push @centres, int(($start + $i - 1) * 5 + 0.5); undef $start }
        }
        print join(" ", @centres), "\n"' "$@"
}
# near WANT GOT: whether the centres (tenths of a pixel) are the wanted
# ones (pixels), each within a pixel, a tenth of a millimetre.
near() {
    local -a want=($1) got=($2)
    ((${#want[@]} == ${#got[@]})) || return 1
    local i
    for ((i = 0; i < ${#want[@]}; i++)); do
        local d=$((got[i] - want[i] * 10))
        ((d >= -10 && d <= 10)) || return 1
    done
}

# A grid clear of the rules: two columns of 80 x 100 mm cells from (20, 30),
# 90 mm apart, two rows.
grid='a4:2x2:80x100:20;30:90;100'
"$program" --calibrate "$grid" >out.txt 2>&1
status=$?
pdf=a4_2x2_80x100_20_30_90_100-calibracion.pdf
check 'the calibration page: status 0, its line, one A4 page (595.276 x 841.89 pt) that qpdf passes, PDF 1.4 at actual size' \
    '((status == 0)) && [[ $(tr "\n" " " <out.txt) == "Calibración: $pdf (imprímala al 100 % en papel normal) " ]] && qpdf --check "$pdf" >/dev/null 2>&1 && [[ $(qpdf --show-npages "$pdf") == 1 ]] && pdfinfo "$pdf" | grep -q "Page size: *595.276 x 841.89 pts" && [[ $(head -c 8 "$pdf") == %PDF-1.4 ]] && [[ $(qpdf --show-object=1 "$pdf") == *"/PrintScaling /None"* ]]'

pdftoppm -r 254 -gray "$pdf" page 2>/dev/null
page=$(ls page*.pgm)
# The top rule at 6.5 mm from the top: a tick every millimetre from 10 to
# 209 mm (the one on the paper's edge may fall off the render); the left
# rule at 6.5 mm from the left: every millimetre from 10 to 296 mm, and the
# rule across the page at half its height.
ticks=$(seq 100 10 2090 | tr '\n' ' ')
check 'the top rule: a tick at every millimetre from 10 to 209 mm, each within 0.1 mm of its place' \
    'near "$ticks" "$(dark_runs "$page" row 65 | cut -d" " -f1-200)"'
ticks=$( (seq 100 10 2960; echo 1485) | sort -n | tr '\n' ' ')
check 'the left rule: a tick at every millimetre from 10 to 296 mm (and the rule across at 148.5 mm), each within 0.1 mm' \
    'near "$ticks" "$(dark_runs "$page" column 65 | cut -d" " -f1-288)"'
check 'through the cells at 85.5 mm: the left rule at 8 mm, the cell edges at 20, 100, 110 and 190 mm, the rule down the middle at 105 mm' \
    'near "80 200 1000 1050 1100 1900" "$(dark_runs "$page" row 855)"'
# Crosses: each arm 2 mm out of its corner, so a corner shows outside its
# cell too: the first cell's top left (20, 30), the last's bottom right (190,
# 230). dark ROW|COLUMN INDEX MM: a line crosses there MM mm along.
dark() {
    local centre
    for centre in $(dark_runs "$page" "$1" "$2"); do ((centre >= $3 * 100 - 10 && centre <= $3 * 100 + 10)) && return 0; done
    return 1
}
check 'crosses at the corners: arms out of the first cell at (20, 30) mm and of the last at (190, 230) mm, 2 mm long' \
    'dark row 295 20 && dark column 185 30 && dark row 2305 190 && dark column 1915 230 && ! dark column 1925 230'
pdftotext -bbox "$pdf" words.html
# The top rule's "15" centred on 150 mm (425.197 pt), the left rule's "20"
# beside its tick at 200 mm (566.929 pt).
check 'centimetres numbered: "15" centred on the top rule at 150 mm, "20" beside the left rule at 200 mm' \
    'awk -F"\"" "/>15<\\/word>/ && \$8 < 40 { c = (\$2 + \$6) / 2; if (c > 425.1 && c < 425.3) ok = 1 } END { exit !ok }" words.html && awk -F"\"" "/>20<\\/word>/ && \$6 < 40 { c = (\$4 + \$8) / 2; if (c > 565.9 && c < 568.4) ok = 1 } END { exit !ok }" words.html'

# words PDF: every word's box, in points from the page's top left, a line each.
words() { pdftotext -bbox "$1" - | sed -n 's/.*xMin="\([^"]*\)" yMin="\([^"]*\)" xMax="\([^"]*\)" yMax="\([^"]*\)">\(.*\)<\/word>/\1 \2 \3 \4 \5/p'; }
# moved PLAIN CORRECTED DX DY SX SY: whether each word of CORRECTED is the
# same word of PLAIN moved DX, DY mm and scaled SX, SY % from the top left,
# within 0.002 pt (the file's thousandths), on every page (20 words at least).
moved() {
    paste -d' ' <(words "$1") <(words "$2") | awk -v dx="$3" -v dy="$4" -v sx="$5" -v sy="$6" '
        function off(a, b) { d = a - b; return d < -0.002 || d > 0.002 }
        BEGIN { k = 72 / 25.4; dx *= k; dy *= k; sx /= 100; sy /= 100 }
        NF != 10 || $5 != $10 { bad++; next }
        off($6, dx + sx * $1) || off($8, dx + sx * $3) || off($7, dy + sy * $2) || off($9, dy + sy * $4) { bad++ }
        { n++ }
        END { exit bad > 0 || n < 20 }'
}

printf '9780306406157\n979-10-90636-07-1\n' >l.txt
# Made before any correction is saved: as they always were.
"$program" --sheet a4-3x7 --copies 11 --output plain.pdf l.txt >/dev/null
"$program" --roll 57x32 --copies 3 --output roll-plain.pdf l.txt >/dev/null
"$program" --printer oficina --shift 1.5,-2 --scale 102,98.5 --save >out.txt 2>&1
status=$?
check 'saved: status 0, its line naming the file, a text file with the default and the section' \
    '((status == 0)) && [[ $(cat out.txt | tr "\n" " ") == "Impresora oficina: corrección guardada en "*"$settings " ]] && grep -qx "default = oficina" "$settings" && grep -qx "\[oficina\]" "$settings" && grep -qx "shift = 1,5;-2" "$settings" && grep -qx "scale = 102;98,5" "$settings"'
"$program" --sheet a4-3x7 --copies 11 --printer oficina --output fixed.pdf l.txt >/dev/null
check 'a sheet with --printer oficina: every word of both pages moved 1.5, -2 mm and scaled 102 %, 98.5 % from the top left' \
    'moved plain.pdf fixed.pdf 1.5 -2 102 98.5'
"$program" --sheet a4-3x7 --copies 11 --shift 0.5,0.5 --output default.pdf l.txt >/dev/null
check 'without --printer the saved default applies, and --shift goes on top of it (2, -1.5 mm)' \
    'moved plain.pdf default.pdf 2 -1.5 102 98.5'
"$program" --roll 57x32 --copies 3 --printer oficina --output roll-fixed.pdf l.txt >/dev/null
check 'a roll with --printer oficina: every word of each label page moved and scaled alike' \
    'moved roll-plain.pdf roll-fixed.pdf 1.5 -2 102 98.5'

# Edited by hand: another printer, comments, blanks, CR LF, a new default.
cp "$settings" saved.conf
{
    sed 's/^shift = .*/shift = -1,0.25  /' saved.conf | sed 's/^default = .*/  default=almacen/'
    printf '# la otra\r\n[ almacen ]\r\nscale = 99;101\r\n'
} >"$settings"
"$program" --sheet a4-3x7 --copies 11 --printer oficina --output edited.pdf l.txt >/dev/null
"$program" --sheet a4-3x7 --copies 11 --output other.pdf l.txt >/dev/null
check 'edited by hand and read again: the new shift of oficina, the new default almacen with its scale alone' \
    'moved plain.pdf edited.pdf -1 0.25 102 98.5 && moved plain.pdf other.pdf 0 0 99 101'
"$program" --printer almacen --shift "0;1" --save >/dev/null
check 'saved again: the values given replace, the scale kept, both printers and the default stay' \
    'grep -qx "default = almacen" "$settings" && [[ $(grep -c "^\[" "$settings") == 2 ]] && grep -A2 -x "\[almacen\]" "$settings" | grep -qx "shift = 0;1" && grep -A2 -x "\[almacen\]" "$settings" | grep -qx "scale = 99;101"'

# Settings that are none: refused with the file and line, nothing written,
# the file as it was.
cases=(
    "3|[a]\nshift = 1;1\nscale = 104;100\n|valor no válido de scale: 104;100 (SX;SY en % del tamaño real, de 97 a 103)"
    "2|[a]\nshift 1,1\n|línea no válida: shift 1,1"
    "1|shift = 1,1\n|línea no válida: shift = 1,1"
    "4|[a]\n\n# x\n[a]\n|impresora repetida: a"
    "1|default = b\n[a]\n|la impresora por omisión no tiene sección: b"
    "2|[a]\nshift = 6;0\n|valor no válido de shift: 6;0 (DX;DY en mm, de -5 a 5)"
)
for case in "${cases[@]}"; do
    IFS='|' read -r line text words <<<"$case"
    printf "$text" >"$settings"
    cp "$settings" before.conf
    rm -f refused.pdf
    output=$("$program" --sheet a4-3x7 --output refused.pdf l.txt 2>&1)
    status=$?
    saved=$("$program" --printer a --shift "1;1" --save 2>&1)
    saved_status=$?
    check "settings refused at line $line ($words): status 78, one line naming file and line, no sheet, saving refused too, the file untouched" \
        '((status == 78 && saved_status == 78)) && [[ $(tr "\n" " " <<<"$output") == "labelgen: $settings:$line: $words " ]] && [[ $saved == "$output" ]] && [[ ! -e refused.pdf ]] && cmp -s before.conf "$settings"'
done
# Settings that are there but cannot be read (a disk's error, strace's
# fault injection on their path alone) are told as the file's error, never
# taken for none: a sheet made without its printer's correction would
# print off, unsaid. A look at them that fails once is looked past.
if command -v strace >/dev/null; then
    # (LeakSanitizer cannot work under ptrace: a sanitizer build's leak check is off here.)
    export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
    printf 'default = a\n\n[a]\nshift = 3;2\n' >"$settings"
    "$program" --sheet a4-3x7 --output corrected.pdf l.txt >/dev/null 2>&1
    rm -f refused.pdf
    output=$(strace -f -o /dev/null -e inject=newfstatat,openat:error=EIO -P "$settings" \
        "$program" --sheet a4-3x7 --output refused.pdf l.txt 2>&1)
    status=$?
    check 'settings that cannot be read: status 1, the error naming them, no sheet' \
        '((status == 1)) && [[ $output == *"Error 57  at pgm-ctr: 410 "*"$settings"* ]] && [[ ! -e refused.pdf ]] || { echo "$output"; false; }'
    output=$(strace -f -o /dev/null -e inject=newfstatat:error=EIO:when=1 -P "$settings" \
        "$program" --sheet a4-3x7 --output once.pdf l.txt 2>&1)
    check 'settings whose first look fails: read all the same, the sheet corrected' \
        '(($? == 0)) && cmp -s once.pdf corrected.pdf || { echo "$output"; false; }'
fi
rm -f "$settings"
output=$("$program" --sheet a4-3x7 --printer nadie --output refused.pdf l.txt 2>&1)
check '--printer with nothing saved for it: status 64, one line, no sheet' \
    '(($? == 64)) && [[ $output == "labelgen: no hay corrección guardada para la impresora nadie en"* ]] && [[ ! -e refused.pdf ]]'

# Saves side by side: each reads, changes and writes back the file under
# its lock, so none loses another's printer. 8 at once, 20 rounds.
lost=0
for round in $(seq 20); do
    rm -f "$settings"
    pids=()
    for p in 1 2 3 4 5 6 7 8; do
        "$program" --printer "p$p" --shift "0;0.$p" --save >"saved-$p.txt" 2>&1 &
        pids+=($!)
    done
    statuses=0
    for pid in "${pids[@]}"; do wait "$pid" || statuses=1; done
    kept=$(grep -c '^\[p[1-8]\]$' "$settings")
    ((statuses == 0 && kept == 8)) || { lost=$((lost + 1)); echo "  round $round: $kept of 8 kept, statuses $statuses"; }
done
check '8 saves side by side, 20 rounds: every run says it saved, and every printer is kept every time' '((lost == 0))'
if command -v flock >/dev/null; then
    # A save waits while another holds the lock, and goes on once it is let go.
    flock "$settings.lock" sleep 1 &
    holder=$!
    sleep 0.3
    start=$(date +%s%N)
    "$program" --printer tarde --shift "1;1" --save >/dev/null 2>&1
    status=$?
    took=$((($(date +%s%N) - start) / 1000000))
    wait $holder
    check 'a save while another holds the lock: it waits for it (status 0, the printer kept beside the others)' \
        '((status == 0 && took >= 400)) && grep -qx "\[tarde\]" "$settings" && (($(grep -c "^\[p[1-8]\]$" "$settings") == 8))'
fi

echo "$passed passed, $failed failed"
((failed == 0))
