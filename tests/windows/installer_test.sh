#!/usr/bin/env bash
# The Windows installer and zip under wine: a silent install for every user
# (wine's user is an administrator) and one for the user alone; the Start
# menu's and the desktop's shortcuts and the entry of "Apps and features";
# the installed program finds the makers' templates and the Liberation Sans
# beside it, with no option (the same sheet and PNG cover as the Linux
# program's), serves the page and ends by Ctrl-C with status 130; the
# silent uninstall leaves nothing but the user's settings. The zip holds
# the same files, and its program finds them too.
#   installer_test.sh SETUP_EXE ZIP LINUX_LABELGEN SOURCE_DIR
set -uo pipefail
if [[ ! -f $1 || ! -f $2 ]]; then
    echo "skipped: no installer and zip at $1 (cmake --build --preset windows)"
    [[ ${LABELGEN_REQUIRE_TOOLS:-0} == 1 ]] && exit 1
    exit 77
fi
setup=$(realpath "$1")
zip=$(realpath "$2")
linux=$(realpath "$3")
source_dir=$(realpath "$4")
source "$source_dir/tests/scripts/checks.sh"
require_tools wine curl unzip
source "$source_dir/tests/windows/wine_prefix.sh"
trap wine_cleanup EXIT
drive_c=$WINEPREFIX/drive_c
user=$(wine cmd /c 'echo %USERNAME%' 2>/dev/null | tr -d '\r')
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\labelgen'
liberation=$(ls /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf \
    /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf 2>/dev/null | head -1)
database=/usr/share/libglabels-3.0/templates
# Every file and folder of the prefix's C: drive but wine's own logs and
# caches, and the registry's keys of programs installed.
prefix_state() {
    (cd "$drive_c" && find . | LC_ALL=C sort | grep -v -e '^./windows/' -e '^./users/[^/]*/Temp' -e '^./users/[^/]*/AppData/Local/Temp')
    # The user's desktop is a link to the home folder.
    (cd "$drive_c/users/$user/Desktop/" && find . | LC_ALL=C sort | sed 's|^|desktop: |')
    for root in HKLM HKCU; do
        wine reg query "$root${uninstall_key#HKLM}" >/dev/null 2>&1 && echo "$root: the labelgen entry"
    done
}
# Runs the uninstaller silently: it copies itself away and is waited for
# until it has removed its folder (the copy is this prefix's; a minute at most).
uninstall() {
    wine "$1\\desinstalar.exe" /S >/dev/null 2>&1
    local folder
    folder=$(winepath -u "$1" 2>/dev/null)
    for _ in $(seq 300); do [[ -e $folder ]] || break; sleep 0.2; done
    for _ in $(seq 100); do [[ -z $(prefix_pids 'Un_A.exe|Au_.exe') ]] && break; sleep 0.2; done
}
mkdir -p "$work/books" "$work/linux"
printf '84-730555-8-6\r\n978-84-7305-558-1\r\n9791090636071\r\n' >"$work/books/pedido.txt"
cp "$work/books/pedido.txt" "$work/linux/pedido.txt"

# Wine has no Arial: the PNG pages need the font the installer carries.
check 'the prefix has no Arial (the installed Liberation Sans is what PNG pages find)' \
    '[[ ! -e $drive_c/windows/Fonts/arial.ttf && -n $liberation ]]'
before=$(prefix_state)
wine "$setup" /S >/dev/null 2>&1; status=$?
folder='C:\Program Files\labelgen'
installed=$drive_c/Program\ Files/labelgen
check 'a silent install as administrator: status 0, into Program Files' \
    '((status == 0)) && [[ -f $installed/labelgen.exe && -f $installed/desinstalar.exe ]]'
check 'the template database, its font and the licences beside the program' \
    '(($(ls "$installed/share/libglabels-3.0/templates" | wc -l) == $(ls "$database"/*.xml | wc -l))) &&
     cmp -s "$installed/fonts/LiberationSans-Regular.ttf" "$liberation" &&
     cmp -s "$installed/licencias/glabels-data.txt" /usr/share/doc/glabels-data/copyright &&
     [[ -f $installed/licencias/GPL-2.txt && -f $installed/licencias/liberation-fonts.txt && -f $installed/licencias/labelgen.txt ]]'
shortcuts=0
for place in "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" "$drive_c/users/Public/Desktop"; do
    for name in "Etiquetas de libros" "Etiquetas de libros (lista)"; do
        [[ -f $place/$name.lnk ]] && shortcuts=$((shortcuts + 1))
    done
done
# A shortcut holds its target's arguments as UTF-16.
page_link="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Etiquetas de libros.lnk"
list_link="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Etiquetas de libros (lista).lnk"
check 'both shortcuts in the Start menu and on the desktop: the page (--serve) and the drop target (--sheet a4-3x7), in the user'"'"'s Documents' \
    '((shortcuts == 4)) && strings -el "$page_link" | grep -qx -- "--serve" && strings -el "$list_link" | grep -qx -- "--sheet a4-3x7" &&
     strings -el "$page_link" | grep -qxF "%USERPROFILE%\Documents"'
entry=$(wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r')
check '"Apps and features" lists it, with its uninstaller and a silent one' \
    '[[ $entry == *"DisplayName    REG_SZ    Etiquetas de libros (labelgen)"* &&
       $entry == *"UninstallString    REG_SZ    \"$folder\\desinstalar.exe\""* &&
       $entry == *"QuietUninstallString    REG_SZ    \"$folder\\desinstalar.exe\" /S"* ]]'

run() { (cd "$work/books" && wine "$folder\\labelgen.exe" "$@" 2>/dev/null </dev/null); }
out=$(run --sheet "Herma 4270" pedido.txt); status=$?
(cd "$work/linux" && "$linux" --template-file "$database" --sheet "Herma 4270" pedido.txt >/dev/null)
check 'the installed program makes a sheet on a database template, with no option: the Linux program'"'"'s PDF' \
    '((status == 0)) && [[ $out == "Hoja: pedido-etiquetas.pdf (3 etiquetas, 1 página)" ]] &&
     cmp -s "$work/books/pedido-etiquetas.pdf" "$work/linux/pedido-etiquetas.pdf"'
out=$(run --sheet "Herma 9999" pedido.txt); status=$?
check 'an unknown code names the database it was looked for in' \
    '((status == 64)) && [[ $(sed -n 2p <<<"$out" | tr -d "\r") == "labelgen: buscada en las 13 incorporadas y las "*" de $folder\\share\\libglabels-3.0/templates/" ]]'
out=$(run --cover --format png 9780306406157); status=$?
(cd "$work/linux" && LABELGEN_FONT=$liberation "$linux" --cover --format png 9780306406157 >/dev/null)
check 'a PNG cover with the Liberation Sans installed: the Linux program'"'"'s PNG with that font' \
    '((status == 0)) && cmp -s "$work/books/9780306406157.png" "$work/linux/9780306406157.png"'
out=$(run --sheet a4-3x7 --preview 1 pedido.txt); status=$?
(cd "$work/linux" && LABELGEN_FONT=$liberation "$linux" --sheet a4-3x7 --preview 1 pedido.txt >/dev/null)
same_previews() {
    local p previews
    previews=$(cd "$work/linux" && ls *.png | grep -v 9780306406157)
    [[ -n $previews ]] || return 1
    for p in $previews; do cmp -s "$work/books/$p" "$work/linux/$p" || return 1; done
}
check 'a sheet'"'"'s PNG preview with that font: the Linux program'"'"'s' '((status == 0)) && same_previews'

# The page, as its Start-menu entry starts it (no browser here).
(cd "$work/books" && LABELGEN_NO_BROWSER=1 LABELGEN_SERVE_PORT=8560 exec wine "$folder\\labelgen.exe" --serve >"$work/serve.txt" 2>/dev/null) &
serve_pid=$!
for _ in $(seq 150); do grep -q '^http' "$work/serve.txt" 2>/dev/null && break; sleep 0.2; done
address=$(head -1 "$work/serve.txt" | tr -d '\r')
page=$(curl -s -o "$work/page.html" -w '%{http_code}' "$address")
listed=$(curl -s -H "X-Labelgen-Token: ${address##*t=}" "${address%%/\?*}/api/templates")
kill -INT "$serve_pid"
wait "$serve_pid"; status=$?
check 'the installed program serves the page (the database'"'"'s templates listed), says how to stop it, and Ctrl-C ends it with status 130' \
    '[[ $address == http://127.0.0.1:*/?t=* && $page == 200 && -s $work/page.html && $listed == *"Herma 4270"* ]] &&
     [[ $(sed -n 2p "$work/serve.txt" | tr -d "\r") == *"Ctrl-C termina."* ]] && ((status == 130))'

# The user's own settings (and their lock file), which an uninstall keeps.
run --printer oficina --shift 1,-0.5 --save >/dev/null
settings=$(find "$drive_c/users" -path '*/labelgen/printers.conf' | head -1)
uninstall "$folder"
after=$(prefix_state)
check 'the silent uninstall removes the folder, the shortcuts and the entry; the user'"'"'s printers.conf stays' \
    '[[ ! -e $installed && -s $settings ]] && ! wine reg query "$uninstall_key" >/dev/null 2>&1 &&
     ! find -L "$drive_c" -name "Etiquetas de libros*" | grep -q .'
check 'and leaves nothing else: the prefix as before, but for the settings'"'"' folder and their lock' \
    '[[ $(diff <(echo "$before") <(echo "$after") | grep "^[<>]" | tr "\n" " ") == "> ./users/"*"/AppData/Roaming/labelgen > ./users/"*"/AppData/Roaming/labelgen/printers.conf > ./users/"*"/AppData/Roaming/labelgen/printers.conf.lock " ]]'

# For the user alone: %LOCALAPPDATA%\Programs, the user's Start menu and
# registry, removed as well.
wine "$setup" /S /CURRENTUSER >/dev/null 2>&1; status=$?
mine=$(find "$drive_c/users" -path '*/AppData/Local/Programs/labelgen' -type d | head -1)
user_entry=$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\labelgen' /v InstallLocation 2>/dev/null | tr -d '\r')
check 'a silent install for the user alone: under %LOCALAPPDATA%\Programs, the user'"'"'s shortcuts and entry' \
    '((status == 0)) && [[ -n $mine && -f $mine/labelgen.exe && $user_entry == *"AppData\\Local\\Programs\\labelgen"* ]] &&
     (($(ls "$drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/"Etiquetas*.lnk \
            "$drive_c/users/$user/Desktop/"Etiquetas*.lnk | wc -l) == 4))'
uninstall "${user_entry##*REG_SZ    }"
check 'its uninstall leaves nothing but the settings either' \
    '[[ $(diff <(echo "$before") <(prefix_state) | grep "^[<>]" | tr "\n" " ") == "> ./users/"*"/AppData/Roaming/labelgen > ./users/"*"/AppData/Roaming/labelgen/printers.conf > ./users/"*"/AppData/Roaming/labelgen/printers.conf.lock " ]]'

# The zip: the same files, and its program finds its templates too.
mkdir -p "$work/unzipped"
unzip -q "$zip" -d "$work/unzipped"
unzipped=$(echo "$work/unzipped"/labelgen-*)
wine "$setup" /S /D='C:\compare' >/dev/null 2>&1
same=1
for file in $(cd "$drive_c/compare" && find . -type f ! -name desinstalar.exe); do
    cmp -s "$drive_c/compare/$file" "$unzipped/$file" || same=0
done
check 'the zip holds the installed files, byte for byte, and the two launchers' \
    '((same)) && [[ -f $unzipped/Etiquetas\ de\ libros.cmd && -f $unzipped/Etiquetas\ de\ libros\ \(lista\).cmd ]]'
unzipped_exe=$(winepath -w "$unzipped/labelgen.exe" 2>/dev/null)
found=$(cd "$work/books" && wine "$unzipped_exe" --templates "Herma 4270" 2>/dev/null | tr -d '\r')
check 'the unzipped program finds the templates beside it' '[[ $(tail -1 <<<"$found") == "Herma 4270 "* ]]'

# Under 5 MB with everything in it.
check 'the installer is under 5 MB' '(($(stat -c %s "$setup") < 5000000))'

echo "$passed passed, $failed failed"
((failed == 0))
