#!/usr/bin/env bash
# Another user's symbolic link in a shared folder (mode 1777, as /tmp) never
# makes the program replace a file: a second local user, made here, plants
# links named as a sheet, a cover, a preview and a label, each to a file of
# this user's (mode 600); every run refuses it in one line naming the link,
# or replaces the link itself (a label, which never follows one), and the
# file stays byte for byte, mode and all. Links the kernel's own rule
# (protected_symlinks) follows are followed as they always were: this
# user's own, the folder owner's, any in a folder that is not sticky.
# The user is made with useradd as root, or through sudo without a
# password; elsewhere the test is skipped (status 77), saying why.
#   other_users_links.sh PROGRAM
set -uo pipefail
source "$(dirname "$0")/checks.sh"
program=$(realpath "$1")

if ((EUID == 0)); then
    as_root() { "$@"; }
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    as_root() { sudo -n "$@"; }
else
    echo "skipped: a second user is needed, and this user is not root and has no passwordless sudo"
    exit 77
fi
command -v useradd >/dev/null && command -v userdel >/dev/null || { echo "skipped: no useradd"; exit 77; }

other=lgprobe$$
as_root useradd --no-create-home --no-user-group --gid nogroup --shell /usr/sbin/nologin "$other" 2>/dev/null ||
    as_root useradd -M -s /usr/sbin/nologin "$other" || { echo "FAIL: useradd $other"; exit 1; }
work=$(mktemp -d)
# The second user's links and folders are its own: removed as root (a user
# may not remove another's link from a sticky folder), then the user.
trap 'as_root rm -rf "$work"; as_root userdel "$other" 2>/dev/null' EXIT
chmod 755 "$work"
# as_other COMMAND...: run as the second user.
as_other() { as_root setpriv --reuid="$other" --regid="$(id -g "$other")" --clear-groups -- "$@"; }

printf 'tesis: capítulo 1\n' >"$work/tesis.txt"
chmod 600 "$work/tesis.txt"
cp -p "$work/tesis.txt" "$work/tesis.orig"
printf '9780306406157\r\n' >"$work/pedido.txt"

# One case: in a fresh folder of MODE owned by OWNER ("me" or "other"),
# LINK_OWNER plants NAME -> tesis.txt, then this user runs ARGUMENTS there.
# Sets status, output, kept (0: tesis.txt as it was), linked (0: the link
# is still there, pointing where it did).
run_case() {
    local mode=$1 owner=$2 link_owner=$3 name=$4
    shift 4
    dir=$work/shared-$RANDOM
    mkdir "$dir"
    cp "$work/pedido.txt" "$dir/"
    chmod "$mode" "$dir"
    [[ $owner == other ]] && as_root chown "$other" "$dir"
    if [[ $link_owner == other ]]; then
        as_other ln -s "$work/tesis.txt" "$dir/$name" || echo "FAIL: $other could not make the link"
    else
        ln -s "$work/tesis.txt" "$dir/$name"
    fi
    output=$(cd "$dir" && "$program" "$@" 2>&1)
    status=$?
    cmp -s "$work/tesis.txt" "$work/tesis.orig" && [[ $(stat -c %a "$work/tesis.txt") == 600 ]]
    kept=$?
    [[ -L $dir/$name && $(readlink "$dir/$name") == "$work/tesis.txt" ]]
    linked=$?
}
refusal() { echo "labelgen: no se escribe a través del enlace simbólico de otro usuario en una carpeta compartida: $1"; }

# Refused: another user's link in a sticky world-writable folder of this user's.
cases=(
    "sheet|pedido-etiquetas.pdf|--sheet a4-3x7 pedido.txt"
    "sheet named|hoja.pdf|--sheet a4-3x7 --output hoja.pdf pedido.txt"
    "roll|pedido-etiquetas.pdf|--roll 57x32 pedido.txt"
    "preview|pedido-etiquetas-1.png|--sheet a4-3x7 --preview pedido.txt"
    "cover|9780306406157.pdf|--cover 9780306406157"
    "calibration page|a4-3x7-calibracion.pdf|--calibrate a4-3x7"
)
for case in "${cases[@]}"; do
    IFS='|' read -r what name arguments <<<"$case"
    # shellcheck disable=SC2086
    run_case 1777 me other "$name" $arguments
    left=$(cd "$dir" && ls -A | grep -v -x -e pedido.txt -e "$name")
    check "$what through another user's link in a 1777 folder: status 1, one line naming it, nothing written, the file and the link as they were" \
        '((status == 1 && kept == 0 && linked == 0)) && [[ $output == "$(refusal "$name")" && -z $left ]] || { echo "  status $status: $output; left: $left"; false; }'
done

# A label never follows its name's link: the link itself is replaced where
# this user may (root), or the label refused with error 75; the file stays.
run_case 1777 me other 06406157.pdf pedido.txt
check "a label over another user's link in a 1777 folder: the file as it was (status $status)" \
    '((kept == 0)) && { ((status == 1)) || [[ ! -L $dir/06406157.pdf ]]; }'

# Followed as the kernel follows them: the link stays, the file it names
# is the sheet now.
followed_cases=(
    "this user's own link in a 1777 folder|1777|me|me"
    "the folder owner's link in its 1777 folder|1777|other|other"
    "another user's link in a folder that is not sticky|0777|me|other"
)
for case in "${followed_cases[@]}"; do
    IFS='|' read -r what mode owner link_owner <<<"$case"
    run_case "$mode" "$owner" "$link_owner" pedido-etiquetas.pdf --sheet a4-3x7 pedido.txt
    check "$what: followed (status 0, the link kept, the file it names a sheet)" \
        '((status == 0 && linked == 0 && kept == 1)) && [[ $(head -c 5 "$work/tesis.txt") == "%PDF-" ]]'
    cp -p "$work/tesis.orig" "$work/tesis.txt"
    chmod 600 "$work/tesis.txt"
done

echo "$passed passed, $failed failed"
((failed == 0))
