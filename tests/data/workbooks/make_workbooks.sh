#!/usr/bin/env bash
# How the workbooks beside this script were made: each .fods here (a flat
# OpenDocument sheet as typed: stock.fods with a sheet "Pedido" of ISBNs as
# text and as numbers, accents, empty cells, repeated columns, and a second
# sheet "Devoluciones"; numbers.fods with number cells that lost a leading
# zero or show an exponent, rounded or whole) saved as .ods and .xlsx by LibreOffice, and
# that .ods saved again as .ods and .xlsx by Gnumeric.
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
