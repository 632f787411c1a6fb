#!/usr/bin/env bash
# The install tree and the .deb: program, desktop launcher, manual page.
#   install_test.sh BUILD_DIR SOURCE_DIR [deb]
set -uo pipefail
build=$(realpath "$1")
source_dir=$(realpath "$2")
with_deb=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../scripts/checks.sh"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
check 'bin/labelgen is installed' '[[ -x $prefix/bin/labelgen ]]'
check 'the desktop entry is installed and valid' 'desktop-file-validate "$prefix/share/applications/labelgen.desktop"'
check 'it runs in a terminal and takes one dropped file' 'grep -qx "Terminal=true" "$prefix/share/applications/labelgen.desktop" && grep -qx "Exec=labelgen-drop %f" "$prefix/share/applications/labelgen.desktop"'
check 'the manual page renders with both modes, paths, statuses and errors' \
    'page=$(MANWIDTH=80 man -l "$prefix/share/man/man1/labelgen.1" 2>/dev/null) && [[ $page == *"Manual mode"*"List-file mode"*"PATHS"*"EXIT STATUS"*"Error number"* ]]'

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

if [[ $with_deb == deb ]]; then
    (cd "$build" && rm -f labelgen_*.deb && cpack -G DEB >/dev/null 2>&1)
    deb=$(ls "$build"/labelgen_*.deb 2>/dev/null | head -1)
    check 'cpack made a .deb' '[[ -f $deb ]]'
    if [[ $(id -u) == 0 && -f $deb ]]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null 2>&1
        mkdir "$work/deb"
        (cd "$work/deb" && printf '1\n' | /usr/bin/labelgen >/dev/null)
        check 'apt-get installs it and /usr/bin/labelgen writes the sample' 'cmp -s "$work/deb/73055586.pdf" "$source_dir/tests/data/73055586.pdf"'
        check 'with its desktop entry and manual page' '[[ -f /usr/share/applications/labelgen.desktop && -f /usr/share/man/man1/labelgen.1 ]]'
        DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq labelgen >/dev/null 2>&1
    fi
fi

echo "$passed passed, $failed failed"
((failed == 0))
