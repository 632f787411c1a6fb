#!/usr/bin/env bash
# Workbooks read as sheet mode reads them: a shop's stock sheet (make_list
# COUNT prices: title, ISBN, quantity, price) of 1,000 and of 1,000,000 rows
# saved by LibreOffice as .ods and .xlsx, and the 1,000,000 rows with a
# title of their own on every row as .xlsx, whose shared strings (the table
# its cells refer to by number) are held whole. Prints each book's peak
# resident memory when read (bench/read_list: every row taken, nothing
# drawn; the median of 2 x ROUNDS + 1 runs) and the difference of 1,000
# and 1,000,000 rows, the 1,000,000-row books' read time (median of ROUNDS,
# alternating) with the .ods/.xlsx ratio, and the same books made into a
# sheet (--sheet a4-3x7): time, ratio and peak.
#   bench/workbooks.sh BUILD_DIR SCRATCH_DIR [ROUNDS]     (run.sh calls it)
# Needs soffice (libreoffice-calc-nogui) and /usr/bin/time.
set -euo pipefail
build=$(realpath "$1")
scratch=$2
rounds=${3:-5}
program=$build/labelgen
read_list=$build/bench/read_list
make_list=$build/bench/make_list
dir=$scratch/run-workbooks
rm -rf "$dir" && mkdir -p "$dir"

# LibreOffice saves each list (its CSV read in a Spanish locale) as .ods and .xlsx.
save_as() {
    HOME=$dir soffice -env:UserInstallation="file://$dir/profile" --headless --infilter="CSV:59,34,76,1,,3082" \
        --convert-to "$2" --outdir "$dir" "$1" >/dev/null 2>&1
}
"$make_list" 1000 prices >"$dir/rows-1k.csv"
"$make_list" 1000000 prices >"$dir/rows-1m.csv"
"$make_list" 1000000 titles >"$dir/titles-1m.csv"
for book in rows-1k rows-1m; do
    save_as "$dir/$book.csv" ods
    save_as "$dir/$book.csv" xlsx
done
save_as "$dir/titles-1m.csv" xlsx

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
peak() {
    local -a peaks=()
    for ((r = 0; r < 2 * rounds + 1; r++)); do
        peaks+=("$(/usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ { print $2 }')")
    done
    median "${peaks[@]}"
}
seconds() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo "scale=3; ($end - $start) / 1000000000" | bc
}
sheet() { "$program" --sheet a4-3x7 --output "$dir/sheet.pdf" "$1"; }

echo "== workbooks: a stock sheet saved by LibreOffice, read as a sheet's list"
for format in ods xlsx; do
    small=$(peak "$read_list" "$dir/rows-1k.$format")
    large=$(peak "$read_list" "$dir/rows-1m.$format")
    echo "peak memory, .$format read: 1,000 rows $small KiB, 1,000,000 rows $large KiB ($(stat -c %s "$dir/rows-1m.$format") bytes), difference $((large - small)) KiB (target: 2 MiB)"
done
unique=$(peak "$read_list" "$dir/titles-1m.xlsx")
echo "  1,000,000 distinct titles as .xlsx (shared strings held): $unique KiB"

declare -a t_ods t_xlsx s_ods s_xlsx
for ((r = 0; r < rounds; r++)); do
    if ((r % 2 == 0)); then
        t_ods+=("$(seconds "$read_list" "$dir/rows-1m.ods")")
        t_xlsx+=("$(seconds "$read_list" "$dir/rows-1m.xlsx")")
        s_ods+=("$(seconds sheet "$dir/rows-1m.ods")")
        s_xlsx+=("$(seconds sheet "$dir/rows-1m.xlsx")")
    else
        t_xlsx+=("$(seconds "$read_list" "$dir/rows-1m.xlsx")")
        t_ods+=("$(seconds "$read_list" "$dir/rows-1m.ods")")
        s_xlsx+=("$(seconds sheet "$dir/rows-1m.xlsx")")
        s_ods+=("$(seconds sheet "$dir/rows-1m.ods")")
    fi
done
m_ods=$(median "${t_ods[@]}")
m_xlsx=$(median "${t_xlsx[@]}")
echo "read time, 1,000,000 rows: .ods $m_ods s, .xlsx $m_xlsx s, ratio $(echo "scale=2; $m_ods / $m_xlsx" | bc) (target <= 1.2), medians of $rounds"
m_ods=$(median "${s_ods[@]}")
m_xlsx=$(median "${s_xlsx[@]}")
echo "as a sheet (a4-3x7), 1,000,000 rows: .ods $m_ods s, .xlsx $m_xlsx s, ratio $(echo "scale=2; $m_ods / $m_xlsx" | bc);" \
    "peak .ods $(peak "$program" --sheet a4-3x7 --output "$dir/sheet.pdf" "$dir/rows-1m.ods") KiB," \
    ".xlsx $(peak "$program" --sheet a4-3x7 --output "$dir/sheet.pdf" "$dir/rows-1m.xlsx") KiB"
rm -rf "$dir"
