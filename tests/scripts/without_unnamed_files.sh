#!/usr/bin/env bash
# On a file system without unnamed files (vfat: O_TMPFILE fails with
# EOPNOTSUPP) each label is written as a temporary file beside it, so the
# labels go one at a time: kill -9 once N labels exist leaves at most one
# temporary file, and every label name shows a complete label. A vfat image
# in a private mount namespace, through the kernel's vfat or else fusefat;
# skipped (status 77) where none can be mounted, as root with mkfs.vfat
# (dosfstools).
#   without_unnamed_files.sh PROGRAM
set -uo pipefail
source "$(dirname "$0")/checks.sh"
if [[ $(id -u) != 0 ]] || ! command -v mkfs.vfat >/dev/null || ! unshare -m true 2>/dev/null; then
    echo "skipped: needs root, a private mount namespace (unshare -m) and mkfs.vfat (dosfstools)"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$1" "$work/labelgen"
program=$work/labelgen

# 200 ISBNs with distinct names, and their labels where nothing disturbs the
# run. (fusefat grows no directory past its first cluster: the labels go in
# the root directory, whose 512 entries hold them.)
for ((i = 0; i < 200; i++)); do printf '84-%06d-0-0\r\n' $((100000 + i)); done >"$work/l.txt"
mkdir "$work/reference" "$work/mnt"
cp "$work/l.txt" "$work/reference/"
"$program" "$work/reference/l.txt" >/dev/null

# In the namespace, for each N: the list on a new vfat file system (exit 99
# where none can be mounted), the run killed with SIGKILL once N labels
# exist, and "N labels temporaries incomplete" printed; then a whole run:
# "whole status labels temporaries incomplete".
output=$(unshare -m bash -c '
    work=$1 program=$2 mnt=$1/mnt
    mount_new() {
        truncate -s 0 "$work/vfat.img" && truncate -s 64M "$work/vfat.img"
        mkfs.vfat "$work/vfat.img" >/dev/null || exit 99
        if ! mount -o loop -t vfat "$work/vfat.img" "$mnt" 2>/dev/null; then
            command -v fusefat >/dev/null && fusefat -o rw+ "$work/vfat.img" "$mnt" >/dev/null 2>&1 || exit 99
        fi
        cp "$work/l.txt" "$mnt/"
    }
    trap "umount \"$mnt\" 2>/dev/null" EXIT
    labels() { find "$1" -name "*.pdf" | wc -l; }
    temporaries() { find "$1" -name "*.tmp" | wc -l; }
    incomplete() {
        local f n=0
        for f in "$1"/*.pdf; do
            [[ -e $f ]] || continue
            cmp -s "$f" "$work/reference/${f##*/}" || n=$((n + 1))
        done
        echo $n
    }
    for n in 10 50 150; do
        mount_new
        "$program" "$mnt/l.txt" >/dev/null &
        pid=$!
        while (($(labels "$mnt") < n)) && kill -0 $pid 2>/dev/null; do sleep 0.005; done
        kill -9 $pid
        wait $pid 2>/dev/null
        echo "$n $(labels "$mnt") $(temporaries "$mnt") $(incomplete "$mnt")"
        umount "$mnt"
    done
    mount_new
    "$program" "$mnt/l.txt" >/dev/null
    echo "whole $? $(labels "$mnt") $(temporaries "$mnt") $(incomplete "$mnt")"
' _ "$work" "$program" 2>&1)
if [[ $output != *whole* ]]; then
    echo "skipped: no vfat file system can be mounted here${output:+ ($(tail -1 <<<"$output"))}"
    exit 77
fi
while read -r n labels temporaries incomplete; do
    [[ $n =~ ^[0-9]+$ ]] || continue
    check "kill -9 once $n labels exist ($labels there): $temporaries temporary files left (at most 1), every label complete" \
        '((labels >= n && temporaries <= 1 && incomplete == 0))'
done <<<"$output"
read -r _ status labels temporaries incomplete < <(grep '^whole ' <<<"$output")
check "a whole run: status $status (the list warns), all 200 labels complete, no temporary file" \
    '((status == 3 && labels == 200 && temporaries == 0 && incomplete == 0))'
echo "$passed passed, $failed failed"
((failed == 0))
