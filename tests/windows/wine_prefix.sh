# Sourced by the wine tests: a scratch folder $work (made under TMPDIR)
# holding wine's home, prefix and TMPDIR, removed by wine_cleanup with
# every process of that prefix.
#
# Nothing of the developer's own wine or home is touched, and nothing is
# stopped by its name across the machine (other runs share it): a process
# is this run's when its environment names this prefix (prefix_pids), and
# the prefix's own wineserver ends the rest. Debian's wineserver keeps its
# server folder in $TMPDIR/wine-XXXXXX, so it goes with the scratch folder;
# upstream wine's is under /tmp/.wine-UID, named after the prefix's device
# and inode, and is removed with its parent when this run made it.
work=$(mktemp -d "${TMPDIR:-/tmp}/wine-test.XXXXXX")
if [[ ! -d $work || $work != /* ]]; then
    echo "no scratch folder could be made"
    exit 1
fi
# No menu entries of the host's desktop for the shortcuts a test installs
# (winemenubuilder), and no Mono or Gecko to ask for.
export HOME=$work/home WINEPREFIX=$work/prefix TMPDIR=$work/tmp WINEDEBUG=-all \
    WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Wine converts console text for the locale, and the help text is accented:
# a UTF-8 locale (C.UTF-8 is always there), whatever the machine's own.
export LC_ALL=C.UTF-8
mkdir -p "$HOME" "$WINEPREFIX" "$TMPDIR"
wine_tmp=/tmp/.wine-$(id -u)
[[ -d $wine_tmp ]] && wine_tmp_was_there=1 || wine_tmp_was_there=0
server_dir=$wine_tmp/$(printf 'server-%x-%x' "$(stat -c %d "$WINEPREFIX")" "$(stat -c %i "$WINEPREFIX")")
# The processes of this prefix whose command line holds $1 (pgrep -f's
# pattern), one id a line.
prefix_pids() {
    local pid
    for pid in $(pgrep -f -- "$1"); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
    done
}
# Signal $1 to this prefix's processes of pattern $2; true when there was one.
kill_in_prefix() {
    local pids
    pids=$(prefix_pids "$2")
    [[ -n $pids ]] && kill "-$1" $pids 2>/dev/null
}
wine_cleanup() {
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
    rm -rf "$server_dir"
    ((wine_tmp_was_there)) || rmdir "$wine_tmp" 2>/dev/null
    rm -rf "$work"
}
wineboot -i >/dev/null 2>&1 || true
