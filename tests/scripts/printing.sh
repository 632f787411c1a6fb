#!/usr/bin/env bash
# Printing through a real CUPS scheduler: cupsd started in a scratch
# folder of its own, on a free loopback port, as an unprivileged user
# (tests/scripts/private_cupsd.sh), with one printer whose device is a
# file behind CUPS's own pass-through filter, so what reaches the file is
# what the job carried. Each job is checked where it arrived: the same
# bytes as the PDF written (so the same pages), the page size asked for, no
# scaling, one copy. An unknown printer, a stopped one, one refusing jobs
# and no scheduler at all each give their line and status 69, the PDF
# kept. The scheduler is stopped and every file removed at the end.
#   printing.sh PROGRAM
set -uo pipefail
source "$(dirname "$0")/checks.sh"
require_tools cupsd lpadmin lpstat cupsdisable cupsenable cupsreject cupsaccept qpdf pdfinfo setpriv curl
filter=/usr/lib/cups/filter/gziptoany
if [[ ! -x $filter ]]; then
    echo "skipped: CUPS's filters are not installed ($filter)"
    [[ ${LABELGEN_REQUIRE_TOOLS:-0} == 1 ]] && exit 1
    exit 77
fi
program=$1
# libcups asks the scheduler for its messages in the client's language.
export LC_ALL=C
work=$(mktemp -d)
chmod 755 "$work"
source "$(dirname "$0")/private_cupsd.sh"
trap 'stop_private_cupsd; rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/tmp"
export HOME=$work/home TMPDIR=$work/tmp XDG_CONFIG_HOME=$work/home/config
device=$work/out/device.pdf

# A printer of no make: PDF in, PDF out through the pass-through filter,
# A4 and Letter pages.
write_pdf_ppd "$work/file.ppd"
if ! start_private_cupsd "$work"; then
    echo "FAIL: cupsd did not start"
    exit 1
fi
cups=$cups_dir
check "a private cupsd on $CUPS_SERVER as $cupsd_user" \
    '[[ $cupsd_user != root && $(stat -c %U "/proc/$cupsd_pid") == "$cupsd_user" ]]'
add_file_printer etiquetas "$device" "$work/file.ppd"
check 'a printer whose device is a file' 'lpstat -v etiquetas | grep -q "$device"'

cd "$work" || exit 1
printf '9780306406157\n979-10-90636-07-1\n' >l.txt

# job_options JOB: the options the scheduler gave the printer's filter.
job_options() { sed -n "s/.*\[Job $1\] argv\[5\]=\"\(.*\)\"$/\1/p" "$cups/log/error_log"; }
# job_copies JOB: the copies it was asked for.
job_copies() { sed -n "s/.*\[Job $1\] argv\[4\]=\"\(.*\)\"$/\1/p" "$cups/log/error_log"; }
# printed JOB: waits for the job to be done.
printed() {
    local i
    for ((i = 0; i < 100; i++)); do
        lpstat -W completed -o etiquetas 2>/dev/null | grep -q "^etiquetas-$1 " && return 0
        sleep 0.1
    done
    return 1
}

# Each document printed: its command, its file, the media asked for, the
# page size pdfinfo reads.
cases=(
    "sheet|--sheet a4-3x7 --print=etiquetas l.txt|l-etiquetas.pdf|A4|595.276 x 841.89"
    "Letter sheet|--sheet letter-3x10 --print=etiquetas --output carta.pdf l.txt|carta.pdf|Letter|612 x 792"
    "roll, on the default printer|--roll 57x32 --copies 2 --print l.txt|l-etiquetas.pdf|Custom.57x32mm|161.575 x 90.709"
    "cover|--cover --print=etiquetas 978-0-306-40615-7|9780306406157.pdf|Custom.37.29x29.45mm|105.704 x 83.488"
    "calibration page|--calibrate a4-3x7 --print=etiquetas|a4-3x7-calibracion.pdf|A4|595.276 x 841.89"
)
for case in "${cases[@]}"; do
    IFS='|' read -r name arguments pdf media size <<<"$case"
    [[ $name == roll* ]] && lpadmin -d etiquetas
    : >"$device"
    # shellcheck disable=SC2086
    output=$("$program" $arguments 2>&1)
    status=$?
    job=$(sed -n 's/^Impresión: trabajo \([0-9]*\) en etiquetas$/\1/p' <<<"$output")
    printed "$job"
    options=" $(job_options "$job") "
    check "$name: status 0, \"Impresión: trabajo $job en etiquetas\", the same bytes at the device, $media, no scaling, one copy" \
        '((status == 0)) && [[ -n $job ]] && cmp -s "$pdf" "$device" && pdfinfo "$device" | grep -q "Page size: *$size pts" && [[ $options == *" media=$media "* && $options == *" print-scaling=none "* && $options != *fit-to-page* && $options != *" scaling="* && $options != *natural-scaling* ]] && [[ $(job_copies "$job") == 1 ]] || { echo "$output"; echo "$options"; false; }'
done

# refused WHY PATTERN ARGUMENTS...: status 69, the one line, the sheet
# still written, nothing queued.
refused() {
    local why=$1 line=$2
    shift 2
    rm -f l-etiquetas.pdf
    local jobs_before output status
    jobs_before=$(lpstat -W all -o etiquetas 2>/dev/null | wc -l)
    output=$("$program" "$@" 2>&1)
    status=$?
    check "$why: status 69, \"$line\", the sheet written, nothing queued" \
        '((status == 69)) && [[ $(tr "\n" " " <<<"$output") == "Hoja: l-etiquetas.pdf (2 etiquetas, 1 página) $line " ]] && qpdf --check l-etiquetas.pdf >/dev/null 2>&1 && [[ $(lpstat -W all -o etiquetas 2>/dev/null | wc -l) == "$jobs_before" ]] || { echo "$output"; false; }'
}
refused 'an unknown printer' 'labelgen: no existe la impresora nadie; el PDF queda en l-etiquetas.pdf' \
    --sheet a4-3x7 --print=nadie l.txt
cupsdisable etiquetas
refused 'a stopped printer (cupsdisable)' 'labelgen: la impresora está detenida: etiquetas; el PDF queda en l-etiquetas.pdf' \
    --sheet a4-3x7 --print=etiquetas l.txt
cupsenable etiquetas
cupsreject etiquetas
refused 'a printer refusing jobs (cupsreject)' 'labelgen: la impresora etiquetas rechazó el trabajo: Destination "etiquetas" is not accepting jobs; el PDF queda en l-etiquetas.pdf' \
    --sheet a4-3x7 --print=etiquetas l.txt
cupsaccept etiquetas

# The page lists the printers there are, the scheduler's.
mkdir -p "$work/page-settings"
coproc page { LABELGEN_NO_BROWSER=1 XDG_CONFIG_HOME="$work/page-settings" exec "$program" --serve 2>&1; }
read -r -t 20 address <&"${page[0]}"
token=${address#*\?t=}
listed=$(curl -s --max-time 10 -H "X-Labelgen-Token: $token" "${address%%/\?t=*}/api/printers")
if [[ -n ${page_PID:-} ]]; then
    kill "$page_PID" 2>/dev/null
    wait "$page_PID" 2>/dev/null
fi
check 'the page lists the printers the scheduler has' '[[ $listed == *"\"installed\":[\"etiquetas\"]"* ]] || { echo "$address $listed"; false; }'
stop_private_cupsd
refused 'no scheduler' 'labelgen: no responde el servicio de impresión en 127.0.0.1; el PDF queda en l-etiquetas.pdf' \
    --sheet a4-3x7 --print=etiquetas l.txt

echo "$passed passed, $failed failed"
((failed == 0))
