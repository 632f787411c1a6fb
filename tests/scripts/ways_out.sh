#!/usr/bin/env bash
# The ways out a program cannot see, and hostile input: whatever happens to
# a run (kill -9, SIGQUIT, SIGSTOP, closed standard streams, a stalled
# console, small memory and stack limits, a second run of the same list),
# every label name shows a complete label, nothing another run made is
# removed, and every stop ends the run within a couple of seconds.
#   ways_out.sh PROGRAM
set -uo pipefail
# Job control: background runs keep Ctrl-C and SIGQUIT (a shell without it
# has them ignored), each in a process group of its own.
set -m
work=$(mktemp -d)
chmod 755 "$work"
cp "$1" "$work/labelgen"  # a copy an unprivileged user can reach
program=$work/labelgen
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/checks.sh"

# A list of N ISBNs with distinct names, and the labels of a run that nothing disturbed.
make_list() {
    local n=$1 i
    for ((i = 0; i < n; i++)); do printf '84-%06d-%d-1\r\n' $((100000 + i)) $((i % 10)); done
}
# The file name of line I's label (from 0) in such a list.
label_of() { printf '%06d%d1.pdf' $((100000 + $1)) $(($1 % 10)); }
mkdir "$work/reference"
make_list 20000 >"$work/reference/l.txt"
"$program" "$work/reference/l.txt" >/dev/null
(cd "$work/reference" && find . -name '*.pdf' -print0 | xargs -0 sha256sum) >"$work/reference.sums"
# Every .pdf in $1 is the reference's label of that name (none empty or
# cut), and no temporary file is left.
all_complete() {
    (cd "$1" && find . -name '*.pdf' -print0 | xargs -0 -r sha256sum) |
        awk 'NR == FNR { want[$2] = $1; next } want[$2] != $1 { print "  incomplete: " $2; bad = 1 } END { exit bad }' \
            "$work/reference.sums" - || return 1
    ! compgen -G "$1/*.tmp" >/dev/null && ! compgen -G "$1/.*.tmp" >/dev/null
}
# Waits until CONDITION holds while job PID runs: a signal sent then comes
# at a point the test has seen the run reach. Fails when the run ended
# first.
wait_for() {
    local pid=$1 condition=$2
    until eval "$condition"; do
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.001
    done
}
# Bytes job $1 has read so far.
bytes_read() { awk '/^rchar:/ { print $2 }' "/proc/$1/io" 2>/dev/null || echo 0; }
# Whether job $1 holds file $2 open.
holds_open() {
    local fd
    for fd in "/proc/$1/fd/"*; do [[ $(readlink "$fd") == "$2" ]] && return 0; done
    return 1
}
# Whether no label came into directory $1 for 0.2 s: a run there is blocked.
no_new_labels() {
    local before
    before=$(ls -f "$1" | wc -l)
    sleep 0.2
    (($(ls -f "$1" | wc -l) == before))
}
# Milliseconds a background job $1 takes to end after `kill -$2`.
stop_time() {
    local pid=$1 signal=$2 start end
    start=$(date +%s%N)
    kill "-$signal" "$pid" 2>/dev/null
    for _ in $(seq 400); do kill -0 "$pid" 2>/dev/null || break; sleep 0.01; done
    end=$(date +%s%N)
    kill -0 "$pid" 2>/dev/null && { kill -9 "$pid"; echo 99999; return; }
    echo $(((end - start) / 1000000))
}

# kill -9 and SIGQUIT at random points of a 20,000-line run: once the
# label of a random line is in place. A run that ended before the signal
# came is said so and not counted, and tried again at a line half as far.
RANDOM=13
for signal in KILL QUIT; do
    bad=0 stopped=0
    for round in $(seq 8); do
        line=$((RANDOM % 20000))
        for ((;;)); do
            dir="$work/$signal-$round"
            mkdir "$dir"
            cp "$work/reference/l.txt" "$dir/"
            "$program" "$dir/l.txt" >/dev/null &
            pid=$!
            seen=$dir/$(label_of $line)
            wait_for $pid '[[ -e $seen ]]'
            kill "-$signal" $pid 2>/dev/null
            wait $pid 2>/dev/null
            status=$?
            # Every label stays, the one seen among them.
            all_complete "$dir" && [[ -e $seen ]] || bad=$((bad + 1))
            rm -rf "$dir"
            ((status == 128 + $(kill -l "$signal"))) && { stopped=$((stopped + 1)); break; }
            echo "  not run: the run ended (status $status) before SIG$signal at line $((line + 1)); again at line $((line / 2 + 1))"
            ((line == 0)) && break
            line=$((line / 2))
        done
    done
    check "SIG$signal at random lines: every label name shows a complete label ($stopped of 8 stopped mid-run)" \
        '((bad == 0 && stopped == 8))'
done

# The temporary files of killed runs: the next run that takes a temporary
# name in that folder (here: its labels replace those of a run before)
# removes those of processes no longer running, untouched for ten minutes,
# and keeps a live one's, a newer one, and every file that only resembles
# the pattern (another name, a directory, a link).
dir="$work/leftovers"
mkdir "$dir"
make_list 3 >"$dir/l.txt"
(cd "$dir" && "$program" l.txt >/dev/null)
sh -c 'exit 0' &
dead=$!
wait $dead
name=$(label_of 0)
gone=(".$name.$dead-0.tmp" ".l.txt.$dead-17.tmp" ".x.$dead-0.tmp")
kept=(".$name.$$-0.tmp" ".$name.$dead-0.tmp.bak" ".$name.$dead.tmp" "$name.$dead-0.tmp" "..$dead-0.tmp"
    ".$name.0$dead-0.tmp" ".$name.${dead}x-0.tmp" ".$name.$dead-01.tmp" ".$name.$dead-0.TMP")
for f in "${gone[@]}" "${kept[@]}"; do printf 'left\n' >"$dir/$f"; done
mkdir "$dir/.d.$dead-1.tmp"
ln -s "$name" "$dir/.s.$dead-2.tmp"
touch -h -d '-11 minutes' "$dir"/.*.tmp*
printf 'left\n' >"$dir/.$name.$dead-5.tmp"
kept+=(".d.$dead-1.tmp" ".s.$dead-2.tmp" ".$name.$dead-5.tmp")
(cd "$dir" && "$program" l.txt >/dev/null)
left=0
for f in "${gone[@]}"; do [[ -e $dir/$f ]] && { echo "  left: $f"; left=1; }; done
for f in "${kept[@]}"; do [[ -e $dir/$f || -L $dir/$f ]] || { echo "  removed: $f"; left=1; }; done
check "a dead run's old temporary files go with the next run replacing labels there; a live run's, a newer one and look-alikes stay" \
    '((left == 0)) && [[ -f $dir/$name ]]'

# kill -9 while replacing: the only thing a kill can leave is one
# temporary name, which a run there removes once it is ten minutes old.
dir="$work/replacing"
mkdir "$dir"
cp "$work/reference/l.txt" "$dir/"
"$program" "$dir/l.txt" >/dev/null
kills=0 leftovers=0 bad=0
for round in $(seq 15); do
    "$program" "$dir/l.txt" >/dev/null &
    pid=$!
    sleep "0.$((RANDOM % 9 + 1))"
    kill -KILL $pid 2>/dev/null && kills=$((kills + 1))
    wait $pid 2>/dev/null
    leftovers=$((leftovers + $(compgen -G "$dir/.*.tmp" | wc -l)))
    (($(compgen -G "$dir/.*.tmp" | wc -l) <= 1)) || bad=1
    all_complete_but_temporary=$( (cd "$dir" && find . -name '*.pdf' -print0 | xargs -0 sha256sum) |
        awk 'NR == FNR { want[$2] = $1; next } want[$2] != $1 { bad = 1 } END { print bad + 0 }' "$work/reference.sums" -)
    ((all_complete_but_temporary == 0)) || bad=1
    # Ten minutes on: the next round's run removes it.
    compgen -G "$dir/.*.tmp" >/dev/null && touch -d '-11 minutes' "$dir"/.*.tmp
done
make_list 1 >"$dir/one.txt"
"$program" "$dir/one.txt" >/dev/null
check "kill -9 while replacing ($kills kills, $leftovers temporary names left): the next run there removes them" \
    '((bad == 0 && kills > 0)) && all_complete "$dir"'

# SIGSTOP: while the run is stopped, no name shows a label in the making.
# It is stopped five times, at the labels of random lines; a stop the run
# ended before is said so, and the run made again with the lines halved.
lines=$(for _ in $(seq 5); do echo $((RANDOM % 20000)); done | sort -n)
last=$(label_of 19999)
for attempt in 1 2 3 4; do
    dir="$work/stopped"
    rm -rf "$dir"
    mkdir "$dir"
    cp "$work/reference/l.txt" "$dir/"
    "$program" "$dir/l.txt" >/dev/null &
    pid=$!
    bad=0 stops=0
    for line in $lines; do
        seen=$dir/$(label_of $line)
        wait_for $pid '[[ -e $seen ]]' && kill -STOP $pid 2>/dev/null || break
        # Stopped mid-run: its last label is still to come.
        [[ -e $dir/$last ]] || stops=$((stops + 1))
        all_complete "$dir" || bad=1
        kill -CONT $pid
    done
    # With job control, wait also returns when the job has been stopped.
    wait $pid
    status=$?
    while kill -0 $pid 2>/dev/null; do
        wait $pid
        status=$?
    done
    ((stops == 5)) && break
    echo "  not run: the run ended before $((5 - stops)) of its 5 stops (lines" $lines"); again at half those lines"
    lines=$(for line in $lines; do echo $((line / 2)); done)
done
check "SIGSTOP: a run stopped mid-run ($stops of 5 times) shows no incomplete label, and it goes on to the end" \
    '((bad == 0 && stops == 5 && (status == 0 || status == 3))) && all_complete "$dir" && (($(ls "$dir"/*.pdf | wc -l) == 20000))'

# A run blocked writing its progress line to a stalled pipe shows no empty label.
dir="$work/stalled"
mkdir "$dir"
cp "$work/reference/l.txt" "$dir/"
mkfifo "$work/stall"
sleep 30 <"$work/stall" &
holder=$!
"$program" "$dir/l.txt" >"$work/stall" &
pid=$!
wait_for $pid 'no_new_labels "$dir"'
stalled=$?
all_complete "$dir"
complete=$?
took=$(stop_time $pid TERM)
wait $pid
status=$?
kill $holder 2>/dev/null
check "a run stalled on its console shows only complete labels, and SIGTERM ends it in ${took} ms" \
    '((stalled == 0 && complete == 0 && took < 2000 && status == 143))'

# Two runs of one list, one of them stopped while stalled: the other's labels all stay.
dir="$work/two"
mkdir "$dir"
make_list 3000 >"$dir/l.txt"
sleep 30 <"$work/stall" &
holder=$!
"$program" "$dir/l.txt" >"$work/stall" &
stalled=$!
"$program" "$dir/l.txt" >/dev/null
wait_for $stalled 'no_new_labels "$dir"'
blocked=$?
kill -TERM $stalled
wait $stalled
kill $holder 2>/dev/null
check 'two runs of one list, one stopped while stalled: every label of the other is there and complete' \
    '((blocked == 0)) && all_complete "$dir" && (($(ls "$dir"/*.pdf | wc -l) == 3000))'

# Started with standard input and output closed: no console text in a label.
dir="$work/closed"
mkdir "$dir"
make_list 50 >"$dir/l.txt"
(cd "$dir" && "$program" l.txt <&- >&- 2>/dev/null)
status=$?
check 'standard input and output closed: every label complete, status 3 (the list warns)' \
    '((status == 3)) && all_complete "$dir" && (($(ls "$dir"/*.pdf | wc -l) == 50))'

# Stops that must be seen within a couple of seconds, sent once the run is
# seen reading its list (a MiB of /dev/zero read; the FIFO open).
# stop_seen LIST SIGNAL CONDITION: a run of LIST (job $pid in CONDITION)
# sent SIGNAL once CONDITION holds; sets seen (0: it held), took, status.
stop_seen() {
    "$program" "$1" >/dev/null &
    pid=$!
    wait_for $pid "$3"
    seen=$?
    took=$(stop_time $pid "$2")
    wait $pid
    status=$?
}
stop_seen /dev/zero INT '(($(bytes_read $pid) >= 1 << 20))'
check "a list that never ends a line (/dev/zero): Ctrl-C ends the run in ${took} ms" \
    '((seen == 0 && took < 2000 && status == 130))'
mkfifo "$work/nowriter"
stop_seen "$work/nowriter" TERM 'holds_open $pid "$work/nowriter"'
check "a FIFO with no writer as the list: SIGTERM ends the run in ${took} ms" \
    '((seen == 0 && took < 2000 && status == 143))'

# Small limits: a clear error 7 or a label, never a crash. Below the
# smallest limit the program starts at, the system's loader gives up
# (status 127); a few KiB above that, where the libraries are mapped but
# their thread-local storage finds no room, glibc's loader itself faults
# on an allocation it does not check (a signal, before a byte of output):
# neither runs any of the program. The steps are finer than that window.
crashes=0 reports=0 loader_faults=0 started=0
for limit in $(seq 3000 7 9000); do
    output=$( (cd "$work/reference" && ulimit -v "$limit" && printf '1\n' | "$program" 2>&1) )
    status=$?
    ((status == 127)) && continue  # too little for the loader to start the program at all
    if ((status > 128 && started == 0)) && [[ -z $output ]]; then
        loader_faults=$((loader_faults + 1))
        continue
    fi
    started=1
    if ((status == 1)); then
        [[ $output == *"Error 7  at pgm-ctr: 110 "* ]] && reports=$((reports + 1)) || crashes=$((crashes + 1))
    elif ((status != 0)); then
        crashes=$((crashes + 1))
        echo "  ulimit -v $limit: status $status: $(tail -1 <<<"$output")"
    fi
done
check "ulimit -v 3000..9000 KiB: no crash, out of memory reported as error 7 ($reports times; the loader's own fault $loader_faults)" \
    '((crashes == 0 && reports > 0))'
# A library opened at its first use (zlib, for a sheet's pages) that the
# loader cannot map for want of memory is memory's error 7, never a
# library missing.
dir="$work/library"
mkdir "$dir"
printf '9780306406157\n' >"$dir/l.txt"
missing=0 reports=0
for limit in $(seq 3000 25 9000); do
    output=$( (cd "$dir" && ulimit -v "$limit" && "$program" --sheet a4-3x7 l.txt 2>&1) )
    [[ $output == *"falta la biblioteca"* ]] && missing=$((missing + 1)) && echo "  ulimit -v $limit: $output"
    [[ $output == *"Error 7  at pgm-ctr: 110 "* ]] && reports=$((reports + 1))
done
check "ulimit -v 3000..9000 KiB, a sheet: out of memory while zlib loads is error 7 ($reports times), never \"falta la biblioteca\"" \
    '((missing == 0 && reports > 0))'
# Memory short while labels are begun ahead and replaced ones closed later:
# every label under its name was shown on the console, also when the run
# ends for want of memory (the progress lines still waiting are written
# before the last words).
unshown=0 runs=0
dir="$work/memory"
mkdir "$dir"
make_list 3000 >"$dir/l.txt"
for limit in $(seq 12000 4000 64000); do
    for pass in new replacing; do
        [[ $pass == new ]] && rm -f "$dir"/*.pdf
        (cd "$dir" && ulimit -v "$limit" && "$program" l.txt >"$work/memory.out" 2>&1)
        (($? == 127)) && continue
        runs=$((runs + 1))
        [[ $pass == new ]] || continue
        missing=$(comm -13 <(awk '/^Generando / { print $2 }' "$work/memory.out" | sort) \
            <(cd "$dir" && ls -- *.pdf 2>/dev/null | sort) | wc -l)
        ((missing == 0)) || echo "  ulimit -v $limit: $missing labels in place not shown"
        all_complete "$dir" && ((missing == 0)) || unshown=$((unshown + 1))
    done
done
check "ulimit -v 12000..64000 KiB, 3,000 labels new and replaced ($runs runs): every label in place shown and complete" \
    '((unshown == 0 && runs > 0))'
dir="$work/stack"
mkdir "$dir"
make_list 10 >"$dir/l.txt"
(cd "$dir" && ulimit -s 64 && "$program" l.txt >/dev/null 2>&1)
status=$?
check 'ulimit -s 64: the list run ends normally' '((status == 3)) && all_complete "$dir"'

# Labels begun ahead and replaced labels closed later hold descriptors: at
# the open-file limit where they start (256), and far below it, a list of
# new and then replaced labels never meets error 67.
for limit in 256 64 12; do
    dir="$work/files-$limit"
    mkdir "$dir"
    make_list 5000 >"$dir/l.txt"
    (cd "$dir" && ulimit -n "$limit" && "$program" l.txt >"$dir/first.txt" 2>&1)
    first=$?
    (cd "$dir" && ulimit -n "$limit" && "$program" l.txt >"$dir/second.txt" 2>&1)
    second=$?
    check "ulimit -n $limit: 5,000 new labels and 5,000 replaced, every one complete" \
        '((first == 3 && second == 3)) && all_complete "$dir" && ! grep -q "Error 67" "$dir/first.txt" "$dir/second.txt"'
done

# A label its user made read-only is refused (error 75) and stays as it was.
dir="$work/readonly"
mkdir "$dir"
printf '84-730555-8-6\r\n' >"$dir/l.txt"
printf 'a read-only label\n' >"$dir/73055586.pdf"
chmod 0444 "$dir/73055586.pdf"
if [[ $(id -u) == 0 ]]; then
    chown -R nobody "$dir"
    output=$(setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$program" "$dir/l.txt" 2>&1)
else
    output=$("$program" "$dir/l.txt" 2>&1)
fi
status=$?
check 'a read-only label: error 75 at the replace step, the label unchanged' \
    '((status == 1)) && [[ $output == *"Error 75  at pgm-ctr: 350 "* ]] && [[ $(cat "$dir/73055586.pdf") == "a read-only label" ]] && [[ $(ls -A "$dir") == $'"'"'73055586.pdf\nl.txt'"'"' ]]'

# A directory name with an escape sequence cannot drive the terminal.
dir="$work/$(printf 'esc\033[2Jdir')"
mkdir "$dir"
printf '84-730555-8-6\r\n' >"$dir/l.txt"
output=$("$program" "$dir/l.txt" 2>&1)
check 'control bytes of a path show as "?" on the console' \
    '[[ $output != *$'"'"'\033'"'"'* && $output == *"esc?[2Jdir/73055586.pdf"* && -f $dir/73055586.pdf ]]'

# A long answer of bytes that continue no character costs no memory.
peak() { /usr/bin/time -f %M -o "$work/peak" "$program" >/dev/null 2>&1; tail -1 "$work/peak"; }
small=$(printf '\n' | peak)
large=$( { printf 'a'; head -c $((256 << 20)) /dev/zero | tr '\0' '\200'; printf '\n'; } | peak)
check "a 256 MiB answer of continuation bytes: peak memory $large KiB (an empty answer: $small KiB)" \
    '((large < small + 1024))'

# The no-break space (0xA0) of a Windows-1252 list is an odd character of its own.
if command -v zbarimg >/dev/null && command -v pdftoppm >/dev/null; then
    dir="$work/nbsp"
    mkdir "$dir"
    printf '\2400-306-40615X\r\n' >"$dir/l.txt"
    "$program" "$dir/l.txt" >/dev/null
    pdftoppm -r 300 -gray -singlefile -png "$dir/0640615X.pdf" "$dir/render" 2>/dev/null
    check 'a leading 0xA0 counts as a digit 0 and never joins the prefix (scans as 9780030640612)' \
        '[[ $(zbarimg -q --raw "$dir/render.png" 2>/dev/null) == 9780030640612 ]]'
else
    echo "skipped: the no-break space label: zbarimg and pdftoppm are not installed"
fi

# Ctrl-Z at the prompt under a shell with job control, then fg.
if command -v tmux >/dev/null; then
    dir="$work/suspend"
    mkdir "$dir" "$work/sample"
    (cd "$work/sample" && printf '1\n' | "$program" >/dev/null)
    socket="$work/tmux"
    # A private server and a scratch home and history: nothing of the
    # developer's own tmux or shell history is touched.
    mkdir "$work/home"
    tmux -S "$socket" new-session -d -x 80 -y 25 \
        "cd '$dir' && HOME='$work/home' HISTFILE='$work/history' PS1='$ ' bash --norc -i"
    screen() { tmux -S "$socket" capture-pane -p; }
    wait_screen() { for _ in $(seq 100); do [[ $(screen) == *"$1"* ]] && return 0; sleep 0.05; done; return 1; }
    wait_screen '$ '
    tmux -S "$socket" send-keys "$program" Enter
    wait_screen '(total, 13) ? ' && sleep 0.2
    tmux -S "$socket" send-keys -l '84-7'
    sleep 0.2
    tmux -S "$socket" send-keys C-z
    wait_screen 'Stopped'
    tmux -S "$socket" send-keys fg Enter
    sleep 0.5
    tmux -S "$socket" send-keys -l '30555-8-6'
    wait_screen '84-730555-8-6'
    shown=$(screen)
    tmux -S "$socket" send-keys Enter
    wait_screen 'Terminado'
    tmux -S "$socket" kill-server 2>/dev/null
    # Echoed twice, the keys typed after fg would show as "3300555555--88--66".
    check 'Ctrl-Z and fg at the prompt: the typed line comes back, each key echoed once, the label made' \
        '[[ $shown == *"(total, 13) ? 84-730555-8-6"* && $shown != *"3300"* ]] && cmp -s "$dir/73055586.pdf" "$work/sample/73055586.pdf"'
else
    echo "skipped: Ctrl-Z and fg at the prompt: tmux is not installed"
fi

echo "$passed passed, $failed failed"
((failed == 0))
