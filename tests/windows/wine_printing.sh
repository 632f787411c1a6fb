#!/usr/bin/env bash
# The Windows program printing under wine, through Windows' own printing
# (GDI) and wine's PostScript driver, to the printer of a private CUPS
# scheduler (tests/scripts/private_cupsd.sh) whose device is a file, with
# margins of a quarter inch the driver must place the page against: each
# job caught is rendered (ps2pdf, pdftoppm at 300 dpi) and every cell cut
# at the template's place for it decodes to its EAN (zbarimg), the ink no
# more than 2 pixels (0.17 mm) from where the sheet's PDF puts it
# (pgm_compare); a saved correction moves it once; the default printer
# and an unknown one each give their line; a calibration page, a cover and
# a roll print where their PDFs put their ink; the page lists Windows'
# printers and prints on them.
#   wine_printing.sh LABELGEN_EXE PGM_CUT PGM_COMPARE
set -uo pipefail
exe=$(realpath "$1")
pgm_cut=$(realpath "$2")
pgm_compare=$(realpath "$3")
here=$(dirname "$(realpath "$0")")
source "$here/../scripts/checks.sh"
source "$here/../scripts/cells.sh"
require_tools wine cupsd lpadmin lpstat ps2pdf pdftoppm pdfinfo zbarimg setpriv curl
filter=/usr/lib/cups/filter/gziptoany
font=/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf
for needed in "$filter" "$font"; do
    if [[ ! -e $needed ]]; then
        echo "skipped: $needed is not installed"
        [[ ${LABELGEN_REQUIRE_TOOLS:-0} == 1 ]] && exit 1
        exit 77
    fi
done
source "$here/wine_prefix.sh"
source "$here/../scripts/private_cupsd.sh"
trap 'stop_private_cupsd; wine_cleanup' EXIT
chmod 755 "$work"
# The scheduler's messages in one language, whatever the machine's.
export LANG=C

# A PostScript printer of no make, A4 and Letter, a quarter inch of margin
# all round (the driver's physical offsets); what the driver sends passes
# to the file as it is (wine names the job after the PDF, so CUPS may type
# it so).
cat >"$work/file.ppd" <<'EOF'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "FILE.PPD"
*Manufacturer: "labelgen"
*Product: "(file)"
*ModelName: "labelgen file"
*ShortNickName: "labelgen file"
*NickName: "labelgen file"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*DefaultResolution: 600dpi
*cupsFilter: "application/vnd.cups-postscript 0 gziptoany"
*cupsFilter: "application/postscript 0 gziptoany"
*cupsFilter: "application/pdf 0 gziptoany"
*OpenUI *PageSize: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4: "18 18 577 824"
*ImageableArea Letter: "18 18 594 774"
*VariablePaperSize: True
*MaxMediaWidth: "1000"
*MaxMediaHeight: "1000"
*CustomPageSize True: "pop pop pop <</PageSize [5 -2 roll] /ImagingBBox null>>setpagedevice"
*ParamCustomPageSize Width: 1 points 36 1000
*ParamCustomPageSize Height: 2 points 36 1000
*ParamCustomPageSize WidthOffset: 3 points 0 0
*ParamCustomPageSize HeightOffset: 4 points 0 0
*ParamCustomPageSize Orientation: 5 int 0 0
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
*PaperDimension Letter: "612 792"
EOF
if ! start_private_cupsd "$work"; then
    echo "FAIL: cupsd did not start"
    exit 1
fi
device=$work/out/etiquetas.ps
add_file_printer etiquetas "$device" "$work/file.ppd"
check 'a private scheduler with a printer whose device is a file' 'lpstat -v etiquetas 2>/dev/null | grep -q "$device"'

# The program as installed: its font beside it (the installer's).
mkdir -p "$work/program/fonts" "$work/run"
cp "$exe" "$work/program/labelgen.exe"
cp "$font" "$work/program/fonts/LiberationSans-Regular.ttf"
# The pages drawn with the font pdftoppm draws the PDF's Helvetica with,
# where it is there, so glyphs compare as bars do.
nimbus=/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf
[[ -f $nimbus ]] && export LABELGEN_FONT="Z:${nimbus//\//\\}"
run() { (cd "$work/run" && wine "$work/program/labelgen.exe" "$@" </dev/null 2>/dev/null); }

make_isbns 25 38 >"$work/isbns.tsv"
cut -f1 "$work/isbns.tsv" | sed 's/$/\r/' >"$work/run/l.txt"

# ink_moved A.pgm B.pgm RADIUS: pgm_compare's count of unmatched pixels;
# false where it cannot compare them.
ink_moved() {
    local compared
    compared=$("$pgm_compare" "$1" "$2" "$3") || return 1
    read -r _ _ _ compared _ <<<"$compared"
    echo "$compared"
}

# unmatched JOB_PDF PDF OUT PAGE: the pixels of ink of one render (300
# dpi) with none in the other within 2 pixels (0.17 mm), both ways, on the
# page's whole points (ps2pdf's paper is whole points, the PDF's not).
unmatched() {
    local job=$1 pdf=$2 out=$3 page=$4 dpi=${5:-300}
    local box="0 0 $((595 * dpi / 72)) $((841 * dpi / 72))"
    pdftoppm -r "$dpi" -gray -f "$page" -l "$page" -singlefile "$job" "$out/job" &&
        pdftoppm -r "$dpi" -gray -f "$page" -l "$page" -singlefile "$pdf" "$out/pdf" &&
        echo "$box $out/a.pgm" | "$pgm_cut" "$out/job.pgm" &&
        echo "$box $out/b.pgm" | "$pgm_cut" "$out/pdf.pgm" || return 1
    ink_moved "$out/a.pgm" "$out/b.pgm" $((2 * dpi / 300))
}

# job_matches NAME PDF [SHIFTED]: the job caught, rendered page by page:
# every cell of a4-3x7 (its grid moved by SHIFTED's "DX DY" mm) decodes
# to its EAN where the template puts it, and its ink is where the PDF's
# own render has it (within 2 pixels, but for one pixel in 20,000).
job_matches() {
    local name=$1 pdf=$2 moved=${3:-"0 0"} page pages count dx dy
    local out=$work/check-$name
    mkdir -p "$out"
    ps2pdf "$device" "$out/job.pdf" 2>/dev/null || { echo "the job is no PostScript"; return 1; }
    pages=$(pdfinfo "$out/job.pdf" | sed -n 's/^Pages: *//p')
    [[ $pages == "$(pdfinfo "$work/run/$pdf" | sed -n 's/^Pages: *//p')" ]] || { echo "$pages pages"; return 1; }
    read -r dx dy <<<"$moved"
    cut -f2 "$work/isbns.tsv" | awk -v out="$out" -v dx="$dx" -v dy="$dy" '
        BEGIN { k = 300 / 25.4 }
        {
            n = NR - 1; page = int(n / 21) + 1; cell = n % 21; c = cell % 3; r = int(cell / 3)
            printf "%d %d %d %d %d %s/cell-%d.pgm %s\n", page, int((7.25 + c * 66 + dx) * k), int((15.15 + r * 38.1 + dy) * k),
                int(63.5 * k), int(38.1 * k), out, n, $0
        }' >"$out/boxes.txt"
    decode_pages "$out/job.pdf" "$out" - 1 "$pages"
    [[ ! -s $out/wrong-1.txt ]] || { cat "$out/wrong-1.txt"; return 1; }
    for ((page = 1; page <= pages; page++)); do
        count=$(unmatched "$out/job.pdf" "$work/run/$pdf" "$out" "$page") || return 1
        ((count * 20000 <= 2480 * 3507)) || { echo "page $page: $count pixels of ink moved"; return 1; }
    done
}

output=$(run --sheet a4-3x7 --print=etiquetas l.txt); status=$?
job=$(sed -n 's/^Impresión: trabajo \([0-9]*\) en etiquetas\r\?$/\1/p' <<<"$output")
check 'a sheet printed: status 0, its line with the job'"'"'s number' '((status == 0)) && [[ -n $job ]] || { echo "$output"; false; }'
all_printed etiquetas "$device"
check 'the job reaches the printer as PostScript from Windows'"'"' own printing' 'head -c 200 "$device" | grep -q "^%!PS-Adobe" && head -c 400 "$device" | grep -q "Wine PostScript Driver"'
check 'every cell decodes at its place, its ink within 0.17 mm of the PDF'"'"'s, on both pages at 100 %' 'job_matches sheet l-etiquetas.pdf'
cp "$work/run/l-etiquetas.pdf" "$work/plain.pdf"

# The saved default printer's correction: in the job once, as in the PDF.
lpadmin -d etiquetas
output=$(run --printer etiquetas --shift 1.5,-1 --save); status=$?
check 'a correction saved for the printer' '((status == 0))'
: >"$device"
output=$(run --sheet a4-3x7 --print l.txt); status=$?
check 'on the default printer: its own name in the line' '((status == 0)) && [[ $output == *"Impresión: trabajo "*" en etiquetas"* ]] || { echo "$output"; false; }'
all_printed etiquetas "$device"
check 'the corrected sheet: every cell 1.5 mm right and 1 mm up, as its PDF has it, and nothing more' 'job_matches corrected l-etiquetas.pdf "1.5 -1"'
check 'the correction is there once: against the plain sheet, the ink has moved' \
    '(($(unmatched "$work/check-corrected/job.pdf" "$work/plain.pdf" "$work/check-corrected" 1) * 100 > 2480 * 3507))'

: >"$device"
output=$(run --sheet a4-3x7 --print=nadie l.txt); status=$?
check 'an unknown printer: status 69, its line, the PDF kept' '((status == 69)) && [[ $output == *"no existe la impresora nadie; el PDF queda en"* ]] && [[ -f $work/run/l-etiquetas.pdf ]] || { echo "$output"; false; }'

# corner_matches NAME PDF PAGES: the job caught has PAGES pages, and on each
# the ink of the PDF's page at the paper's top left corner, where the
# PDF's render (600 dpi) puts it, within 4 pixels (0.17 mm) but for one
# pixel in 20,000. (Wine's driver gives a size of paper of its own as
# A4: a cover's or roll's page is looked for at A4's corner.)
corner_matches() {
    local name=$1 pdf=$2 pages=$3 out=$work/check-$1 page count width height job_width job_height
    mkdir -p "$out"
    ps2pdf "$device" "$out/job.pdf" 2>/dev/null || { echo "the job is no PostScript"; return 1; }
    [[ $(pdfinfo "$out/job.pdf" | sed -n 's/^Pages: *//p') == "$pages" ]] || { echo "not $pages pages"; return 1; }
    for ((page = 1; page <= pages; page++)); do
        pdftoppm -r 600 -gray -f "$page" -l "$page" -singlefile "$work/run/$pdf" "$out/pdf" &&
            pdftoppm -r 600 -gray -f "$page" -l "$page" -singlefile "$out/job.pdf" "$out/job" || return 1
        # The PDF's page, or as much of it as the job's paper holds.
        read -r width height < <(sed -n 2p "$out/pdf.pgm")
        read -r job_width job_height < <(sed -n 2p "$out/job.pgm")
        ((width = width < job_width ? width : job_width, height = height < job_height ? height : job_height))
        echo "0 0 $width $height $out/a.pgm" | "$pgm_cut" "$out/job.pgm" &&
            echo "0 0 $width $height $out/b.pgm" | "$pgm_cut" "$out/pdf.pgm" || return 1
        count=$(ink_moved "$out/a.pgm" "$out/b.pgm" 4) || return 1
        ((count * 20000 <= width * height)) || { echo "page $page: $count pixels of ink moved"; return 1; }
    done
}

: >"$device"
output=$(run --calibrate a4-3x7 --print=etiquetas); status=$?
check 'a calibration page printed: status 0, its line' '((status == 0)) && [[ $output == *"Impresión: trabajo "*" en etiquetas"* ]] || { echo "$output"; false; }'
all_printed etiquetas "$device"
check 'its every rule and outline where its PDF has them, within 0.17 mm' 'corner_matches calibration a4-3x7-calibracion.pdf 1'
: >"$device"
output=$(run --cover --print=etiquetas 9780306406157); status=$?
check 'a cover printed: status 0, its line' '((status == 0)) && [[ $output == *"Impresión: trabajo "*" en etiquetas"* ]] || { echo "$output"; false; }'
all_printed etiquetas "$device"
check 'the cover at true size at the paper'"'"'s corner' 'corner_matches cover 9780306406157.pdf 1'
: >"$device"
printf '9780306406157\r\n979-10-90636-07-1\r\n' >"$work/run/rollo.txt"
output=$(run --roll 57x32 --print=etiquetas rollo.txt); status=$?
check 'a roll printed: status 0, its line' '((status == 0)) && [[ $output == *"Impresión: trabajo "*" en etiquetas"* ]] || { echo "$output"; false; }'
all_printed etiquetas "$device"
check 'a label a page, each at true size at the paper'"'"'s corner' 'corner_matches roll rollo-etiquetas.pdf 2'

# The page: Windows' printers in its list, and its "Imprimir" through the
# same printing.
(cd "$work/run" && LABELGEN_NO_BROWSER=1 exec wine "$work/program/labelgen.exe" --serve >"$work/serve.txt" 2>/dev/null) &
serve_pid=$!
for _ in $(seq 150); do grep -q '^http' "$work/serve.txt" 2>/dev/null && break; sleep 0.2; done
address=$(head -1 "$work/serve.txt" | tr -d '\r')
token=${address##*t=}
listed=$(curl -s -H "X-Labelgen-Token: $token" "${address%%/\?*}/api/printers")
: >"$device"
answer=$(curl -s -H "X-Labelgen-Token: $token" -H 'Content-Type: application/json' "${address%%/\?*}/api/print" \
    --data '{"settings":{"sheet":"a4-3x7"},"rows":[{"text":"9780306406157","quantity":"21"}],"print_to":"etiquetas"}')
all_printed etiquetas "$device"
kill -INT "$serve_pid"
wait "$serve_pid"
check 'the page lists Windows'"'"' printers' '[[ $listed == *"\"installed\":[\"etiquetas\"]"* ]] || { echo "$listed"; false; }'
check 'the page'"'"'s "Imprimir" prints the sheet through them' \
    '[[ $answer == *"\"status\":0"[,}]* && $answer == *"Impresión: trabajo "*" en etiquetas"* ]] && head -c 400 "$device" | grep -q "Wine PostScript Driver" || { echo "$answer"; false; }'

echo "$passed passed, $failed failed"
((failed == 0))
