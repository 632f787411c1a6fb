#!/usr/bin/env bash
# The Windows program under wine: the same labels and console text as on
# Linux, drive-letter paths, the "f" shortcut with and without a D: drive,
# and the exit statuses.
#   wine_test.sh LABELGEN_EXE LINUX_LABELGEN SOURCE_DIR
set -uo pipefail
exe=$(realpath "$1")
linux=$(realpath "$2")
source_dir=$(realpath "$3")
if ! command -v wine >/dev/null; then
    echo "skipped: wine is not installed"
    [[ ${LABELGEN_REQUIRE_TOOLS:-0} == 1 ]] && exit 1
    exit 77
fi
source "$(dirname "$0")/wine_prefix.sh"
tmux_socket=$work/tmux
cleanup() {
    tmux -S "$tmux_socket" kill-server 2>/dev/null
    wine_cleanup
}
trap cleanup EXIT
source "$(dirname "$0")/../scripts/checks.sh"
# Runs the program under wine in directory $1 with stdin $2 and arguments after.
run() {
    local dir=$1 input=$2
    shift 2
    (cd "$dir" && printf '%s' "$input" | wine "$exe" "$@" 2>/dev/null)
}

mkdir -p "$work/manual" "$work/linux"
out=$(run "$work/manual" $'1\r\n'); status=$?
linux_out=$(cd "$work/linux" && printf '1\n' | "$linux")
check '"1" ends with the closing message, status 0' '((status == 0))'
check '"1" writes the kept sample label' 'cmp -s "$work/manual/73055586.pdf" "$source_dir/tests/data/73055586.pdf"'
check 'console text is the same as on Linux' '[[ $out == "$linux_out" ]]'
check 'the label has no CR byte' '! grep -q $'"'"'\r'"'"' "$work/manual/73055586.pdf"'

out=$(run "$work/manual" $'1\r\n'); status=$?
check 'an existing label is replaced whole' '((status == 0)) && cmp -s "$work/manual/73055586.pdf" "$source_dir/tests/data/73055586.pdf" && [[ $(ls "$work/manual") == 73055586.pdf ]]'

# A list in another directory, named with a drive letter and "\" (Z: is /).
mkdir -p "$work/books/lists"
printf '84-730555-8-6\r\n0-8044-2957-X\r\n' >"$work/books/lists/lista.txt"
dos_path="Z:${work//\//\\}\\books\\lists\\lista.txt"
out=$(run "$work/manual" "" "$dos_path"); status=$?
check 'a drive-letter list path: status 0' '((status == 0))'
check 'its labels are beside the list' '[[ -f $work/books/lists/73055586.pdf && -f $work/books/lists/0442957X.pdf ]]'
check 'the console shows the path and both labels' '[[ $out == *"$dos_path"*"Generando ${dos_path%lista.txt}73055586.pdf    EAN= 9 788473 055581"*"Generando ${dos_path%lista.txt}0442957X.pdf    EAN= 9 780804 429573"*"Terminado, puede cerrar esta ventana: [X]"* ]]'
check 'labels match the Linux program'"'"'s' 'cmp -s "$work/books/lists/0442957X.pdf" <(cd "$work/linux" && printf "0-8044-2957-X\n" | "$linux" >/dev/null && cat 0442957X.pdf)'

printf '84-730555-8-6\r\n\r\n' >"$work/books/lists/cut.txt"
out=$(run "$work/manual" "" "${dos_path%lista.txt}cut.txt"); status=$?
check '"no hay 13" ends with status 2' '((status == 2)) && [[ $out == *"no hay 13"* ]]'

out=$(run "$work/manual" "" "Z:${work//\//\\}\\missing\\lista.txt"); status=$?
check 'a missing directory is Error 76 with status 1' '((status == 1)) && [[ $out == *"Error 76  at pgm-ctr: 410 "* ]]'

# "f": d:isbns.txt, first without a D: drive, then with D: mapped to a folder.
rm -f "$WINEPREFIX/dosdevices/d:" "$WINEPREFIX/dosdevices/d::"
mkdir -p "$work/f"
out=$(run "$work/f" $'f\r\n'); status=$?
check '"f" without a D: drive is Error 53 with status 1' '((status == 1)) && [[ $out == *"d:isbns.txt"*"Error 53  at pgm-ctr: 410 "* ]]'
mkdir -p "$work/drive-d"
for i in 0 1 2 3 4 5 6 7 8 9; do printf '84-73055%s-8-6\r\n' "$i"; done >"$work/drive-d/isbns.txt"
ln -s "$work/drive-d" "$WINEPREFIX/dosdevices/d:"
out=$(run "$work/f" $'f\r\n'); status=$?
check '"f" with D: mapped makes the first label in the current directory (status 3: it warns)' '((status == 3)) && [[ $(ls "$work/f") == 73055086.pdf ]]'

# Names Windows cannot hold: forbidden characters and device names, among
# good lines. Each label lands under a plain name and scans.
mkdir -p "$work/names"
printf '%s\r\n' 84-730555-8-6 '84-7305<5-8-6' '84-7305>5-8-6' '84-7305"5-8-6' '84-7305|5-8-6' \
    '84-7305?5-8-6' '84-7305*5-8-6' 0-8044-2957-X 'C-O-N--------' 'p-r-n--------' 'A-U-X--------' \
    'nul.1234-----' 'C-O-M-1------' 'l-p-t-9------' 9791090636071 >"$work/names/l.txt"
out=$(run "$work/names" "" "l.txt"); status=$?
made=$(cd "$work/names" && LC_ALL=C ls *.pdf | tr '\n' ' ')
check 'forbidden characters and device names: the run goes on to the end (status 3: they warn)' \
    '((status == 3)) && [[ $out == *"Terminado"* ]]'
check 'every label lands under a plain name' \
    '[[ $made == "0442957X.pdf 73055586.pdf 7305_586.pdf 90636071.pdf _AUX.pdf _COM1.pdf _CON.pdf _lpt9.pdf _nul.1234.pdf _prn.pdf " ]]'
check 'the progress lines show those names' '[[ $out == *"Generando 7305_586.pdf"*"Generando _CON.pdf"*"Generando _nul.1234.pdf"* ]]'
if command -v zbarimg >/dev/null; then
    scans=0
    for f in "$work/names"/*.pdf; do
        pdftoppm -r 300 -gray -singlefile -png "$f" "$work/names/render" 2>/dev/null
        [[ $(zbarimg -q --raw "$work/names/render.png" 2>/dev/null) =~ ^97[89][0-9]{10}$ ]] && scans=$((scans + 1))
    done
    check 'and each of them scans' '((scans == 10))'
fi

# Device names that do not look like one: blanks before the extension
# (nothing to Windows), CONIN$ and CONOUT$, COM and LPT with a superscript.
mkdir -p "$work/devices"
printf '%s\r\n' '12345CON  .ab' '12345NUL  . b' '12345CONIN$.a' '12345CONOUT$.' '1234COM¹.abc' '1234LPT³.abc' \
    >"$work/devices/l.txt"
out=$(run "$work/devices" "" "l.txt"); status=$?
check 'device names with blanks, CONIN$, CONOUT$, COM¹, LPT³: each label under a plain name, to the end (status 3)' \
    '((status == 3)) && [[ $out == *"Terminado"* && $(cd "$work/devices" && LC_ALL=C ls *.pdf | tr "\n" /) == \
        "_COM¹.abc.pdf/_CON  .ab.pdf/_CONIN\$.a.pdf/_CONOUT\$..pdf/_LPT³.abc.pdf/_NUL  . b.pdf/" ]]'

# Several lists passed as separate arguments, as Explorer passes dropped files.
mkdir -p "$work/multi/a" "$work/multi/b"
printf '84-730555-8-6\r\n' >"$work/multi/a/one.txt"
printf '0-8044-2957-X\r\n978-84-7305-558-1\r\n' >"$work/multi/b/two.txt"
out=$(run "$work/multi" "" 'a\one.txt' 'b\two.txt'); status=$?
check 'several lists: each list'"'"'s labels beside it, one closing message' \
    '((status == 0)) && [[ $(ls "$work/multi/a") == $'"'"'73055586.pdf\none.txt'"'"' && $(ls "$work/multi/b" | tr "\n" " ") == "0442957X.pdf 73055581.pdf two.txt " ]] && (($(grep -c Terminado <<<"$out") == 1)) && [[ $out == *'"'"'a\one.txt'"'"'*'"'"'b\two.txt'"'"'* ]]'

# A label sheet: the same PDF as the Linux program's.
mkdir -p "$work/sheet"
printf '84-730555-8-6\r\n978-84-7305-558-1\r\n# comment\n9791090636071\n' >"$work/sheet/pedido.txt"
out=$(run "$work/sheet" "" --sheet a4-3x7 pedido.txt); status=$?
(cd "$work/sheet" && cp pedido.txt linux.txt && "$linux" --sheet a4-3x7 linux.txt >/dev/null)
check 'a label sheet: status 0, and the same PDF as on Linux' \
    '((status == 0)) && [[ $out == "Hoja: pedido-etiquetas.pdf (3 etiquetas, 1 página)" ]] && cmp -s "$work/sheet/pedido-etiquetas.pdf" "$work/sheet/linux-etiquetas.pdf"'
run "$work/sheet" "" --sheet a4-3x7 --output - pedido.txt >"$work/sheet/stdout.pdf"; status=$?
check '--output -: the sheet on the standard output, the same bytes as on Linux' \
    '((status == 0)) && cmp -s "$work/sheet/stdout.pdf" "$work/sheet/linux-etiquetas.pdf"'
out=$(run "$work/sheet" "" --sheet a4-3x7 --output NUL pedido.txt); status=$?
check '--output NUL: written into the device, status 0, no file made' \
    '((status == 0)) && [[ -z $(ls "$work/sheet" | grep -vx -e pedido.txt -e linux.txt -e pedido-etiquetas.pdf -e linux-etiquetas.pdf -e stdout.pdf) ]]'
# Spreadsheet files (minizip and expat as built for Windows): the same sheet as on Linux.
mkdir -p "$work/workbook"
for book in libreoffice-stock.xlsx gnumeric-stock.ods; do
    cp "$source_dir/tests/data/workbooks/$book" "$work/workbook/$book"
    cp "$source_dir/tests/data/workbooks/$book" "$work/workbook/linux-$book"
    out=$(run "$work/workbook" "" --sheet a4-3x7 "$book"); status=$?
    (cd "$work/workbook" && "$linux" --sheet a4-3x7 "linux-$book" >/dev/null)
    check "a workbook, $book: status 0, and the same sheet as on Linux" \
        '((status == 0)) && [[ $out == *"(12 etiquetas, 1 página)" ]] && cmp -s "$work/workbook/${book%.*}-etiquetas.pdf" "$work/workbook/linux-${book%.*}-etiquetas.pdf"'
done
# gLabels' templates from a folder given (Windows has no package): the same
# table and sheet as on Linux.
mkdir -p "$work/glabels/plantillas"
cp "$work/sheet/pedido.txt" "$work/glabels/"
printf '<?xml version="1.0"?>\n<Glabels-templates>\n<Template brand="Shop" part="S-1" size="A4" _description="Two grids">\n<Label-rectangle id="0" width="70mm" height="37mm">\n<Layout nx="3" ny="4" x0="0" y0="0" dx="70mm" dy="37mm"/>\n<Layout nx="3" ny="4" x0="0" y0="148mm" dx="70mm" dy="37mm"/>\n</Label-rectangle>\n</Template>\n</Glabels-templates>\n' >"$work/glabels/plantillas/shop.xml"
out=$(run "$work/glabels" "" --template-file plantillas --sheet "shop s1" --output win.pdf pedido.txt); status=$?
(cd "$work/glabels" && "$linux" --template-file plantillas --sheet "shop s1" --output lin.pdf pedido.txt >/dev/null)
table=$(run "$work/glabels" "" --templates --template-file 'plantillas\shop.xml' shop)
check 'a folder of gLabels templates: a sheet of two grids, the same PDF as on Linux; --templates finds it' \
    '((status == 0)) && cmp -s "$work/glabels/win.pdf" "$work/glabels/lin.pdf" && [[ $(tail -1 <<<"$table") == "Shop S-1 "*"A4     3x4+3x4  70x37        Two grids" ]]'
# A printer's correction saved in %APPDATA%\labelgen\ and applied as on
# Linux; --print writes the sheet, then prints it through Windows' own
# printing (tests/windows/wine_printing.sh): here on a printer Windows
# has not, refused, pointing to it.
out=$(run "$work/sheet" "" --printer oficina --shift 1,-0.5 --scale "101;99" --save); status=$?
check 'a correction saved under %APPDATA%\labelgen\printers.conf, status 0' \
    '((status == 0)) && [[ $(tr -d "\r\n" <<<"$out") == "Impresora oficina: corrección guardada en"*"\labelgen\printers.conf" ]]'
out=$(run "$work/sheet" "" --sheet a4-3x7 --printer oficina --output fixed.pdf pedido.txt); status=$?
(cd "$work/sheet" && XDG_CONFIG_HOME=$work/linux-config "$linux" --printer oficina --shift 1,-0.5 --scale "101;99" --save >/dev/null &&
    XDG_CONFIG_HOME=$work/linux-config "$linux" --sheet a4-3x7 --printer oficina --output linux-fixed.pdf linux.txt >/dev/null)
check 'a sheet with --printer: status 0, the same PDF as on Linux with that correction' \
    '((status == 0)) && cmp -s "$work/sheet/fixed.pdf" "$work/sheet/linux-fixed.pdf" && ! cmp -s "$work/sheet/fixed.pdf" "$work/sheet/pedido-etiquetas.pdf"'
# Saves side by side, each under the settings' lock (LockFileEx): none
# loses another's printer.
pids=()
for p in 1 2 3 4 5 6; do
    run "$work/sheet" "" --printer "p$p" --shift "0;0.$p" --save >/dev/null &
    pids+=($!)
done
statuses=0
for pid in "${pids[@]}"; do wait "$pid" || statuses=1; done
conf=$(find "$WINEPREFIX" -name printers.conf -path '*labelgen*' | head -1)
check '6 saves side by side: each status 0, every printer kept beside the first' \
    '((statuses == 0)) && (($(grep -c "^\[p[1-6]\]" "$conf") == 6)) && grep -q "^\[oficina\]" "$conf"'
# A console that cannot be written: the labels made, status 1.
mkdir -p "$work/full"
printf '9780306406157\r\n' >"$work/full/l.txt"
(cd "$work/full" && wine "$exe" l.txt >/dev/full 2>/dev/null); status=$?
check 'the standard output on a full disk: the label made, status 1' '((status == 1)) && [[ -f $work/full/06406157.pdf ]]'
rm -f "$work/sheet/fixed.pdf"
liberation=/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf
out=$(LABELGEN_FONT="Z:${liberation//\//\\}" run "$work/sheet" "" --sheet a4-3x7 --printer oficina --print --output fixed.pdf pedido.txt); status=$?
check '--print on a printer Windows has not: the sheet written, one line pointing to it, status 69' \
    '((status == 69)) && [[ $(tr -d "\r" <<<"$out" | tr "\n" " ") == "Hoja: fixed.pdf (3 etiquetas, 1 página) labelgen: no existe la impresora oficina; el PDF queda en fixed.pdf " ]] && cmp -s "$work/sheet/fixed.pdf" "$work/sheet/linux-fixed.pdf"'
# Cover artwork in each format: the same bytes as the Linux program's.
mkdir -p "$work/cover"
for format in pdf svg eps; do
    out=$(run "$work/cover" "" --cover --format "$format" ISSN 0317-8471 05); status=$?
    (cd "$work/cover" && "$linux" --cover --format "$format" --output "linux.$format" ISSN 0317-8471 05 >/dev/null)
    check "a $format cover: status 0, and the same file as on Linux" \
        '((status == 0)) && cmp -s "$work/cover/9770317847001-05.'"$format"'" "$work/cover/linux.'"$format"'"'
done
# A sheet run killed midway: the system deletes its temporary file.
mkdir -p "$work/killed"
for _ in $(seq 300); do echo 9780306406157; done >"$work/killed/l.txt"
(cd "$work/killed" && wine "$exe" --sheet a4:1x1:210x297 --copies 999 l.txt >/dev/null 2>&1 &)
for _ in $(seq 100); do compgen -G "$work/killed/.*.tmp" >/dev/null && break; sleep 0.1; done
compgen -G "$work/killed/.*.tmp" >/dev/null && begun=1 || begun=0
kill_in_prefix 9 "labelgen.exe --sheet a4:1x1:210x297 --copies 999"
for _ in $(seq 50); do compgen -G "$work/killed/.*.tmp" >/dev/null || break; sleep 0.1; done
check 'a sheet run killed with SIGKILL midway leaves no temporary file (deleted with its handle)' \
    '((begun)) && [[ $(ls -A "$work/killed") == l.txt ]]'
# New labels killed midway: each is renamed under its name while the system
# would still delete it, so a kill leaves no label's bytes in a temporary
# file; one killed in the instant between its creation and its mark stays,
# empty, and a run there removes it once it is ten minutes old.
mkdir -p "$work/killed-labels"
for ((i = 0; i < 3000; i++)); do printf '84-%06d-0-1\r\n' $((100000 + i)); done >"$work/killed-labels/l.txt"
written=0 kills=0 left=0
for round in 1 2 3 4 5; do
    rm -f "$work/killed-labels/"*.pdf
    (cd "$work/killed-labels" && wine "$exe" l.txt >/dev/null 2>&1 &)
    for _ in $(seq 200); do (($(ls "$work/killed-labels" | wc -l) > 20 * round)) && break; sleep 0.05; done
    kill_in_prefix 9 "labelgen.exe l.txt" && kills=$((kills + 1))
    for _ in $(seq 50); do [[ -n $(prefix_pids "labelgen.exe l.txt") ]] || break; sleep 0.1; done
    # The system deletes a dead process's files once it has seen it go.
    for _ in $(seq 100); do
        [[ -n $(find "$work/killed-labels" -name '.*.tmp' -size +0) ]] || break
        sleep 0.1
    done
    for f in "$work/killed-labels/".*.tmp; do
        [[ -s $f ]] && { written=$((written + 1)); ls -l "$f"; }
    done
done
printf '84-730555-8-6\r\n' >"$work/killed-labels/one.txt"
compgen -G "$work/killed-labels/.*.tmp" >/dev/null && touch -d '-11 minutes' "$work/killed-labels/".*.tmp
run "$work/killed-labels" "" one.txt >/dev/null
compgen -G "$work/killed-labels/.*.tmp" && left=1
check "new labels killed midway ($kills kills): no temporary file with a label's bytes, none after the next run" \
    '((kills > 0 && written == 0 && left == 0))'
# The temporary files of a process no longer running, ten minutes old, go
# with the next run there; a newer one and look-alikes stay.
mkdir -p "$work/leftovers"
printf '84-730555-8-6\r\n' >"$work/leftovers/l.txt"
gone=(".73055586.pdf.999996-0.tmp" ".l.txt.999996-3.tmp")
kept=(".73055586.pdf.999996.tmp" "73055586.pdf.999996-0.tmp" ".73055586.pdf.0999996-0.tmp")
for f in "${gone[@]}" "${kept[@]}"; do printf 'left\n' >"$work/leftovers/$f"; done
touch -d '-11 minutes' "$work/leftovers/"*.tmp "$work/leftovers/".*.tmp
printf 'left\n' >"$work/leftovers/.73055586.pdf.999996-7.tmp"  # newer
kept+=(".73055586.pdf.999996-7.tmp")
run "$work/leftovers" "" l.txt >/dev/null
left=0
for f in "${gone[@]}"; do [[ -e $work/leftovers/$f ]] && left=1; done
for f in "${kept[@]}"; do [[ -e $work/leftovers/$f ]] || left=1; done
check "a dead process's temporary files go with the next run there; look-alikes stay" \
    '((left == 0)) && [[ -f $work/leftovers/73055586.pdf ]]'
mkdir -p "$work/long-name"
cp "$work/sheet/pedido.txt" "$work/long-name/l.txt"
out=$(run "$work/long-name" "" --sheet a4-3x7 --output "$(printf 'x%.0s' $(seq 300)).pdf" l.txt); status=$?
check 'a sheet name longer than Windows holds: Error 64 at 510, as on Linux, nothing written' \
    '((status == 1)) && [[ $(tr -d "\r" <<<"$out") == *"Error 64  at pgm-ctr: 510 "* && $(ls "$work/long-name") == l.txt ]]'

# Serve mode on Windows' sockets: the page with its token, a request
# without it refused, a sheet made in memory; Ctrl-C ends it.
mkdir -p "$work/serve"
(cd "$work/serve" && LABELGEN_NO_BROWSER=1 LABELGEN_SERVE_PORT=8580 exec wine "$exe" --serve >"$work/serve/out.txt" 2>/dev/null) &
serve_pid=$!
for _ in $(seq 150); do grep -q '^http' "$work/serve/out.txt" 2>/dev/null && break; sleep 0.2; done
address=$(head -1 "$work/serve/out.txt" | tr -d '\r')
base=${address%%/\?*}
token=${address##*t=}
page=$(curl -s -o /dev/null -w '%{http_code}' "$address")
refused=$(curl -s -o /dev/null -w '%{http_code}' "$base/")
curl -s -H "X-Labelgen-Token: $token" -H 'Content-Type: application/json' -o "$work/serve/page.pdf" "$base/api/sheet" \
    --data '{"settings":{"sheet":"a4-3x7"},"rows":[{"text":"9780306406157","quantity":"2"}]}'
kill -INT "$serve_pid"
wait "$serve_pid" 2>/dev/null; status=$?
check 'serve mode: the page with its token, 403 without, a sheet of the list sent; Ctrl-C ends it with status 130' \
    '((status == 130)) && [[ $address == http://127.0.0.1:*/?t=* && $page == 200 && $refused == 403 ]] &&
     [[ $(pdfinfo "$work/serve/page.pdf" 2>/dev/null | awk "/^Pages:/ { print \$2 }") == 1 ]] &&
     [[ $(ls "$work/serve" | sort | tr "\n" " ") == "out.txt page.pdf " ]]'

# The page's token kept in %APPDATA%\labelgen\page-token, a file only the
# user may read, so a restart keeps the address. Its owner and DACL are
# read as Windows reads them (tests/windows/file_security.c's
# GetFileSecurityW; wine's icacls shows nothing). Wine keeps no security
# descriptor of its own for a file but gives one from its Unix mode: the
# user's entry, SYSTEM's on every file, Everyone's for the other users'
# bits: the DACL of the user alone that the program gives the file shows
# as the first two.
# The first address the page gives on serve mode's own ports, then Ctrl-C.
serve_address() {
    (cd "$work/serve" && LABELGEN_NO_BROWSER=1 LABELGEN_SERVE_PORT=8580 exec wine "$exe" --serve >"$work/serve/again.txt" 2>/dev/null) &
    local pid=$!
    for _ in $(seq 150); do grep -q '^http' "$work/serve/again.txt" 2>/dev/null && break; sleep 0.2; done
    head -1 "$work/serve/again.txt" | tr -d '\r'
    kill -INT "$pid"
    wait "$pid" 2>/dev/null
    rm -f "$work/serve/again.txt"
}
security=$work/file_security.exe
x86_64-w64-mingw32-gcc -municode -O1 -o "$security" "$source_dir/tests/windows/file_security.c" 2>/dev/null
sid=$(wine "$security" user 2>/dev/null | tr -d '\r')
kept=$(echo "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/labelgen/page-token)
kept_windows="Z:${kept//\//\\}"
# Whether the kept file is the user's with no entry that lets anyone else at it.
users_alone() {
    local sddl entries
    sddl=$(wine "$security" show "$kept_windows" 2>/dev/null | tr -d '\r')
    [[ $sddl == "O:${sid}D:"* ]] || { echo "$sddl"; return 1; }
    entries=$(grep -o '(A;[^)]*)' <<<"${sddl#*D:}")
    grep -q ";;;${sid})\$" <<<"$entries" && ! grep -v -e ";;;${sid})\$" -e ';;;SY)$' <<<"$entries" | grep -q . ||
        { echo "$sddl"; false; }
}
check 'the token kept in %APPDATA%\labelgen\page-token, the user'"'"'s, no one else let at it' \
    '[[ -n $sid && -f $kept && $(cat "$kept") == "$token" ]] && users_alone'
again=$(serve_address)
check 'a restart keeps the address: the same port and token' '[[ $again == "$address" ]]'
# One that others may read, and one of another's, is replaced by a new one.
cases=("that others may read|set")
((EUID == 0)) && cases+=("of another user's|chown")
for case in "${cases[@]}"; do
    IFS='|' read -r what how <<<"$case"
    before=$(cat "$kept")
    if [[ $how == set ]]; then
        wine "$security" set "$kept_windows" "O:${sid}D:(A;;FA;;;${sid})(A;;FR;;;WD)" 2>/dev/null
    else
        chown nobody "$kept"
    fi
    users_alone >/dev/null
    opened=$?
    again=$(serve_address)
    check "a kept token $what is not used, but replaced by the user's alone" \
        '((opened != 0)) && [[ $again == http://127.0.0.1:858?/?t=* && ${again##*t=} != "$before" && $(cat "$kept") == "${again##*t=}" ]] && users_alone'
done

# The release program: small (1.3 MB, the page server's Beast and Asio
# with it), with its version resource and icon.
check 'the .exe is a release build with a version resource' \
    '(($(stat -c %s "$exe") < 3000000)) && strings -el "$exe" | grep -qx "1.0.0" && strings -el "$exe" | grep -q "labelgen"'


# Wine's console on a terminal (tmux): keys one by one through the Win32
# console, accented text, and the wait for a key of a program that has the
# console to itself, as when a file is dropped onto its icon.
if command -v tmux >/dev/null; then
    export TMUX_TMPDIR=$work
    screen_of() { tmux -S "$tmux_socket" capture-pane -t labelgen -p; }
    # Up to 30 s: wine's console under a whole suite's load takes seconds
    # to pass a Ctrl-C on and end the program (10 s was once too few).
    wait_screen() {
        local i
        for i in $(seq 300); do screen_of | grep -qF "$1" && return 0; sleep 0.1; done
        return 1
    }
    for case in keys escape interrupt; do
        mkdir -p "$work/console-$case"
        tmux -S "$tmux_socket" new-session -d -s labelgen -x 80 -y 25 \
            "cd '$work/console-$case' && wine '$exe'; echo EXIT=\$?; sleep 60"
        wait_screen "(total, 13) ?"
        [[ $case == keys ]] && check 'the console shows the accented help text' 'screen_of | grep -qF "Programa generador de etiquetas de códigos de barras"'
        if [[ $case == keys ]]; then
            tmux -S "$tmux_socket" send-keys -t labelgen "84-730555-8-7" BSpace "9" Left "6"
            wait_screen "? 84-730555-8-6"
            tmux -S "$tmux_socket" send-keys -t labelgen Enter
            wait_screen "Terminado"
            check 'Backspace and the left arrow edit the answer' 'cmp -s "$work/console-keys/73055586.pdf" "$source_dir/tests/data/73055586.pdf"'
            sleep 0.5
            check 'alone on its console, it waits for a key after the closing message' '! screen_of | grep -q "EXIT="'
            tmux -S "$tmux_socket" send-keys -t labelgen x
            wait_screen "EXIT="
            check 'a key ends it, status 0' 'screen_of | grep -q "EXIT=0"'
        elif [[ $case == interrupt ]]; then
            tmux -S "$tmux_socket" send-keys -t labelgen "978"
            wait_screen "? 978"
            tmux -S "$tmux_socket" send-keys -t labelgen C-c
            wait_screen "EXIT="
            check 'Ctrl-C at the prompt ends the run with status 130, no label made' \
                'screen_of | grep -q "EXIT=130" && [[ -z $(ls "$work/console-interrupt") ]]'
        else
            tmux -S "$tmux_socket" send-keys -t labelgen "999"
            wait_screen "? 999"
            tmux -S "$tmux_socket" send-keys -t labelgen Escape
            sleep 0.3
            tmux -S "$tmux_socket" send-keys -t labelgen "0-8044-2957-X" Enter
            wait_screen "Terminado"
            check 'Esc empties the line' '[[ $(ls "$work/console-escape") == 0442957X.pdf ]]'
        fi
        tmux -S "$tmux_socket" kill-session -t labelgen 2>/dev/null
    done
else
    echo "skipped: the console checks need tmux"
    [[ ${LABELGEN_REQUIRE_TOOLS:-0} == 1 ]] && failed=$((failed + 1))
fi

echo "$passed passed, $failed failed"
((failed == 0))
