# Sourced by tests that print through a real CUPS scheduler (after
# checks.sh): cupsd started in a scratch folder of its own, on a free
# loopback port, as an unprivileged user (nobody when the test runs as
# root), its printers' devices files (FileDevice Yes): the one set-up of
# tests/scripts/printing.sh and tests/windows/wine_printing.sh.
#   start_private_cupsd DIR: the scheduler's folders under DIR/cups (made
#   readable for its user; $cups_dir) and DIR/out, for the devices;
#   CUPS_SERVER exported, $cupsd_pid and $cupsd_user (never root) set;
#   false if it did not start. DIR must be open to that user.
#   stop_private_cupsd: ends it (a trap calls it).
#   add_file_printer NAME DEVICE PPD: a printer whose device is the file.
#   write_pdf_ppd PPD: a printer of no make that passes a PDF to its device
#   as it came (CUPS's pass-through filter), A4 and Letter.
cupsd_pid=
stop_private_cupsd() {
    [[ -n $cupsd_pid ]] || return 0
    kill "$cupsd_pid" 2>/dev/null
    wait "$cupsd_pid" 2>/dev/null
    cupsd_pid=
}
start_private_cupsd() {
    local dir=$1 user group as_user attempt port i
    if ((EUID == 0)); then
        user=nobody
        as_user=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
    else
        user=$(id -un)
        as_user=()
    fi
    group=$(id -gn "$user")
    cupsd_user=$user
    cups_dir=$dir/cups
    mkdir -p "$cups_dir"/{state,cache,spool/tmp,log,ppd} "$dir/out"
    cat >"$cups_dir/cups-files.conf" <<EOF
FileDevice Yes
User $user
Group $group
SystemGroup $group
ServerRoot $cups_dir
StateDir $cups_dir/state
CacheDir $cups_dir/cache
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
RequestRoot $cups_dir/spool
TempDir $cups_dir/spool/tmp
ServerBin /usr/lib/cups
Printcap $cups_dir/printcap
AccessLog $cups_dir/log/access_log
ErrorLog $cups_dir/log/error_log
PageLog $cups_dir/log/page_log
EOF
    chown -R "$user:$group" "$cups_dir" "$dir/out"
    # A free loopback port (another test may take it between the probe and
    # the start: then another one).
    for attempt in 1 2 3 4 5; do
        port=$((30000 + RANDOM % 30000))
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && continue
        cat >"$cups_dir/cupsd.conf" <<EOF
LogLevel debug
Listen 127.0.0.1:$port
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
Order deny,allow
</Location>
<Policy default>
<Limit All>
Order deny,allow
</Limit>
</Policy>
EOF
        "${as_user[@]}" cupsd -f -c "$cups_dir/cupsd.conf" -s "$cups_dir/cups-files.conf" >"$dir/cupsd.out" 2>&1 &
        cupsd_pid=$!
        export CUPS_SERVER=127.0.0.1:$port
        for ((i = 0; i < 100; i++)); do
            lpstat -r 2>/dev/null | grep -q "is running" && return 0
            kill -0 "$cupsd_pid" 2>/dev/null || break
            sleep 0.1
        done
        stop_private_cupsd
    done
    cat "$dir/cupsd.out" "$cups_dir/log/error_log" 2>/dev/null | tail -20
    return 1
}
add_file_printer() {
    : >"$2"
    chown --reference="$cups_dir" "$2"
    lpadmin -p "$1" -E -v "file:$2" -P "$3" 2>/dev/null
}
# all_printed PRINTER DEVICE: waits for the printer's jobs to be done and its
# device to hold them (10 s at most).
all_printed() {
    local i
    for ((i = 0; i < 100; i++)); do
        [[ -s $2 && -z $(lpstat -o "$1" 2>/dev/null) ]] && return 0
        sleep 0.1
    done
    return 1
}
write_pdf_ppd() {
    cat >"$1" <<'EOF'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "FILE.PPD"
*Manufacturer: "labelgen"
*Product: "(file)"
*ModelName: "labelgen file"
*ShortNickName: "labelgen file"
*NickName: "labelgen file"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/pdf 0 gziptoany"
*OpenUI *PageSize: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*ImageableArea Letter: "0 0 612 792"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
*PaperDimension Letter: "612 792"
EOF
}
