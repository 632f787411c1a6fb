#!/usr/bin/env bash
# The program against real file-system faults. For each: the right error
# number, exit status 1, no partial or temporary file, and every label
# written earlier and every file that was there before byte-identical.
#   faults.sh PROGRAM
set -uo pipefail
work=$(mktemp -d)
chmod 755 "$work"
# A copy an unprivileged user can reach, wherever the build tree is.
cp "$1" "$work/labelgen"
program=$work/labelgen
trap 'umount -q "$work"/*/ 2>/dev/null; rm -rf "$work"' EXIT
passed=0 failed=0 skipped=0

pass() { echo "ok: $1"; passed=$((passed + 1)); }
fail() { echo "FAIL: $1"; failed=$((failed + 1)); }
skip() { echo "skipped: $1"; skipped=$((skipped + 1)); }

# Forty ISBNs with distinct names, and their labels made where nothing fails.
list=""
for ((i = 0; i < 40; i++)); do list+="84-7305$(printf '%02d' "$i")-8-6"$'\r\n'; done
mkdir "$work/reference"
printf '%s' "$list" >"$work/reference/list.txt"
# (their check characters are not all right: the run warns, status 3)
status=0
"$program" "$work/reference/list.txt" >/dev/null || status=$?
((status == 0 || status == 3)) || { echo "FAIL: reference run"; exit 1; }

# A directory with the list and one label from before (for the third line,
# with other bytes than the program would write).
prepare() {
    local dir=$1
    mkdir -p "$dir"
    printf '%s' "$list" >"$dir/list.txt"
    printf 'a label from before\n' >"$dir/73050286.pdf"
}

# Checks a run that must have failed with `error`: status, report, files.
expect_failure() {
    local name=$1 dir=$2 status=$3 output=$4 error=$5 before=$6 f
    local ok=1
    ((status == 1)) || { fail "$name: exit status $status"; ok=0; }
    grep -q "^Error $error  at pgm-ctr: [0-9]* \$" <<<"$output" || { fail "$name: no 'Error $error' report in: $(tail -2 <<<"$output")"; ok=0; }
    if find "$dir" -name '*.tmp' | grep -q .; then fail "$name: temporary file left"; ok=0; fi
    for f in "$dir"/*.pdf; do
        [[ -e $f ]] || continue
        [[ $(basename "$f") == 73050286.pdf ]] && continue
        cmp -s "$f" "$work/reference/$(basename "$f")" || { fail "$name: $(basename "$f") is not a whole label"; ok=0; }
    done
    # Whatever was there before is unchanged: the list, and the earlier label
    # unless the run got as far as replacing it with its whole new label.
    while read -r sum path; do
        [[ -n $path ]] || continue
        [[ $path == ./73050286.pdf ]] && cmp -s "$dir/$path" "$work/reference/73050286.pdf" && continue
        [[ $(sha256sum <"$dir/$path" | cut -d' ' -f1) == "$sum" ]] || { fail "$name: $path changed"; ok=0; }
    done <<<"$before"
    local labels
    labels=$(find "$dir" -name '*.pdf' ! -name 73050286.pdf | wc -l)
    ((ok)) && pass "$name (Error $error, $labels whole labels written before it)"
}

# Only the standard descriptors, whatever the test runner left open.
close_inherited_descriptors() {
    local fd
    for fd in $(ls /proc/$BASHPID/fd); do
        ((fd > 2)) && eval "exec $fd>&-" 2>/dev/null
    done
    return 0
}

run_in() { # dir, then a command prefix
    local dir=$1
    shift
    (cd "$dir" && "$@" "$program" list.txt 2>&1)
}

# Disk full and read-only file system: a small tmpfs in a private mount namespace.
if unshare -m true 2>/dev/null; then
    # NAME, tmpfs size, "ro" to make it read-only before the run, the error.
    on_private_tmpfs() {
        local name=$1 size=$2 readonly=$3 error=$4 dir="$work/tmpfs-$RANDOM" output status
        mkdir -p "$dir"
        output=$(unshare -m bash -c '
            mount -t tmpfs -o size="$4" tmpfs "$1" || exit 99
            printf "%s" "$2" >"$1/list.txt"
            printf "a label from before\n" >"$1/73050286.pdf"
            (cd "$1" && find . -type f | sort | xargs sha256sum) >"$1.before"
            if [[ $5 == ro ]]; then mount -o remount,ro "$1" || exit 99; fi
            (cd "$1" && "$3" list.txt)
            echo "status=$?"
            cp -a "$1" "$1.copy"  # to be checked once the tmpfs is gone
        ' _ "$dir" "$list" "$program" "$size" "$readonly" 2>&1)
        if grep -q '^status=' <<<"$output"; then
            status=$(sed -n 's/^status=//p' <<<"$output")
            expect_failure "$name" "$dir.copy" "$status" "$output" "$error" "$(cat "$dir.before")"
        else
            skip "$name: mounting a tmpfs is not allowed here"
        fi
    }
    on_private_tmpfs "disk full" 40k rw 61
    on_private_tmpfs "read-only file system" 1m ro 70

    # A nearly full disk, room left for about one label: 300 labels are
    # replaced whole, one at a time (an open-file limit below 256) and with
    # labels begun ahead and replaced labels closed later, each shown.
    nearly_full() {
        local dir="$work/nearly-full" output
        mkdir -p "$dir" "$work/nearly-full-reference"
        for ((i = 0; i < 300; i++)); do printf '84-73%04d-8-6\r\n' "$i"; done >"$work/nearly-full-reference/list.txt"
        "$program" "$work/nearly-full-reference/list.txt" >/dev/null
        output=$(unshare -m bash -c '
            dir=$1 program=$2 reference=$3
            mount -t tmpfs -o size=4m tmpfs "$dir" || exit 99
            cp "$reference"/* "$dir/"
            dd if=/dev/zero of="$dir/spare" bs=4k count=2 2>/dev/null
            dd if=/dev/zero of="$dir/fill" bs=4k 2>/dev/null
            rm "$dir/spare"
            for limit in 128 1024; do
                touch -d @0 "$dir"/*.pdf
                (cd "$dir" && ulimit -n $limit && "$program" list.txt >"$dir.out")
                echo "limit=$limit status=$? lines=$(grep -c "^Generando" "$dir.out")" \
                    "replaced=$(find "$dir" -name "*.pdf" -newer "$dir/list.txt" | wc -l)" \
                    "whole=$(cd "$dir" && for f in *.pdf; do cmp -s "$f" "$reference/$f" && echo; done | wc -l)" \
                    "temporary=$(find "$dir" -name "*.tmp" | wc -l)"
            done
        ' _ "$dir" "$program" "$work/nearly-full-reference" 2>&1)
        if [[ $output != *limit=* ]]; then
            skip "nearly full disk: mounting a tmpfs is not allowed here"
            return
        fi
        local want="status=3 lines=300 replaced=300 whole=300 temporary=0"
        if [[ $output == *"limit=128 $want"*"limit=1024 $want"* ]]; then
            pass "nearly full disk: 300 labels replaced whole, one at a time and begun ahead"
        else
            fail "nearly full disk: $output"
        fi
    }
    nearly_full
else
    skip "disk full and read-only: no private mount namespace here (unshare -m refused)"
fi

# Missing directory: the current directory is removed under the program.
dir="$work/gone"
mkdir -p "$dir"
output=$(cd "$dir" && rmdir "$dir" && printf '1\n' | "$program" 2>&1)
status=$?
mkdir -p "$work/gone-after"  # nothing can be left where nothing is
[[ ! -e $dir ]] && expect_failure "missing directory" "$work/gone-after" "$status" "$output" 76 ""

# Access refused: an unprivileged user in a directory it may not write.
dir="$work/refused"
prepare "$dir"
before=$(cd "$dir" && find . -type f | sort | xargs sha256sum)
if [[ $(id -u) == 0 ]] && command -v setpriv >/dev/null; then
    output=$(run_in "$dir" setpriv --reuid=nobody --regid=nogroup --clear-groups --)
    status=$?
else
    chmod 555 "$dir"
    output=$(run_in "$dir")
    status=$?
    chmod 755 "$dir"
fi
expect_failure "access refused" "$dir" "$status" "$output" 75 "$before"

# The list path is a directory.
dir="$work/listdir"
mkdir -p "$dir/list.txt"
output=$(run_in "$dir")
status=$?
expect_failure "list path is a directory" "$dir" "$status" "$output" 75 ""

# Too many open files: the list takes the last free descriptor.
dir="$work/files"
prepare "$dir"
before=$(cd "$dir" && find . -type f | sort | xargs sha256sum)
output=$(cd "$dir" && close_inherited_descriptors && ulimit -n 4 && "$program" list.txt 2>&1)
status=$?
expect_failure "too many open files" "$dir" "$status" "$output" 67 "$before"

# A file size limit: the first label that does not fit fails whole.
dir="$work/size"
prepare "$dir"
before=$(cd "$dir" && find . -type f | sort | xargs sha256sum)
output=$(cd "$dir" && ulimit -f 1 && "$program" list.txt 2>&1)
status=$?
expect_failure "file size limit" "$dir" "$status" "$output" 61 "$before"

# The kernel refusing to link a file by its descriptor alone (AT_EMPTY_PATH
# without CAP_DAC_READ_SEARCH, as before Linux 6.10): the first such link
# fails (strace's fault injection), and the run makes every label, the
# replaced one too, through its /proc name, never asking again.
for error in ENOENT EPERM; do
    name="linking by descriptor refused ($error)"
    command -v strace >/dev/null || { skip "$name: no strace"; continue; }
    dir="$work/by-name-$error"
    prepare "$dir"
    status=0
    # (LeakSanitizer, where built in, cannot run under strace)
    (cd "$dir" && ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -qq -o "$work/trace" -e trace=linkat -e inject="linkat:error=$error:when=1" \
        "$program" list.txt >/dev/null 2>&1) || status=$?
    whole=1
    for f in "$work"/reference/*.pdf; do cmp -s "$f" "$dir/$(basename "$f")" || whole=0; done
    if ((status != 0 && status != 3)); then fail "$name: exit status $status"
    elif ((!whole)); then fail "$name: not every label whole"
    elif find "$dir" -name '*.tmp' | grep -q .; then fail "$name: temporary file left"
    elif (($(grep -c AT_EMPTY_PATH "$work/trace") != 1 || $(grep -c '"/proc/self/fd/' "$work/trace") != 41)); then
        fail "$name: links $(grep -o 'linkat([^,]*, "[^"]*' "$work/trace" | sort | uniq -c | tr '\n' ' ')"
    else pass "$name"
    fi
done

echo "$passed passed, $failed failed, $skipped skipped"
((failed == 0)) || exit 1
if ((skipped > 0 && passed == 0)); then exit 77; fi
exit 0
