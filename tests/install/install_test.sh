#!/usr/bin/env bash
# The install tree and the .deb: program, desktop launcher, manual page. The
# .deb is unpacked and checked, never installed.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(realpath "$1")
source_dir=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# lintian keeps its databases (mldbm-*) in $TMPDIR and leaves them there;
# it reads no lintianrc (--no-cfg), which could send them elsewhere or
# change what it reports.
export TMPDIR=$work/tmp
mkdir "$TMPDIR"
source "$(dirname "$0")/../scripts/checks.sh"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
check 'bin/labelgen is installed' '[[ -x $prefix/bin/labelgen ]]'
check 'the desktop entry is installed and valid' 'desktop-file-validate "$prefix/share/applications/labelgen.desktop"'
entry=$prefix/share/applications/labelgen.desktop
check 'it runs in a terminal and takes every dropped file' 'grep -qx "Terminal=true" "$entry" && grep -qx "Exec=labelgen-drop %F" "$entry"'
check 'it is no handler of text files (no MimeType), so no desktop opens notes with it' '! grep -q "^MimeType" "$entry"'
check 'it has Spanish names and an icon installed where its Icon= finds it' \
    'grep -q "^Name\[es\]=" "$entry" && grep -q "^Comment\[es\]=" "$entry" && [[ -f $prefix/share/icons/hicolor/scalable/apps/$(sed -n "s/^Icon=//p" "$entry").svg ]]'
check 'the manual pages are gzipped and render: both modes, ISBN texts, paths, statuses, errors' \
    'page=$(MANWIDTH=80 man -l "$prefix/share/man/man1/labelgen.1.gz" 2>/dev/null) && [[ $page == *"ISBN texts"*"Manual mode"*"List-file mode"*"PATHS"*"EXIT STATUS"*"Error number"* ]] && MANWIDTH=80 man -l "$prefix/share/man/man1/labelgen-drop.1.gz" 2>/dev/null | grep -q "labelgen-drop"'
check 'the Spanish manual page is installed and renders: sheets, rolls, statuses' \
    'page=$(LANG=C.UTF-8 MANWIDTH=80 man -l "$prefix/share/man/es/man1/labelgen.1.gz" 2>/dev/null) && [[ $page == *"SINOPSIS"*"Hojas de etiquetas y rollos"*"ESTADO DE SALIDA"* ]]'
page_entry=$prefix/share/applications/labelgen-page.desktop
check 'the page'"'"'s desktop entry is installed and valid' 'desktop-file-validate "$page_entry"'
check 'it starts the page with no terminal, as "Etiquetas de libros", with the same icon' \
    'grep -qx "Exec=labelgen --serve" "$page_entry" && grep -qx "Terminal=false" "$page_entry" && grep -qx "Name\[es\]=Etiquetas de libros" "$page_entry" && grep -qx "Name=Book labels" "$page_entry" && grep -qx "Icon=labelgen" "$page_entry"'
check 'the licence and the changelog are installed' '[[ -f $prefix/share/doc/labelgen/copyright && -f $prefix/share/doc/labelgen/changelog.gz ]]'

# The launcher keeps its terminal open after the run until a key comes.
mkdir "$work/books"
printf '84-730555-8-6\r\n' >"$work/books/lista.txt"
mkfifo "$work/keys"
"$prefix/bin/labelgen-drop" "$work/books/lista.txt" <"$work/keys" >"$work/launcher.out" 2>&1 &
launcher=$!
exec 3>"$work/keys"
for _ in $(seq 100); do grep -q Terminado "$work/launcher.out" && break; sleep 0.05; done
sleep 0.2
check 'the launcher ran the program on the dropped file' 'cmp -s "$work/books/73055586.pdf" "$source_dir/tests/data/73055586.pdf"'
check 'and still waits for a key after the closing message' 'kill -0 $launcher 2>/dev/null'
printf 'x' >&3
exec 3>&-
wait $launcher
check 'a key ends it with the program'"'"'s status' '(( $? == 0 ))'

if command -v dpkg-deb >/dev/null; then
    (cd "$build" && rm -f labelgen_*.deb && cpack -G DEB >/dev/null 2>&1)
    deb=$(ls "$build"/labelgen_*.deb 2>/dev/null | head -1)
    check 'cpack made a .deb' '[[ -f $deb ]]'
    if command -v lintian >/dev/null; then
        lintian --no-cfg --fail-on error,warning --no-tag-display-limit "$deb" >"$work/lintian.txt" 2>&1
        lintian_status=$?
        check "lintian passes the .deb with no error and no warning$(sed 's/^/; /' "$work/lintian.txt" | tr -d '\n')" '((lintian_status == 0))'
    else
        check 'lintian is installed' false
    fi
    # The package's own files, unpacked beside the test: the system's
    # installed packages (a labelgen among them) are never touched.
    if [[ -f $deb ]]; then
        root=$work/deb-root
        dpkg-deb -x "$deb" "$root"
        mkdir "$work/deb"
        (cd "$work/deb" && printf '1\n' | "$root/usr/bin/labelgen" >/dev/null)
        check 'the .deb holds /usr/bin/labelgen, which writes the sample' 'cmp -s "$work/deb/73055586.pdf" "$source_dir/tests/data/73055586.pdf"'
        check 'with its desktop entry, icon and manual pages' '[[ -f $root/usr/share/applications/labelgen.desktop && -f $root/usr/share/icons/hicolor/scalable/apps/labelgen.svg && -f $root/usr/share/man/man1/labelgen.1.gz && -f $root/usr/share/man/man1/labelgen-drop.1.gz && -f $root/usr/share/man/es/man1/labelgen.1.gz ]]'
        depends=$(dpkg-deb -f "$deb" Depends)
        check 'and its package data names it and what it depends on' '[[ $(dpkg-deb -f "$deb" Package) == labelgen && $depends == *libc6* ]]'
        check 'the libraries opened when a file needs them among them' '[[ $depends == *libexpat1* && $depends == *libminizip1* && $depends == *zlib1g* ]]'
    fi
else
    echo "skipped: the .deb checks: dpkg-deb is not installed"
    [[ ${LABELGEN_REQUIRE_TOOLS:-0} == 1 ]] && failed=$((failed + 1))
fi

echo "$passed passed, $failed failed"
((failed == 0))
