#!/usr/bin/env bash
# How the exports beside this script were made: stock-source.csv (a stock
# sheet: accents, commas, quotes, a line break in a cell, an empty first
# cell, quantities blank and 0) read into LibreOffice Calc with its ISBN
# column as text, then saved as text by LibreOffice and Gnumeric.
# gnumeric-isbn-as-number.csv is a sheet whose ISBN column holds numbers,
# saved "as shown" by Gnumeric.
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME=$tmp
soffice --headless --infilter="CSV:59,34,76,1,1/2/2/2/3/1/4/2/5/2" --convert-to ods --outdir "$tmp" stock-source.csv
lo() { soffice --headless --convert-to "csv:Text - txt - csv (StarCalc):$2" --outdir "$tmp/out" "$tmp/stock-source.ods"; mv "$tmp/out/stock-source.csv" "$1"; }
lo lo-semicolon-utf8.csv 59,34,76
lo lo-comma-utf8.csv 44,34,76
lo lo-tab-utf8.txt 9,34,76
lo lo-semicolon-cp1252.csv 59,34,1
lo lo-tab-utf16.txt 9,34,65535
lo lo-comma-quoted-all.csv 44,34,76,1,,0,true
gn() { ssconvert -T Gnumeric_stf:stf_assistant -O "$2" "$tmp/stock-source.ods" "$1"; }
gn gnumeric-semicolon-cp1252-crlf.csv "separator=; charset=WINDOWS-1252 eol=windows"
gn gnumeric-tab-utf16.txt "separator='	' charset=UTF-16 eol=windows"
gn gnumeric-tab-utf16le.txt "separator='	' charset=UTF-16LE eol=windows"
gn gnumeric-comma-always-cr.csv "separator=, quoting-mode=always eol=mac"
printf 'Título;ISBN;Cantidad\nCien años;9788437604947;1\nOtro;306406152;2\n' >"$tmp/numbers.csv"
soffice --headless --infilter="CSV:59,34,76,1,1/2/2/1/3/1" --convert-to ods --outdir "$tmp" "$tmp/numbers.csv"
ssconvert -T Gnumeric_stf:stf_assistant -O "separator=; format=preserve" "$tmp/numbers.ods" gnumeric-isbn-as-number.csv
