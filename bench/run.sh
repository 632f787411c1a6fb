#!/usr/bin/env bash
# Speed and memory of a list run against the file-system floor (the run's
# own labels written again by 1, 2, 4 and all usable CPUs' threads, the best
# the reference; on all cores and on BENCH_TWO_CORES, by default 0,1) and
# zint, and of a sheet against the peer and against an earlier labelgen built side by
# side (BENCH_BASELINE, a git revision: by default the one before the
# sheets' shared bar forms).
#   bash bench/run.sh [--quick] [COUNT] [ROUNDS]   (defaults: 100000 ISBNs, 5 rounds;
#                                                  --quick: 20000 ISBNs, 3 rounds)
# Needs a scratch directory on the file system being measured: BENCH_DIR
# (default: a new directory under /tmp); builds with CMAKE_BUILD_PARALLEL_LEVEL
# jobs where set (else one a CPU). Prints medians, ratios, peak memory,
# system calls per label, the start-up of one cover and one label against
# zint's, workbooks of 1,000 and 1,000,000 rows (bench/workbooks.sh: peak
# memory, the .ods/.xlsx read time) and, where valgrind is installed, the
# program's instructions per new label and those of the whole start-up.
# Then the page's answers (a scan's verdict, the preview) over HTTP and its
# template search in headless Chromium, and at the end one table of every
# goal of docs/speed.md.
set -euo pipefail
cd "$(dirname "$0")/.."
# --quick: the same figures from a smaller list and fewer rounds (about half
# the time), to see a change's effect; docs/speed.md quotes full runs.
quick=0
if [[ ${1:-} == --quick ]]; then quick=1; shift; fi
count=${1:-$((quick ? 20000 : 100000))}
rounds=${2:-$((quick ? 3 : 5))}

# The goals of docs/speed.md as this run measures them, one row each, for
# the table printed at the end: each block of the run calls
#   report GOAL FIGURE REFERENCE RATIO
# once a goal, after its own figures (GOAL: what and its target, as
# docs/speed.md states them, "what: at most N"; REFERENCE: what the figure
# is measured against, named, with its value; any may be "", none may hold
# the unit separator \x1f). The rows keep the order they are reported in.
declare -a summary_rows=()
report() { summary_rows+=("$1"$'\x1f'"$2"$'\x1f'"$3"$'\x1f'"$4"); }
bench_started=$(date +%s)

packages=(cmake g++ libbenchmark-dev zlib1g-dev nlohmann-json3-dev zint strace time bc barcode ghostscript valgrind git poppler-utils util-linux
          libreoffice-calc-nogui)
bash scripts/install-packages "${packages[@]}"

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DLABELGEN_BENCH=ON >/dev/null
cmake --build build-bench -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null
program=$PWD/build-bench/labelgen
# The earlier labelgen, built from its revision in a work tree of its own.
baseline_rev=${BENCH_BASELINE:-45826f6}
baseline=""
if git rev-parse --verify -q "$baseline_rev^{commit}" >/dev/null; then
    # Unpacked again only for another revision: the build of the last run's is kept.
    baseline_commit=$(git rev-parse "$baseline_rev^{commit}")
    if [[ $(cat build-bench/baseline-src/.revision 2>/dev/null) != "$baseline_commit" ]]; then
        rm -rf build-bench/baseline-src
        mkdir -p build-bench/baseline-src
        git archive "$baseline_rev" | tar -x -C build-bench/baseline-src
        echo "$baseline_commit" >build-bench/baseline-src/.revision
    fi
    cmake -S build-bench/baseline-src -B build-bench/baseline -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build-bench/baseline -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target labelgen >/dev/null
    baseline=$PWD/build-bench/baseline/labelgen
fi
floor=$PWD/build-bench/bench/floor
make_list=$PWD/build-bench/bench/make_list

scratch=${BENCH_DIR:-$(mktemp -d)}
mkdir -p "$scratch"
if [[ -n ${BENCH_DIR:-} ]]; then trap 'rm -rf "$scratch"/run-* "$scratch"/lists "$scratch"/strace.txt' EXIT; else trap 'rm -rf "$scratch"' EXIT; fi
mkdir -p "$scratch/lists"
"$make_list" "$count" >"$scratch/lists/list.txt"
"$make_list" "$count" zint >"$scratch/lists/zint.txt"

now() { date +%s%N; }
# Runs a command in a fresh (or the given existing) directory; prints seconds.
timed() {
    local start end
    sync
    start=$(now)
    "$@" >/dev/null
    end=$(now)
    echo "scale=3; ($end - $start) / 1000000000" | bc
}

# The labels the floor writes again: the program's own for the list, made
# once beforehand, under the same names.
mkdir "$scratch/lists/labels"
cp "$scratch/lists/list.txt" "$scratch/lists/labels/list.txt"
"$program" "$scratch/lists/labels/list.txt" >/dev/null
two_cores=${BENCH_TWO_CORES:-0,1}
on_two_cores() { taskset -c "$two_cores" "$@"; }
# The floor's runs: both ways of making a file, with 1, 2, 4 and as many
# threads as the CPUs the command may use ($@: a prefix such as taskset).
floor_specs() {
    local threads
    for threads in $(printf '%s\n' 1 2 4 "$("$@" nproc)" | sort -nu); do printf 'new:%s unnamed:%s ' "$threads" "$threads"; done
}
specs=$(floor_specs)
specs_two=$(floor_specs on_two_cores)
# Runs the floor's runs $2 (after the prefix $3...) into directory $1,
# adding each run's seconds to the array of that name (a run's lines:
# "MODE THREADS SECONDS"; the keys: MODE:THREADS).
declare -A f_all f_two
floor_round() {
    local -n times=$1
    local dir=$2 run_specs=$3 mode threads seconds runs=0
    shift 3
    sync
    while read -r mode threads seconds; do
        times[$mode:$threads]+="$seconds "
        runs=$((runs + 1))
    done < <("$@" "$floor" "$scratch/lists/labels" "$dir" $run_specs)
    ((runs == $(wc -w <<<"$run_specs"))) || { echo "floor failed: $run_specs" >&2; exit 1; }
}

# Removes the rounds' directories, side by side: on ext4 with discard one
# directory's 100,000 files take about 12 s to go, four together 22 s.
clean_runs() {
    local d
    for d in "$scratch"/run-*/*/ "$scratch"/run-labels "$scratch"/run-two "$scratch"/run-zint; do
        [[ -e $d ]] && rm -rf "$d" &
    done
    wait
    rm -rf "$scratch"/run-*
}

declare -a t_new t_new_two t_replace t_zint
declare -A f_replace
for ((r = 0; r < rounds; r++)); do
    clean_runs
    mkdir "$scratch/run-labels" "$scratch/run-two" "$scratch/run-zint"
    cp "$scratch/lists/list.txt" "$scratch/run-labels/list.txt"
    cp "$scratch/lists/list.txt" "$scratch/run-two/list.txt"
    # Whichever runs first after the clean-up pays for it: the order of
    # each pair compared alternates (the program against the floor of the
    # same work).
    if ((r % 2 == 0)); then
        t_new+=("$(timed "$program" "$scratch/run-labels/list.txt")")
        floor_round f_all "$scratch/run-floor" "$specs"
        t_replace+=("$(timed "$program" "$scratch/run-labels/list.txt")")
        floor_round f_replace "$scratch/run-floor" unnamed-replace:1
        t_new_two+=("$(timed on_two_cores "$program" "$scratch/run-two/list.txt")")
        floor_round f_two "$scratch/run-floor-two" "$specs_two" on_two_cores
    else
        floor_round f_all "$scratch/run-floor" "$specs"
        t_new+=("$(timed "$program" "$scratch/run-labels/list.txt")")
        floor_round f_replace "$scratch/run-floor" unnamed-replace:1
        t_replace+=("$(timed "$program" "$scratch/run-labels/list.txt")")
        floor_round f_two "$scratch/run-floor-two" "$specs_two" on_two_cores
        t_new_two+=("$(timed on_two_cores "$program" "$scratch/run-two/list.txt")")
    fi
    t_zint+=("$(cd "$scratch/run-zint" && timed zint -b ISBNX --batch -i "$scratch/lists/zint.txt" --filetype=SVG -o "~~~~~~~.svg")")
    echo "round $((r + 1)): new ${t_new[r]} s (on two cores ${t_new_two[r]} s), replace ${t_replace[r]} s (floor $(awk '{ print $NF }' <<<"${f_replace[unnamed-replace:1]}")), zint ${t_zint[r]} s"
done

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { echo "scale=2; $1 / $2" | bc; }
# Prints every floor run's median (and all its rounds) of the array named
# $1; sets best and best_key to the least of them, the reference.
floor_report() {
    local -n times=$1
    local key m
    best="" best_key=""
    for key in $(printf '%s\n' "${!times[@]}" | sort -t: -k1,1 -k2n); do
        m=$(median ${times[$key]})
        printf '  %-12s %s s  (%s)\n' "$key" "$m" "${times[$key]% }"
        if [[ -z $best ]] || (($(echo "$m < $best" | bc))); then best=$m best_key=$key; fi
    done
}
m_new=$(median "${t_new[@]}")
m_new_two=$(median "${t_new_two[@]}")
m_replace=$(median "${t_replace[@]}")
m_floor_replace=$(median ${f_replace[unnamed-replace:1]})
m_zint=$(median "${t_zint[@]}")

echo
echo "== $count labels, median of $rounds rounds"
echo "floor: the program's labels written again into one directory, unordered (MODE:THREADS, all rounds' seconds)"
floor_report f_all
echo "new labels:      labelgen $m_new s, best floor $best s ($best_key), ratio $(ratio "$m_new" "$best") (target <= 0.9)"
report "new labels, empty directory: at most 0.9" "$m_new s" "best floor ($best_key, $(nproc) CPUs) $best s" "$(ratio "$m_new" "$best")"
echo "on two cores ($two_cores), floor and program alike:"
floor_report f_two
echo "new labels:      labelgen $m_new_two s, best floor $best s ($best_key), ratio $(ratio "$m_new_two" "$best") (target <= 0.9)"
echo "replaced labels: labelgen $m_replace s, floor (unnamed, write, link, rename, one thread) $m_floor_replace s, ratio $(ratio "$m_replace" "$m_floor_replace") (target <= 0.60)"
echo "zint batch SVG:  $m_zint s, labelgen/zint $(ratio "$m_new" "$m_zint") (target <= 0.8)"
report "the same on two cores ($two_cores): at most 0.9" "$m_new_two s" "best floor there ($best_key) $best s" "$(ratio "$m_new_two" "$best")"
report "every label replaced: at most 0.60" "$m_replace s" "floor unnamed-replace (1 thread) $m_floor_replace s" "$(ratio "$m_replace" "$m_floor_replace")"
report "against zint's batch mode (SVG): at most 0.8" "$m_new s" "zint $m_zint s" "$(ratio "$m_new" "$m_zint")"

echo
echo "== peak resident memory"
# New labels from lists of distinct names, in the scratch directory: each
# run writes its list's labels (a million of them for the longest).
peak() {
    local dir=$scratch/run-peak
    rm -rf "$dir" && mkdir "$dir"
    head -n "$1" "$scratch/lists/million.txt" >"$dir/list.txt"
    /usr/bin/time -v "$program" "$dir/list.txt" 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ { print $2 }'
}
"$make_list" 1000000 >"$scratch/lists/million.txt"
p10=$(peak 10)
p1m=$(peak 1000000)
rm -rf "$scratch/run-peak"
echo "10 lines: $p10 KiB; 1,000,000 lines: $p1m KiB; difference $((p1m - p10)) KiB (targets: 5 MiB, 256 KiB)"
report "peak memory, new labels of 1,000,000 lines: at most 5 MiB, +256 KiB" "$p1m KiB (+$((p1m - p10)))" "10 lines $p10 KiB" ""

echo
echo "== system calls per new label (strace -c -f): the difference of 4,000 and 2,000 labels, the run's start-up apart"
# Prints the calls of a run of the list's first $1 labels into an empty
# directory, by name, into $scratch/strace-$1.txt, and their total.
calls() {
    local dir=$scratch/run-strace
    rm -rf "$dir" && mkdir "$dir"
    head -c $((15 * $1)) "$scratch/lists/list.txt" >"$dir/list.txt"
    strace -c -f -o "$scratch/strace-$1.txt" "$program" "$dir/list.txt" >/dev/null
    awk '$NF == "total" { print $4 }' "$scratch/strace-$1.txt"
}
c2k=$(calls 2000)
c4k=$(calls 4000)
# Columns: % time, seconds, usecs/call, calls, [errors,] syscall.
awk '$1 ~ /^[0-9.]+$/ && $NF != "total" { printf "  %-14s %7d\n", $NF, $4 }' "$scratch/strace-4000.txt"
echo "  4,000 labels $c4k calls, 2,000 labels $c2k: $(echo "scale=2; ($c4k - $c2k) / 2000" | bc) per label (target <= 4.1);" \
    "$(echo "scale=2; $c4k / 4000" | bc) a label with the start-up"
report "system calls per new label: at most 4.1" "$(echo "scale=2; ($c4k - $c2k) / 2000" | bc)" "" ""

echo
echo "== label sheets: $count ISBNs on a4-3x7, against barcode -t 3x7 -p a4 and ps2pdf, $rounds rounds"
dir=$scratch/run-sheet
rm -rf "$dir" && mkdir "$dir"
tr -d '\r' <"$scratch/lists/list.txt" >"$dir/list.txt"
# Times the commands $3 and $4 once a round each, the first of the pair
# alternating, into the arrays named $1 and $2; $5, if given, runs first.
alternate() {
    local -n first_times=$1 second_times=$2
    for ((r = 0; r < rounds; r++)); do
        [[ -n ${5:-} ]] && $5
        if ((r % 2 == 0)); then
            first_times+=("$(timed $3)")
            second_times+=("$(timed $4)")
        else
            second_times+=("$(timed $4)")
            first_times+=("$(timed $3)")
        fi
    done
}
sheet_this() { "$program" --sheet a4-3x7 --output "$dir/list-etiquetas.pdf" "$dir/list.txt"; }
sheet_peer() { barcode -e isbn -t 3x7 -p a4 -i "$scratch/lists/zint.txt" -o "$dir/peer.ps" && ps2pdf "$dir/peer.ps" "$dir/peer.pdf"; }
clear_sheets() { rm -f "$dir"/*.pdf "$dir"/*.ps; }
declare -a t_sheet t_peer
alternate t_sheet t_peer sheet_this sheet_peer clear_sheets
m_sheet=$(median "${t_sheet[@]}")
m_peer=$(median "${t_peer[@]}")
sheet_bytes=$(stat -c %s "$dir/list-etiquetas.pdf")
peer_bytes=$(stat -c %s "$dir/peer.pdf")
echo "wall time:       labelgen $m_sheet s, peer $m_peer s, ratio $(ratio "$m_sheet" "$m_peer") (target <= 0.2)"
echo "bytes per label: labelgen $(echo "scale=1; $sheet_bytes / $count" | bc), peer $(echo "scale=1; $peer_bytes / $count" | bc) (target: no more than the peer)"
report "sheet against the peer: at most 0.2" "$m_sheet s" "barcode + ps2pdf $m_peer s" "$(ratio "$m_sheet" "$m_peer")"
report "sheet bytes per label against the peer's: at most 1" "$(echo "scale=1; $sheet_bytes / $count" | bc)" "barcode + ps2pdf $(echo "scale=1; $peer_bytes / $count" | bc)" "$(echo "scale=2; $sheet_bytes / $peer_bytes" | bc)"
if [[ -n $baseline ]]; then
    # The same sheet from the earlier labelgen, alternating with this one.
    sheet_ours() { "$program" --sheet a4-3x7 --output "$dir/this.pdf" "$dir/list.txt"; }
    sheet_base() { "$baseline" --sheet a4-3x7 --output "$dir/base.pdf" "$dir/list.txt"; }
    declare -a t_this t_base
    alternate t_this t_base sheet_ours sheet_base
    m_this=$(median "${t_this[@]}")
    m_base=$(median "${t_base[@]}")
    this_bytes=$(stat -c %s "$dir/this.pdf")
    base_bytes=$(stat -c %s "$dir/base.pdf")
    echo "against $baseline_rev: time $m_this s against $m_base s, ratio $(ratio "$m_this" "$m_base") (target <= 0.2)"
    report "sheet of $count labels: at most 0.12" "$m_this s" "$baseline_rev $m_base s" "$(ratio "$m_this" "$m_base")"
    # The same pair on the cores $1 (taskset): medians in m_this_on, m_base_on.
    sheet_ours_on() { taskset -c "$pair_cores" "$program" --sheet a4-3x7 --output "$dir/this.pdf" "$dir/list.txt"; }
    sheet_base_on() { taskset -c "$pair_cores" "$baseline" --sheet a4-3x7 --output "$dir/base.pdf" "$dir/list.txt"; }
    time_pair_on() {
        pair_cores=$1
        local -a this_times=() base_times=()
        alternate this_times base_times sheet_ours_on sheet_base_on
        m_this_on=$(median "${this_times[@]}")
        m_base_on=$(median "${base_times[@]}")
    }
    # On two cores (BENCH_TWO_CORES, by default 0,1), then on the first of
    # them alone, where each page is compressed in its turn: the same bytes.
    two_cores=${BENCH_TWO_CORES:-0,1}
    time_pair_on "$two_cores"
    echo "  on two cores:  time $m_this_on s against $m_base_on s, ratio $(ratio "$m_this_on" "$m_base_on") (target <= 0.2)"
    report "the same on two cores ($two_cores): at most 0.12" "$m_this_on s" "$baseline_rev there $m_base_on s" "$(ratio "$m_this_on" "$m_base_on")"
    cp "$dir/this.pdf" "$dir/this-two.pdf"
    time_pair_on "${two_cores%%[,-]*}"
    same_bytes=no
    cmp -s "$dir/this.pdf" "$dir/this-two.pdf" && same_bytes=yes
    echo "  on one core:   time $m_this_on s against $m_base_on s, ratio $(ratio "$m_this_on" "$m_base_on") (reported), the same bytes as on two: $same_bytes"
    echo "                 bytes per label $(echo "scale=1; $this_bytes / $count" | bc) against $(echo "scale=1; $base_bytes / $count" | bc), ratio $(echo "scale=3; $this_bytes / $base_bytes" | bc) (target <= 0.7)"
    report "the same on one core (${two_cores%%[,-]*}): reported" "$m_this_on s" "$baseline_rev there $m_base_on s" "$(ratio "$m_this_on" "$m_base_on")"
    report "sheet bytes per label: at most 0.7" "$(echo "scale=1; $this_bytes / $count" | bc)" "$baseline_rev $(echo "scale=1; $base_bytes / $count" | bc)" "$(echo "scale=2; $this_bytes / $base_bytes" | bc)"
    # Pixel for pixel: the first and last pages at 100 dpi.
    pages=$(pdfinfo "$dir/this.pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')
    same=yes
    for page in 1 "$pages"; do
        pdftoppm -r 100 -gray -f "$page" -l "$page" -singlefile "$dir/this.pdf" "$dir/this-page"
        pdftoppm -r 100 -gray -f "$page" -l "$page" -singlefile "$dir/base.pdf" "$dir/base-page"
        cmp -s "$dir/this-page.pgm" "$dir/base-page.pgm" || same=no
    done
    echo "                 first and last pages pixel for pixel the same: $same"
fi
# The median of 2 x $rounds + 1 runs' peaks: one run's moves by up to
# 300 KiB with where the kernel puts the heap and the libraries (the same
# run with `setarch -R` moves by 128 KiB, the steps of the pages mapped
# around a library's fault).
peak_rounds=$((2 * rounds + 1))
sheet_peak() {
    head -n "$1" "$dir/list.txt" >"$dir/part.txt"
    local -a peaks=()
    for ((r = 0; r < peak_rounds; r++)); do
        peaks+=("$(/usr/bin/time -v "$program" --sheet a4-3x7 "$dir/part.txt" 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ { print $2 }')")
    done
    median "${peaks[@]}"
}
s10=$(sheet_peak 10)
s100k=$(sheet_peak "$count")
echo "peak memory:     10 lines $s10 KiB, $count lines $s100k KiB, difference $(echo "$s100k - $s10" | bc) KiB, medians of $peak_rounds (targets: 5 MiB, 512 KiB)"
report "sheet's peak memory, 10 to $count lines: at most 5 MiB, +512 KiB" "$s100k KiB (+$(echo "$s100k - $s10" | bc))" "10 lines $s10 KiB" ""

# Price stickers: a shop's stock sheet of $count lines as a plain sheet and
# with its title and price on every label, alternating.
"$make_list" "$count" prices >"$dir/prices.csv"
sheet_plain() { "$program" --sheet a4-3x7 --output "$dir/plain.pdf" "$dir/prices.csv"; }
sheet_priced() { "$program" --sheet a4-3x7 --with Título,PVP --output "$dir/priced.pdf" "$dir/prices.csv"; }
declare -a t_plain t_priced
alternate t_plain t_priced sheet_plain sheet_priced
m_plain=$(median "${t_plain[@]}")
m_priced=$(median "${t_priced[@]}")
plain_bytes=$(stat -c %s "$dir/plain.pdf")
priced_bytes=$(stat -c %s "$dir/priced.pdf")
echo "with Título,PVP: time $m_priced s against the plain sheet's $m_plain s, ratio $(ratio "$m_priced" "$m_plain") (target <= 1.5);" \
    "bytes $priced_bytes against $plain_bytes, ratio $(echo "scale=2; $priced_bytes / $plain_bytes" | bc)"
report "price stickers (--with Título,PVP): at most 1.5" "$m_priced s" "the same list's plain sheet $m_plain s" "$(ratio "$m_priced" "$m_plain")"
report "their file: reported" "$priced_bytes bytes" "the plain sheet's $plain_bytes" "$(echo "scale=2; $priced_bytes / $plain_bytes" | bc)"
# The same pair on two cores (BENCH_TWO_CORES), where one thread beside makes the pages.
sheet_plain_two() { on_two_cores "$program" --sheet a4-3x7 --output "$dir/plain.pdf" "$dir/prices.csv"; }
sheet_priced_two() { on_two_cores "$program" --sheet a4-3x7 --with Título,PVP --output "$dir/priced.pdf" "$dir/prices.csv"; }
declare -a t_plain_two t_priced_two
alternate t_plain_two t_priced_two sheet_plain_two sheet_priced_two
m_plain_two=$(median "${t_plain_two[@]}")
m_priced_two=$(median "${t_priced_two[@]}")
echo "  on two cores:  time $m_priced_two s against the plain sheet's $m_plain_two s, ratio $(ratio "$m_priced_two" "$m_plain_two") (reported)"
report "price stickers on two cores ($two_cores): reported" "$m_priced_two s" "the plain sheet there $m_plain_two s" "$(ratio "$m_priced_two" "$m_plain_two")"

if command -v valgrind >/dev/null; then
    echo
    echo "== instructions per new label (callgrind, user space): the difference of 4,000 and 2,000 labels"
    # $1 the program, $2 the list (by default the ISBN-10s); every line 15 bytes.
    instructions() {
        local run=$scratch/run-callgrind n
        for n in 2000 4000; do
            rm -rf "$run" && mkdir "$run"
            head -c $((15 * n)) "${2:-$scratch/lists/list.txt}" >"$run/list.txt"
            valgrind --tool=callgrind --callgrind-out-file="$run/out" "$1" "$run/list.txt" >/dev/null 2>"$run/err"
            awk '/Collected :/ { print $NF }' "$run/err"
        done | paste -sd' ' | awk '{ printf "%d", ($2 - $1) / 2000 }'
    }
    i_this=$(instructions "$program")
    i_base=${baseline:+$(instructions "$baseline")}
    echo "labelgen $i_this (target <= 3000)${baseline:+, $baseline_rev $i_base}"
    report "instructions per new label: at most 3,000" "$i_this" "${baseline:+$baseline_rev $i_base}" "${baseline:+$(ratio "$i_this" "$i_base")}"
    # Shops' lists: plain ISBN-13s, their captions hyphenated from the ranges and set smaller.
    "$make_list" 4000 plain >"$scratch/lists/plain.txt"
    i_this=$(instructions "$program" "$scratch/lists/plain.txt")
    i_base=${baseline:+$(instructions "$baseline" "$scratch/lists/plain.txt")}
    echo "plain ISBN-13s: labelgen $i_this${baseline:+, $baseline_rev $i_base}"
    report "the same, plain ISBN-13s: at most 3,000" "$i_this" "${baseline:+$baseline_rev $i_base}" "${baseline:+$(ratio "$i_this" "$i_base")}"
fi

echo
echo "== start-up: one cover (SVG, EPS) and one new label against zint's SVG and EPS of the same number"
dir=$scratch/run-start
start_runs=200
# Microseconds a run, the mean of $start_runs runs of "$@" with $i the
# run's number (a new output file every time), after a clean directory.
per_run() {
    local start end i
    rm -rf "$dir" && mkdir "$dir"
    for ((i = 0; i < start_runs; i++)); do mkdir "$dir/$i" && printf '9780306406157\r\n' >"$dir/$i/one.txt"; done
    start=$(now)
    for ((i = 0; i < start_runs; i++)); do eval "$*" >/dev/null; done
    end=$(now)
    echo $(((end - start) / start_runs / 1000))
}
start_jobs=(
    "zint SVG|zint -b ISBNX -d 9780306406157 --filetype=SVG -o \$dir/\$i/z.svg"
    "zint EPS|zint -b ISBNX -d 9780306406157 --filetype=EPS -o \$dir/\$i/z.eps"
    "cover SVG|$program --cover --format svg --output \$dir/\$i/c.svg 9780306406157"
    "cover EPS|$program --cover --format eps --output \$dir/\$i/c.eps 9780306406157"
    "label|$program \$dir/\$i/one.txt"
)
declare -A start_times
for ((r = 0; r < rounds; r++)); do
    # The order turns a step each round: no job always runs first.
    for ((j = 0; j < ${#start_jobs[@]}; j++)); do
        job=${start_jobs[(j + r) % ${#start_jobs[@]}]}
        start_times[${job%%|*}]+="$(per_run "${job#*|}") "
    done
done
start_median() { median ${start_times[$1]}; }
for job in "cover SVG|zint SVG" "cover EPS|zint EPS" "label|zint SVG"; do
    report "start-up, ${job%%|*} (µs a run, wall): at most 1" "$(start_median "${job%%|*}")" "${job#*|} $(start_median "${job#*|}")" "$(ratio "$(start_median "${job%%|*}")" "$(start_median "${job#*|}")")"
done
echo "wall time (µs a run, median of $rounds means of $start_runs): cover SVG $(start_median "cover SVG") against zint $(start_median "zint SVG"), ratio $(ratio "$(start_median "cover SVG")" "$(start_median "zint SVG")"); cover EPS $(start_median "cover EPS") against $(start_median "zint EPS"), ratio $(ratio "$(start_median "cover EPS")" "$(start_median "zint EPS")"); label $(start_median label), ratio to zint SVG $(ratio "$(start_median label)" "$(start_median "zint SVG")") (targets <= 1)"
if command -v valgrind >/dev/null; then
    # The whole process, the loader's work included.
    whole() {
        rm -rf "$dir" && mkdir -p "$dir/0" && printf '9780306406157\r\n' >"$dir/0/one.txt"
        i=0
        eval "valgrind --tool=callgrind --callgrind-out-file=$dir/out ${1#*|}" >/dev/null 2>"$dir/err"
        awk '/Collected :/ { print $NF }' "$dir/err"
    }
    declare -A start_instructions
    for job in "${start_jobs[@]}"; do start_instructions[${job%%|*}]=$(whole "$job"); done
    for job in "cover SVG|zint SVG" "cover EPS|zint EPS" "label|zint SVG"; do
        report "start-up, ${job%%|*} (instructions, whole process): at most 1" "${start_instructions[${job%%|*}]}" "${job#*|} ${start_instructions[${job#*|}]}" "$(ratio "${start_instructions[${job%%|*}]}" "${start_instructions[${job#*|}]}")"
    done
    echo "instructions (callgrind, whole process): cover SVG ${start_instructions[cover SVG]} against zint ${start_instructions[zint SVG]}, ratio $(ratio "${start_instructions[cover SVG]}" "${start_instructions[zint SVG]}"); cover EPS ${start_instructions[cover EPS]} against ${start_instructions[zint EPS]}, ratio $(ratio "${start_instructions[cover EPS]}" "${start_instructions[zint EPS]}"); label ${start_instructions[label]}, ratio to zint SVG $(ratio "${start_instructions[label]}" "${start_instructions[zint SVG]}") (targets <= 1)"
fi

echo
workbooks_said=$(bash bench/workbooks.sh build-bench "$scratch" "$rounds")
echo "$workbooks_said"
# Its goals for the closing table, read from its lines.
workbook_goals() {
    local format line
    for format in ods xlsx; do
        line=$(grep "^peak memory, .$format read:" <<<"$workbooks_said") || continue
        report "workbook's peak memory, .$format read, 1,000 to 1,000,000 rows: within 2 MiB" \
            "$(sed -E 's/.*1,000,000 rows ([0-9]+) KiB.*difference (-?[0-9]+) KiB.*/\1 \2/' <<<"$line" | awk '{ printf "%s KiB (%+d)", $1, $2 }')" \
            "1,000 rows $(sed -E 's/.*: 1,000 rows ([0-9]+) KiB.*/\1/' <<<"$line") KiB" ""
    done
    line=$(grep "^read time, 1,000,000 rows:" <<<"$workbooks_said") || return 0
    report ".ods read against the same rows' .xlsx, 1,000,000 rows: at most 1.2" \
        "$(sed -E 's/.*\.ods ([0-9.]+) s.*/\1 s/' <<<"$line")" ".xlsx $(sed -E 's/.*\.xlsx ([0-9.]+) s.*/\1 s/' <<<"$line")" \
        "$(sed -E 's/.*ratio ([0-9.]+).*/\1/' <<<"$line")"
}
workbook_goals

echo
echo "== in memory"
build-bench/bench/label_bench --benchmark_min_time=0.5 2>/dev/null | grep BM_

# The page's goals: a scan's verdict and the preview with 5,000 rows on the
# page over HTTP (bench/page_bench.cpp: the server of --serve in process,
# the host's files, font and template database, a database template), and
# the template search typed with 5,000 rows in headless Chromium
# (bench/page_search.py). Each against the same with no list or one row.
page_goals() {
    echo
    echo "== the page's answers (in process: a scan's verdict, a page of 5,000 rows; over HTTP on Herma 4677: medians)"
    local out
    out=$(build-bench/bench/page_bench --benchmark_min_time=0.5 2>/dev/null | grep BM_)
    grep -v -E '_(mean|stddev|cv) ' <<<"$out"
    # The median of the benchmark named $1 (its arguments after it), in ms.
    page_ms() {
        awk -v name="$1/" 'index($1, name) == 1 && $1 ~ /_median$/ {
            v = $2; if ($3 == "ns") v /= 1e6; if ($3 == "us") v /= 1e3; if ($3 == "s") v *= 1e3; print v }' <<<"$out"
    }
    local scan0 scan5k rest refresh1 refresh5k preview1 preview5k
    scan0=$(page_ms BM_HttpScanVerdict/0) scan5k=$(page_ms BM_HttpScanVerdict/5000) rest=$(page_ms BM_HttpScanAtRest)
    refresh1=$(page_ms BM_HttpRefresh/1) refresh5k=$(page_ms BM_HttpRefresh/5000)
    preview1=$(page_ms BM_HttpPreview/1) preview5k=$(page_ms BM_HttpPreview/5000)
    echo "a scan's verdict (its one row, over HTTP, while the server makes the scan before's summary and preview):" \
        "with 5,000 rows on the page $scan5k ms, with none $scan0 ms, difference $(echo "$scan5k - $scan0" | bc -l | awk '{ printf "%.2f", $1 }') ms (target <= 20 ms); at rest $rest ms"
    report "a scan's verdict, 5,000 rows on the page (HTTP, Herma 4677): within 20 ms" "$scan5k ms" "no list $scan0 ms" \
        "$(echo "$scan5k - $scan0" | bc -l | awk '{ printf "%+.2f", $1 }') ms"
    echo "the preview as the page draws it (summary and preview sent together, over HTTP): 5,000 rows $refresh5k ms," \
        "1 row $refresh1 ms, difference $(echo "$refresh5k - $refresh1" | bc -l | awk '{ printf "%.1f", $1 }') ms (target <= 200 ms); the preview alone $preview5k ms against $preview1 ms"
    report "the preview, 5,000 rows (HTTP, with its summary, Herma 4677): within 0.2 s" "$refresh5k ms" "1 row $refresh1 ms" \
        "$(echo "$refresh5k - $refresh1" | bc -l | awk '{ printf "%+.1f", $1 }') ms"

    echo
    echo "== the template search typed with 5,000 rows on the page (headless Chromium, \"herma 4677\" at 180 ms a key)"
    bash scripts/install-packages chromium chromium-driver python3-selenium
    local search search1 search5k
    if search=$(/usr/bin/python3 bench/page_search.py "$program" "$rounds" 1 5000); then
        echo "$search"
        search1=$(awk '$1 == "page_search" && $2 == "rows=1" { sub("median=", "", $3); print $3 }' <<<"$search")
        search5k=$(awk '$1 == "page_search" && $2 == "rows=5000" { sub("median=", "", $3); print $3 }' <<<"$search")
        echo "last key to last preview: 5,000 rows $search5k s, 1 row $search1 s, ratio $(ratio "$search5k" "$search1") (target: 5,000 rows <= 0.5 s)"
        report "template search typed, 5,000 rows (Chromium), last key to last preview: at most 0.5 s" "$search5k s" "1 row $search1 s" "$(ratio "$search5k" "$search1")"
    else
        echo "$search"
        echo "the template search: not measured"
        report "template search typed, 5,000 rows (Chromium), last key to last preview: at most 0.5 s" "not measured" "" ""
    fi
}
page_goals

# Every goal of the run in one table, for docs/speed.md to quote.
summary_table() {
    local row goal figure reference ratio
    echo
    echo "== every goal of docs/speed.md in this run ($count ISBNs, medians of $rounds rounds$( ((quick)) && echo ", --quick"))"
    echo "| goal | figure | reference | ratio |"
    echo "|---|---|---|---|"
    for row in "${summary_rows[@]}"; do
        IFS=$'\x1f' read -r goal figure reference ratio <<<"$row"
        # bc's fractions with their leading zero (".34": 0.34).
        echo "| $goal | $figure | $reference | $ratio |" | sed -E 's/(^|[ (+-])\.([0-9])/\10.\2/g'
    done
}
summary_table
echo
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(df -T "$scratch" | awk 'NR == 2 { print $2 }') at $scratch"
echo "the run took $(( ($(date +%s) - bench_started) / 60 )) min $(( ($(date +%s) - bench_started) % 60 )) s"
