#!/usr/bin/env bash
# How the workbooks beside this script were made: each .fods here (a flat
# OpenDocument sheet as typed: stock.fods with a sheet "Pedido" of ISBNs as
# text and as numbers, accents, empty cells, repeated columns, and a second
# sheet "Devoluciones"; numbers.fods with number cells that lost a leading
# zero or show an exponent, rounded or whole) saved as .ods and .xlsx by LibreOffice, and
# that .ods saved again as .ods and .xlsx by Gnumeric. prices.fods (prices
# in currency, percentage and unit formats, Spanish and US, a negative in
# red, a bare number) is saved by LibreOffice as .ods, .xlsx and a CSV of
# what its cells show.
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME=$tmp
for book in stock numbers; do
    for format in ods xlsx; do
        soffice -env:UserInstallation="file://$tmp/profile" --headless --convert-to "$format" --outdir "$tmp" "$book.fods"
        mv "$tmp/$book.$format" "libreoffice-$book.$format"
    done
    ssconvert "libreoffice-$book.ods" "gnumeric-$book.xlsx"
    ssconvert -T Gnumeric_OpenCalc:odf "libreoffice-$book.ods" "gnumeric-$book.ods"
done
for format in ods xlsx; do
    soffice -env:UserInstallation="file://$tmp/profile" --headless --convert-to "$format" --outdir "$tmp" prices.fods
    mv "$tmp/prices.$format" "libreoffice-prices.$format"
done
soffice -env:UserInstallation="file://$tmp/profile" --headless \
    --convert-to "csv:Text - txt - csv (StarCalc):59,34,76,1,,0,false,true,true" --outdir "$tmp" prices.fods
mv "$tmp/prices.csv" libreoffice-prices.csv
