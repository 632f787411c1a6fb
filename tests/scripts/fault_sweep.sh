#!/usr/bin/env bash
# Every system call the program makes on a small input, failed in turn. For
# each mode (manual through a pipe, a list new and replacing, a sheet, a
# roll, a spreadsheet file's sheet, a cover, a sheet with its preview and a
# PNG cover, which read a font) the calls of a clean run are recorded
# (strace), then the program is run once for every call of each kind that
# can fail (a bounded sample where there are many), with that call failing
# with each error it can return (strace's fault injection: the program is
# unchanged). After each run:
# - it succeeded with every output whole and the console of the clean run,
#   or it ended with status 1 and one error report (an interrupted call,
#   EINTR, is retried: the run succeeds);
# - every file there is the user's as it was or a whole new output (a label,
#   sheet or cover byte for byte the clean run's), and the console names
#   every new one; the list is untouched; no temporary file is left.
# The runs are made one label at a time (an open-file limit below the
# pipeline's), where every call has its own number, and the lists once more
# with the pipeline's threads, where strace counts each thread's calls
# apart: the call of that number in every thread fails (and the workers'
# files, opened in the list's folder, are failed by their own count there).
#   fault_sweep.sh PROGRAM
set -uo pipefail
source "$(dirname "$0")/checks.sh"
require_tools strace
program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export program work

# Two or more cores: as many cases at once (at most 6: the machine is shared).
jobs=$(nproc)
((jobs > 6)) && jobs=6
most_per_kind=${LABELGEN_SWEEP_CALLS:-24}  # calls of one kind failed in one mode: all, or a sample of this many

# The kinds of call failed, and the errors each can return.
declare -A errors=(
    [openat]="EACCES EINTR EIO EMFILE ENOMEM ENOSPC EDQUOT"
    [read]="EIO EINTR"
    [write]="EIO ENOSPC EDQUOT EINTR"
    [pwrite64]="EIO ENOSPC EDQUOT EINTR"
    [close]="EIO EINTR ENOSPC EDQUOT"
    [newfstatat]="EACCES EIO ENOMEM"
    [statx]="EACCES EIO ENOMEM"
    [fstatfs]="EIO ENOMEM"
    [linkat]="EACCES EIO ENOMEM ENOSPC EDQUOT EXDEV"
    [renameat]="EACCES EIO ENOMEM ENOSPC EDQUOT EXDEV"
    [renameat2]="EACCES EIO ENOMEM ENOSPC EDQUOT EXDEV"
    [rename]="EACCES EIO ENOMEM ENOSPC EDQUOT EXDEV"
    [unlinkat]="EACCES EIO ENOMEM"
    [unlink]="EACCES EIO ENOMEM"
    [fsync]="EIO ENOSPC EDQUOT EINTR"
    [fdatasync]="EIO ENOSPC EDQUOT EINTR"
    [ftruncate]="EACCES EIO EINTR"
    [mkdir]="EACCES EIO ENOSPC EDQUOT"
    [faccessat]="EACCES EIO ENOMEM"
    [faccessat2]="EACCES EIO ENOMEM"
    [lseek]="EIO"
)
kinds=$(tr ' ' ',' <<<"${!errors[*]}")
export kinds

# The modes: how each one's folder is before the run, and its command line.
# Earlier outputs hold other bytes than the program writes, so a changed one
# shows.
modes="manual list-new list-replacing sheet roll workbook cover preview cover-png"
list=$'9780306406157\r\n9788437604183\r\n9788473055581\r\n'
earlier=$'an earlier file\n'
workbook=$(realpath "$(dirname "$0")/../data/workbooks/libreoffice-stock.xlsx")
export list earlier workbook
prepare() {
    local mode=$1 dir=$2 stem
    mkdir -p "$dir"
    case $mode in
    manual) printf '%s' "$earlier" >"$dir/06406157.pdf" ;;
    list-new) printf '%s' "$list" >"$dir/l.txt" ;;
    list-replacing)
        printf '%s' "$list" >"$dir/l.txt"
        for stem in 06406157 37604183 73055581; do printf '%s' "$earlier" >"$dir/$stem.pdf"; done ;;
    sheet | roll | preview)
        printf '%s' "$list" >"$dir/l.txt"
        printf '%s' "$earlier" >"$dir/l-etiquetas.pdf"
        [[ $mode == preview ]] && printf '%s' "$earlier" >"$dir/l-etiquetas-1.png" ;;
    workbook)
        cp "$workbook" "$dir/l.xlsx"
        printf '%s' "$earlier" >"$dir/l-etiquetas.pdf" ;;
    cover) printf '%s' "$earlier" >"$dir/9780306406157.pdf" ;;
    cover-png) printf '%s' "$earlier" >"$dir/9780306406157.png" ;;
    esac
}
arguments_of() {
    case $1 in
    manual) ;;
    list-*) echo l.txt ;;
    sheet) echo --sheet a4-3x7 l.txt ;;
    roll) echo --roll 57x32 l.txt ;;
    workbook) echo --sheet a4-3x7 l.xlsx ;;
    cover) echo --cover 9780306406157 ;;
    preview) echo --sheet a4-3x7 --preview l.txt ;;
    cover-png) echo --cover --format png 9780306406157 ;;
    esac
}
input_of() { if [[ $1 == manual ]]; then printf '9780306406157\n'; fi; }
export -f prepare arguments_of input_of

# Runs MODE in DIR (output to OUT), through strace with its arguments.
# THREADS "one": one label at a time (an open-file limit below the
# pipeline's); "pipeline": as a run has them.
run_mode() {
    local mode=$1 dir=$2 out=$3 threads=$4
    shift 4
    (
        cd "$dir" || exit 99
        [[ $threads == one ]] && ulimit -n 200
        # shellcheck disable=SC2046
        input_of "$mode" | "$@" "$program" $(arguments_of "$mode") >"$out" 2>&1
    )
}
export -f run_mode

# The clean run of each mode: its outputs, console and status, and its calls.
# The calls before the program's own (the loader's, up to the close of the
# last library it opens) are never failed: FIRST gives each kind's first
# call of the program's.
for threads in one pipeline; do
    for mode in $modes; do
        [[ $threads == pipeline && $mode != list-* ]] && continue
        case=$work/clean-$mode-$threads
        prepare "$mode" "$case/dir"
        run_mode "$mode" "$case/dir" "$case/out" "$threads" strace -f -qq -o "$case/trace" -e trace="$kinds"
        echo $? >"$case/status"
        status=$(<"$case/status")
        ((status == 0)) || { echo "FAIL: the clean $mode run ended with status $status"; exit 1; }
        main=$(head -1 "$case/trace" | cut -d' ' -f1)
        # Every call, numbered per thread and kind as strace counts them, and
        # marked as the loader's (the main thread's, up to the close after
        # the last library it opens) or the program's. A number is failed in
        # every thread at once, so only those past the loader's of that kind
        # are the program's: "loader|program KIND N CALL(FIRST-ARGUMENT,".
        awk -v main="$main" '
            $2 !~ /^</ {
                call = $2; sub(/\(.*/, "", call)
                if ($1 == main && call == "openat" && $0 ~ /\.so[.0-9]*"/) { loader = NR; loader_close = 0 }
                if ($1 == main && call == "close" && loader && !loader_close) loader_close = NR
                n[$1 " " call]++
                line[NR] = call " " n[$1 " " call] " " $2
                if ($1 == main) in_main[NR] = 1
            }
            END {
                for (i = 1; i <= NR; i++) if ((i in in_main) && i <= loader_close) { split(line[i], f, " "); by_loader[f[1]] = f[2] }
                for (i = 1; i <= NR; i++) if (i in line) {
                    split(line[i], f, " ")
                    print (f[2] <= by_loader[f[1]] + 0 ? "loader" : "program"), line[i]
                }
            }
        ' "$case/trace" >"$case/numbered"
    done
done

# The cases: MODE THREADS KIND N ERROR. Every write to the console (fd 1
# and 2, a few a run) is failed, beside the sample of the others.
for threads in one pipeline; do
    for mode in $modes; do
        case=$work/clean-$mode-$threads
        [[ -d $case ]] || continue
        for kind in "${!errors[@]}"; do
            mapfile -t numbers < <(awk -v kind="$kind" '$1 == "program" && $2 == kind && $4 !~ /^(write|pwrite64)\([12],/ { print $3 }' "$case/numbered" | sort -un)
            mapfile -t console < <(awk -v kind="$kind" '$1 == "program" && $2 == kind && $4 ~ /^(write|pwrite64)\([12],/ { print $3 }' "$case/numbered" | sort -un)
            count=${#numbers[@]}
            ((count == 0 && ${#console[@]} == 0)) && continue
            picked=("${console[@]}")
            if ((count <= most_per_kind)); then
                picked+=("${numbers[@]}")
            else
                for ((i = 0; i < most_per_kind; i++)); do picked+=("${numbers[i * (count - 1) / (most_per_kind - 1)]}"); done
            fi
            for n in $(printf '%s\n' "${picked[@]}" | sort -un); do
                for error in ${errors[$kind]}; do echo "$mode $threads $kind $n $error"; done
            done
        done
    done
done >"$work/cases"
# A worker's own files: its openat calls in the folder (strace -P), counted
# apart from the loader's, which come first in the main thread only.
for mode in list-new list-replacing; do
    for n in 1 2 3 4; do
        for error in ${errors[openat]}; do echo "$mode pipeline openat-here $n $error"; done
    done
done >>"$work/cases"

# One case: the run with its call failed, and the checks of what it left.
# Prints "ok ..." or "FAIL ...: why".
one_case() {
    local mode=$1 threads=$2 kind=$3 n=$4 error=$5
    local name="$mode ($threads) $kind #$n $error"
    local case=$work/case-$mode-$threads-$kind-$n-$error clean=$work/clean-$mode-$threads
    prepare "$mode" "$case/dir"
    local only=()
    [[ $kind == openat-here ]] && kind=openat only=(-P .)
    run_mode "$mode" "$case/dir" "$case/out" "$threads" \
        strace -f --quiet=all -o "$case/trace" "${only[@]}" -e trace="$kind" -e inject="$kind:error=$error:when=$n"
    local status=$? why="" console_ok=1 f base
    local clean_status
    clean_status=$(<"$clean/status")
    if ! grep -q 'INJECTED' "$case/trace"; then
        echo "unreached $name"
        rm -rf "$case"
        return
    fi
    # A failed write to the console: what it shows is not asked for, but
    # for the report of that failure (status 1, at 810) where it failed.
    grep "INJECTED" "$case/trace" | grep -q " $kind([12]," && console_ok=0
    local reports console_written=1
    [[ $kind =~ ^(write|pwrite64)$ && $console_ok == 0 && $error != EINTR ]] && console_written=0
    reports=$(grep -c '^Error [0-9]* *at pgm-ctr: [0-9]* *$' "$case/out")
    if ((!console_written)); then
        ((status == 1)) || why+=" a failed console write ended with status $status;"
        grep -q '^Error [0-9]*  at pgm-ctr: 810 $' "$case/out" || why+=" no report of the failed console write;"
    elif [[ $error != EINTR ]] && grep "INJECTED" "$case/trace" | grep -q " read(0,"; then
        # The answer cannot be read: an input that fails is one that ended,
        # and the program says goodbye with nothing made.
        ((status == 0)) && tail -1 "$case/out" | grep -q "Espero que le haya sido de utilidad." ||
            why+=" a failed answer is not the end of the input;"
        for f in "$work/before-$mode"/*; do cmp -s "$f" "$case/dir/${f##*/}" || why+=" ${f##*/} changed;"; done
    elif ((status == clean_status)); then
        ((reports == 0)) || why+=" an error report in a run that succeeded;"
        ((console_ok)) && ! cmp -s "$case/out" "$clean/out" && why+=" console differs from the clean run's;"
        for f in "$clean/dir"/*; do
            cmp -s "$f" "$case/dir/${f##*/}" || why+=" ${f##*/} is not the clean run's;"
        done
    elif ((status == 1)); then
        [[ $error == EINTR && $kind =~ ^(read|write|pwrite64|openat|close|fsync|fdatasync|ftruncate)$ ]] &&
            why+=" an interrupted call was not retried;"
        ((console_ok && reports != 1)) && why+=" $reports error reports;"
    else
        why+=" exit status $status;"
    fi
    # Every file: the user's as it was, or a whole output named on the console.
    for f in "$case/dir"/* "$case/dir"/.*; do
        [[ -e $f ]] || continue
        base=${f##*/}
        [[ $base == . || $base == .. ]] && continue
        local before=$work/before-$mode
        if [[ -e $before/$base ]] && cmp -s "$f" "$before/$base"; then continue; fi
        if [[ $base == l.txt ]]; then why+=" the list changed;"; continue; fi
        if [[ ! -e $clean/dir/$base ]]; then why+=" a file left: $base;"; continue; fi
        cmp -s "$f" "$clean/dir/$base" || { why+=" $base is neither the earlier file nor a whole new one;"; continue; }
        # Named by its progress or closing line, or by the error report of a
        # step after its placement (a close that fails once it is in place).
        ((console_ok)) && ! grep -qE "((Generando |Hoja: |Portada: |Vista previa: )$base( |$))|(^     .*: $base$)" "$case/out" &&
            why+=" $base is in place but not on the console;"
    done
    if [[ -z $why ]]; then
        echo "ok $name: status $status"
        rm -rf "$case"
    else
        echo "FAIL $name: status $status;$why (kept in $case)"
    fi
}
export -f one_case
for mode in $modes; do prepare "$mode" "$work/before-$mode"; done

total=$(wc -l <"$work/cases")
start=$SECONDS
xargs -P "$jobs" -L 1 bash -c 'one_case "$@"' _ <"$work/cases" >"$work/results"
elapsed=$((SECONDS - start))

grep '^FAIL' "$work/results"
runs=$(grep -c '^ok\|^FAIL' "$work/results")
unreached=$(grep -c '^unreached' "$work/results")
calls=$(awk '/^(ok|FAIL)/ { print $2, $3, $4, $5 }' "$work/results" | sort -u | wc -l)
kinds_failed=$(awk '/^(ok|FAIL)/ { print $4 }' "$work/results" | sort -u | tr '\n' ' ')
errors_tried=$(awk '/^(ok|FAIL)/ { sub(":", "", $6); print $6 }' "$work/results" | sort -u | tr '\n' ' ')
echo "$total cases: $runs runs ($unreached not reached), $calls calls failed ($kinds_failed), errors $errors_tried, in ${elapsed}s on $jobs jobs"
check 'every failed call ends the run cleanly or is retried' '! grep -q "^FAIL" "$work/results"'
check 'the sweep reached its calls' '((runs > 0 && unreached * 10 < total))'
grep -q '^FAIL' "$work/results" && trap - EXIT && echo "cases kept in $work"
echo "$passed passed, $failed failed"
((failed == 0))
