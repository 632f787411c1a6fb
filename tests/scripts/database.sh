#!/usr/bin/env bash
# The label makers' template database (Debian's glabels-data) through the
# built program, against a reading of its own (glabels_reference.py,
# Python's XML reader): every template is listed or refused as it must be,
# a sheet of every maker, of every unit, of every multi-grid template and
# every roll decodes cell by cell at the database's positions (each cell
# cut out of a 300 dpi render and read by zbarimg), names are taken in any
# case and spacing, the built-ins win, and hostile template files are
# refused with one message naming the file and the line.
#   database.sh PROGRAM PGM_CUT
set -uo pipefail
here=$(dirname "$0")
source "$here/checks.sh"
source "$here/cells.sh"
require_tools qpdf pdftoppm zbarimg python3
folders=()
for folder in /usr/share/libglabels-3.0/templates /usr/share/glabels-qt/templates; do
    [[ -d $folder ]] && folders+=("$folder")
done
if ((${#folders[@]} == 0)); then
    echo "skipped: glabels-data is not installed"
    [[ ${LABELGEN_REQUIRE_TOOLS:-0} == 1 ]] && exit 1
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
program=$(realpath "$1")
pgm_cut=$(realpath "$2")
export XDG_DATA_DIRS=/usr/share

python3 "$here/glabels_reference.py" "${folders[@]}" >"$work/reference.tsv"
count() { awk -F'\t' -v kind="$1" '$2 == kind' "$work/reference.tsv" | wc -l; }

# The table: the built-ins' rows as before, a blank line, the database's
# head, then every sheet and roll of the database in order, with its paper
# and grids.
"$program" --templates >"$work/listing.txt"
status=$?
XDG_DATA_DIRS=$work/nowhere "$program" --templates >"$work/builtins.txt"
listed=$(python3 - "$work/reference.tsv" "$work/listing.txt" "$work/builtins.txt" <<'EOF'
import sys
reference = [line.rstrip("\n").split("\t") for line in open(sys.argv[1], encoding="utf-8")]
listing = open(sys.argv[2], encoding="utf-8").read().split("\n")
builtins = open(sys.argv[3], encoding="utf-8").read().split("\n")[:-1]
usable = [row for row in reference if row[1] in ("sheet", "roll")]
rows = listing[len(builtins) + 2:-1]
wrong = [] if listing[:len(builtins)] == builtins and listing[len(builtins)] == "" and len(rows) == len(usable) else ["the table's shape"]
for row, line in zip(usable, rows):
    grids = "+".join("%sx%s" % tuple(g.split()[:2]) for g in row[6].split(";"))
    if not line.startswith(row[0] + " ") or (" %s " % grids) not in line or (row[1] == "roll") != (" rollo " in line):
        wrong.append(row[0] + ": " + line)
print(len(rows) if not wrong else "wrong: " + "; ".join(wrong[:3]))
EOF
)
check "--templates: the built-ins' table as before, then all $(($(count sheet) + $(count roll))) sheets and rolls of the database's $(wc -l <"$work/reference.tsv") templates ($(count round) round, $(count cd) CD, $(count elliptical) elliptical left out, $(count shadowed) of the built-ins' makers and codes), each with its paper and grids" \
    '((status == 0)) && [[ $listed =~ ^[0-9]+$ ]] && (($(wc -l <"$work/builtins.txt") == 14))' || echo "  $listed"

# Every template by its name: a sheet, or one message naming its file, its
# line and why (its shape, or what keeps it from holding book labels).
mkdir -p "$work/all"
printf '9780306406157\n' >"$work/all/l.txt"
awk -F'\t' '$2 != "repeated" && $2 != "unresolved" { print NR "\t" $1 "\t" $2 "\t" $9 }' "$work/reference.tsv" >"$work/all/names.tsv"
make_one() {
    local n=$1 name=$2 dir=$3
    "$program" --sheet "$name" --output "$dir/$n.pdf" "$dir/l.txt" >"$dir/$n.out" 2>&1
    echo $? >"$dir/$n.status"
}
export -f make_one
export program
cut -f1,2 "$work/all/names.tsv" | tr '\t' '\n' | xargs -d '\n' -n 2 -P "$(nproc)" bash -c 'make_one "$2" "$3" "$1"' _ "$work/all"
read -r made small off overlap shapes wrong < <(
    while IFS=$'\t' read -r n name kind file; do
        status=$(cat "$work/all/$n.status")
        out=$(tr '\n' ' ' <"$work/all/$n.out")
        out=${out% }
        start="labelgen: $file, línea "
        case $kind:$status in
        sheet:0 | roll:0 | shadowed:0) [[ $out == "Hoja: $work/all/$n.pdf (1 etiqueta, 1 página)" ]] && echo made || echo "wrong $name: $out" ;;
        round:64) [[ $out == "$start"*": $name: sus etiquetas son redondas; valen rectangulares y rollos" ]] && echo shape || echo "wrong $name: $out" ;;
        cd:64) [[ $out == "$start"*": $name: sus etiquetas son de CD; valen rectangulares y rollos" ]] && echo shape || echo "wrong $name: $out" ;;
        elliptical:64) [[ $out == "$start"*": $name: sus etiquetas son elípticas; valen rectangulares y rollos" ]] && echo shape || echo "wrong $name: $out" ;;
        sheet:64 | roll:64)
            case $out in
            "$start"*": $name: las etiquetas son demasiado pequeñas"*) echo small ;;
            "$start"*": $name: la cuadrícula no cabe en el papel") echo off ;;
            "$start"*": $name: las etiquetas se solapan") echo overlap ;;
            *) echo "wrong $name: $out" ;;
            esac ;;
        *) echo "wrong $name ($kind, status $status): $out" ;;
        esac
        [[ -f $work/all/$n.pdf && $status != 0 ]] && echo "wrong $name: a sheet written with status $status"
    done <"$work/all/names.tsv" | tee "$work/all/results.txt" | awk '
        { k = $1 == "wrong" ? "wrong" : $1; c[k]++ }
        END { print c["made"] + 0, c["small"] + 0, c["off"] + 0, c["overlap"] + 0, c["shape"] + 0, c["wrong"] + 0 }')
check "every template by its name: $made sheets made; $small too small, $off off the paper, $overlap overlapping and $shapes of other shapes refused in one message naming the file and line" \
    '((wrong == 0 && made > 1000))' || grep -m 3 '^wrong' "$work/all/results.txt"

# A sample made into full sheets (or three labels of a roll) and decoded at
# the database's positions: the first sheet made of every maker, of every
# unit, every sheet of several grids, and every roll.
paste "$work/all/names.tsv" <(while IFS=$'\t' read -r n _; do cat "$work/all/$n.status"; done <"$work/all/names.tsv") |
    awk -F'\t' '$5 == 0 && ($3 == "sheet" || $3 == "roll") { print $1 }' >"$work/made.txt"
python3 - "$work/reference.tsv" "$work/made.txt" >"$work/sample.tsv" <<'EOF'
import sys
rows = [line.rstrip("\n").split("\t") for line in open(sys.argv[1], encoding="utf-8")]
made = [int(n) for n in open(sys.argv[2])]
brands, units, chosen = set(), set(), []
for n in made:
    row = rows[n - 1]
    brand, grids, used = row[0].split(" ")[0], row[6].split(";"), set(row[7].split(","))
    if brand not in brands or not used <= units or len(grids) > 1 or row[1] == "roll":
        brands.add(brand)
        units |= used
        chosen.append(row)
for row in chosen:
    print("\t".join(row))
EOF
make_isbns 40 5 >"$work/isbns.tsv"
: >"$work/decode-jobs.txt"
i=0
while IFS=$'\t' read -r name kind pw ph lw lh grids units file; do
    i=$((i + 1))
    dir="$work/sample/$i"
    mkdir -p "$dir"
    cells=$(python3 -c 'import sys; print(sum(int(g.split()[0]) * int(g.split()[1]) for g in sys.argv[1].split(";")))' "$grids")
    labels=$((cells < 40 ? cells : 40))
    [[ $kind == roll ]] && labels=3
    head -"$labels" "$work/isbns.tsv" | cut -f1 >"$dir/l.txt"
    "$program" --sheet "$name" --output "$dir/sheet.pdf" "$dir/l.txt" >"$dir/out.txt" 2>&1
    echo "$?" >"$dir/status"
    echo "$name" >"$dir/name"
    # One box a cell, from the paper's top left at 300 dpi: the page, the
    # cell's corner and size, its cut, the EAN it must give.
    head -"$labels" "$work/isbns.tsv" | cut -f2 | python3 -c '
import sys
kind, lw, lh, grids, out = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), sys.argv[4], sys.argv[5]
k = 300 / 25.4
places = [] if kind == "roll" else [(x0 + c * dx, y0 + r * dy) for g in grids.split(";")
          for nx, ny, x0, y0, dx, dy in [[float(v) for v in g.split()]]
          for r in range(int(ny)) for c in range(int(nx))]
for n, ean in enumerate(line.strip() for line in sys.stdin):
    page, (x, y) = (n + 1, (0, 0)) if kind == "roll" else (n // len(places) + 1, places[n % len(places)])
    print(page, int(x * k), int(y * k), int(lw * k), int(lh * k), "%s/cell-%d.pgm" % (out, n), ean)
' "$kind" "$lw" "$lh" "$grids" "$dir/cells" >"$dir/boxes.txt"
    mkdir -p "$dir/cells"
    mv "$dir/boxes.txt" "$dir/cells/boxes.txt"
    pages=$(tail -1 "$dir/cells/boxes.txt" | cut -d' ' -f1)
    echo "$dir/sheet.pdf $dir/cells - 1 $pages" >>"$work/decode-jobs.txt"
done <"$work/sample.tsv"
decode "$work/decode-jobs.txt"
bad=0 cells=0
for dir in "$work"/sample/*/; do
    n=$(wc -l <"$dir/cells/boxes.txt")
    cells=$((cells + n))
    if [[ $(cat "$dir/status") != 0 ]] || (($(wrong_cells "$dir/cells") > 0)); then
        bad=$((bad + 1))
        echo "  $(cat "$dir/name"): $(head -c 200 "$dir/out.txt") $(cat "$dir/cells"/wrong-*.txt | head -2)"
    fi
done
check "a sample of $(wc -l <"$work/sample.tsv") templates (every maker, every unit: $(cut -f8 "$work/sample.tsv" | tr ',' '\n' | sort -u | tr '\n' ' ')- every multi-grid sheet, every roll): all $cells cells decode at the database's positions" \
    '((bad == 0 && cells > 500))'

# Names in any case, spacing and hyphens; a built-in's maker and code is the
# built-in's sheet.
dir="$work/names"
mkdir -p "$dir"
cut -f1 "$work/isbns.tsv" | head -5 >"$dir/l.txt"
"$program" --sheet a4-3x7 --output "$dir/builtin.pdf" "$dir/l.txt" >/dev/null
"$program" --sheet "Avery L7160" --output "$dir/avery.pdf" "$dir/l.txt" >/dev/null
"$program" --sheet "avery-l7160" --output "$dir/avery2.pdf" "$dir/l.txt" >/dev/null
same=1
for spelling in "Herma 4270" "HERMA-4270" herma4270 " herma _4270"; do
    "$program" --sheet "$spelling" --output "$dir/$spelling.pdf" "$dir/l.txt" >/dev/null || same=0
    cmp -s "$dir/Herma 4270.pdf" "$dir/$spelling.pdf" || same=0
done
check '"Herma 4270", "HERMA-4270", "herma4270", " herma _4270" make one sheet; "Avery L7160" and "avery-l7160" are the built-in a4-3x7' \
    '((same)) && cmp -s "$dir/builtin.pdf" "$dir/avery.pdf" && cmp -s "$dir/builtin.pdf" "$dir/avery2.pdf"'

# --templates TEXT: the templates that hold it, in any case.
"$program" --templates "HERMA 427" >"$dir/search.txt"
status=$?
"$program" --templates zzzqqq >"$dir/none.txt"
check '--templates "HERMA 427": the database head and only Herma 427... rows; a text no template holds says so' \
    '((status == 0)) && [[ $(head -1 "$dir/search.txt") == "marca y código"* ]] && (($(wc -l <"$dir/search.txt") > 3)) && ! tail -n +2 "$dir/search.txt" | grep -qv "^Herma 427" && [[ $(cat "$dir/none.txt") == "ninguna plantilla dice: zzzqqq" ]]'

# A database of the user's own: one file or a folder with --template-file
# (the installed one is then not read), or in a data directory of
# $XDG_DATA_DIRS. Two grids, in inches, centimetres and picas.
dir="$work/own"
mkdir -p "$dir/data/libglabels-3.0/templates"
cat >"$dir/data/libglabels-3.0/templates/own.xml" <<'EOF'
<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Mine" part="M-1" size="US-Letter" _description="Two grids">
    <Label-rectangle id="0" width="2.5in" height="9pc" round="0.1in">
      <Layout nx="3" ny="2" x0="0.25in" y0="0.5in" dx="2.75in" dy="1.5in"/>
      <Layout nx="2" ny="1" x0="3.81cm" y0="10.16 cm" dx="6.985cm" dy="0"/>
    </Label-rectangle>
  </Template>
  <Template brand="Mine" part="M-2" equiv="M-1"/>
</Glabels-templates>
EOF
cut -f1 "$work/isbns.tsv" | head -8 >"$dir/l.txt"
XDG_DATA_DIRS=$dir/data "$program" --templates >"$dir/xdg.txt"
"$program" --template-file "$dir/data/libglabels-3.0/templates" --sheet mine-m2 --output "$dir/folder.pdf" "$dir/l.txt" >/dev/null
"$program" --template-file "$dir/data/libglabels-3.0/templates/own.xml" --sheet "Mine M-1" --output "$dir/file.pdf" "$dir/l.txt" >/dev/null
"$program" --template-file "$dir/data/libglabels-3.0/templates/own.xml" --sheet "Herma 4270" "$dir/l.txt" >"$dir/other.txt"
status=$?
python3 -c '
import sys
k = 300 / 25.4
places = [(0.25 + c * 2.75, 0.5 + r * 1.5) for r in range(2) for c in range(3)] + [(1.5 + c * 2.75, 4) for c in range(2)]
for n, ean in enumerate(line.split("\t")[1].strip() for line in open(sys.argv[1])):
    if n < 8: print(1, int(places[n][0] * 25.4 * k), int(places[n][1] * 25.4 * k), int(2.5 * 25.4 * k), int(1.5 * 25.4 * k), "%s/cell-%d.pgm" % (sys.argv[2], n), ean)
' "$work/isbns.tsv" "$dir/cells" >"$dir/boxes.txt"
mkdir -p "$dir/cells"
mv "$dir/boxes.txt" "$dir/cells/"
echo "$dir/file.pdf $dir/cells - 1 1" >"$dir/jobs.txt"
decode "$dir/jobs.txt"
check 'a file of the user'"'"'s own: found in $XDG_DATA_DIRS; by --template-file as a folder or a file (an equivalent, the same sheet), its two grids of inches decode in place; the installed database then unread' \
    '[[ $(grep "^Mine M-1 " "$dir/xdg.txt") == "Mine M-1 "*"Letter 3x2+2x1  63.5x38.1    Two grids" && $(grep -c "^Mine" "$dir/xdg.txt") == 2 && $(wc -l <"$dir/xdg.txt") == 18 ]] && cmp -s "$dir/folder.pdf" "$dir/file.pdf" && (($(wrong_cells "$dir/cells") == 0)) && ((status == 64)) && [[ $(head -1 "$dir/other.txt") == "labelgen: plantilla desconocida: Herma 4270"* ]]'

check 'an unknown code: the line after names the built-ins and the files it was looked for in' \
    '[[ $(sed -n 2p "$dir/other.txt") == "labelgen: buscada en las 13 incorporadas y las 2 de $dir/data/libglabels-3.0/templates/own.xml" ]]'
mkdir -p "$dir/empty"
XDG_DATA_DIRS=$dir/empty "$program" --sheet "Herma 4270" "$dir/l.txt" >"$dir/none.txt"
XDG_DATA_DIRS=$dir/data "$program" --sheet "Herma 4270" "$dir/l.txt" >"$dir/installed.txt"
check '... and where none is installed, says so; where one is, names its folder' \
    '[[ $(sed -n 2p "$dir/none.txt") == "labelgen: buscada en las 13 incorporadas; no hay base de plantillas de gLabels (--template-file CARPETA la da)" &&
       $(sed -n 2p "$dir/installed.txt") == "labelgen: buscada en las 13 incorporadas y las 2 de $dir/data/libglabels-3.0/templates/" ]]'

# Hostile and malformed template files: refused with one message naming the
# file and the line, status 64, nothing written. (TEMPLATE: a template
# "Test T" with these label and layout lines.)
dir="$work/hostile"
mkdir -p "$dir"
printf '9780306406157\n' >"$dir/l.txt"
template() {
    printf '<?xml version="1.0"?>\n<Glabels-templates>\n<Template brand="Test" part="T" size="A4">\n%s\n</Template>\n</Glabels-templates>\n' "$1"
}
rectangle() { template "<Label-rectangle id=\"0\" width=\"$1\" height=\"38.1mm\">
$2
</Label-rectangle>"; }
{
    printf '<?xml version="1.0"?>\n<!DOCTYPE lolz [\n <!ENTITY lol "lol">\n'
    for i in 1 2 3 4 5 6 7 8 9; do printf ' <!ENTITY lol%d "%s">\n' $i "$(printf '&lol%s;' $(seq -s ' ' 10 | sed "s/[0-9]*/$((i - 1))/g") | sed 's/&lol0;/\&lol;/g')"; done
    printf ']>\n<Glabels-templates><Template brand="Test" part="&lol9;" size="A4"/></Glabels-templates>\n'
} >"$dir/laughs.xml"
printf '<?xml version="1.0"?>\n<!DOCTYPE x SYSTEM "/etc/passwd">\n<Glabels-templates/>\n' >"$dir/external.xml"
printf '<?xml version="1.0"?>\n<Glabels-templates>\n<Template brand="Test" part="T" size="A4">\n</Glabels-templates>\n' >"$dir/broken.xml"
layout='<Layout nx="3" ny="7" x0="7mm" y0="15mm" dx="66mm" dy="38.1mm"/>'
rectangle 1e300mm "$layout" >"$dir/huge.xml"
rectangle 1e999mm "$layout" >"$dir/overflow.xml"
rectangle 3furlong "$layout" >"$dir/unit.xml"
rectangle 0mm "$layout" >"$dir/zero.xml"
rectangle -63.5mm "$layout" >"$dir/negative.xml"
rectangle 63.5mm '<Layout nx="3" ny="7" x0="-7mm" y0="15mm" dx="66mm" dy="38.1mm"/>' >"$dir/left.xml"
rectangle 63.5mm '<Layout nx="0" ny="7" x0="7mm" y0="15mm" dx="66mm" dy="38.1mm"/>' >"$dir/count.xml"
rectangle 63.5mm '<Layout nx="99999999999" ny="7"/>' >"$dir/many.xml"
rectangle 63.5mm "$(for _ in $(seq 10000); do echo '<Layout nx="1" ny="1" x0="7mm" y0="15mm"/>'; done)" >"$dir/layouts.xml"
rectangle 63.5mm "" >"$dir/nolayout.xml"
rectangle 63.5mm '<Layout nx="3" ny="7" x0="150mm" y0="15mm" dx="66mm" dy="38.1mm"/>' >"$dir/offpage.xml"
rectangle 63.5mm "$layout
$layout" >"$dir/overlap.xml"
template '<Label-round id="0" radius="20mm"><Layout nx="4" ny="6" x0="5mm" y0="5mm" dx="50mm" dy="48mm"/></Label-round>' >"$dir/round.xml"
printf '<?xml version="1.0"?>\n<Glabels-templates>\n<Template brand="Test" size="A4"/>\n</Glabels-templates>\n' >"$dir/missing.xml"
{ printf '<?xml version="1.0"?>\n<Glabels-templates>\n'; for _ in $(seq 40); do printf '<a>'; done; printf '\n'; for _ in $(seq 40); do printf '</a>'; done; printf '\n</Glabels-templates>\n'; } >"$dir/deep.xml"
while IFS='|' read -r file expected; do
    output=$(cd "$dir" && "$program" --template-file "$file" --sheet "Test T" l.txt 2>&1)
    status=$?
    check "$file: \"$expected\", status 64, nothing written" \
        '((status == 64)) && [[ $(tr "\n" " " <<<"$output") == "$expected " && $(ls "$dir" | grep -c pdf) == 0 ]]' || echo "  got: $output"
done <<'EOF_HOSTILE'
laughs.xml|labelgen: laughs.xml, línea 2: declara un DTD o entidades, que no se admiten
external.xml|labelgen: external.xml, línea 2: declara un DTD o entidades, que no se admiten
broken.xml|labelgen: broken.xml, línea 4: no es XML bien formado
huge.xml|labelgen: huge.xml, línea 4: width pasa de 5080 mm: 1e300mm
overflow.xml|labelgen: overflow.xml, línea 4: width no es una medida (pt, in, mm, cm o pc): 1e999mm
unit.xml|labelgen: unit.xml, línea 4: width no es una medida (pt, in, mm, cm o pc): 3furlong
zero.xml|labelgen: zero.xml, línea 4: width debe ser mayor que 0: 0mm
negative.xml|labelgen: negative.xml, línea 4: width debe ser mayor que 0: -63.5mm
left.xml|labelgen: left.xml, línea 5: x0 no puede ser negativo: -7mm
count.xml|labelgen: count.xml, línea 5: nx no es un número entero de 1 a 1000: 0
many.xml|labelgen: many.xml, línea 5: nx no es un número entero de 1 a 1000: 99999999999
layouts.xml|labelgen: layouts.xml, línea 1005: más de 1000 etiquetas por hoja
nolayout.xml|labelgen: nolayout.xml, línea 4: Label-rectangle sin ningún Layout
offpage.xml|labelgen: offpage.xml, línea 3: Test T: la cuadrícula no cabe en el papel
overlap.xml|labelgen: overlap.xml, línea 3: Test T: las etiquetas se solapan
round.xml|labelgen: round.xml, línea 3: Test T: sus etiquetas son redondas; valen rectangulares y rollos
missing.xml|labelgen: missing.xml, línea 3: falta el atributo part de Template
deep.xml|labelgen: deep.xml, línea 3: anida más de 32 elementos
nosuch.xml|labelgen: nosuch.xml: no existe ese fichero ni esa carpeta
EOF_HOSTILE

echo "$passed passed, $failed failed"
((failed == 0))
