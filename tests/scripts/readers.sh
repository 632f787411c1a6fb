#!/usr/bin/env bash
# Labels for COUNT ISBNs (a fixed seed, LABELGEN_READER_SEED to try
# another; the list is the seed's on every run) made in one list-file run, each read
# back with real tools: qpdf checks the file, pdftoppm renders it, zbarimg
# must decode exactly the EAN-13 worked out here, and pdftotext must give the
# caption and the digit line, and pdftotext -bbox must put every word of
# it inside the page. ISBN-10 texts (COUNT, a few odd ones among them) and
# ISBN-13 texts (300, both prefixes, plain and with hyphens). Each summary
# line gives the number of files checked; on a failure the files are kept
# (their folder is named).
#   readers.sh PROGRAM COUNT
set -euo pipefail
program=$1
count=${2:-200}
source "$(dirname "$0")/checks.sh"
require_tools qpdf pdftoppm zbarimg pdftotext

work=$(mktemp -d)
trap 'status=$?; if ((status == 0 || status == 77)); then rm -rf "$work"; else echo "readers: the files are kept in $work"; fi' EXIT
mkdir "$work/labels"

# EAN-13 of an ISBN text: an ISBN-13's own twelve digits, or "978" and the
# first nine digits (any other character counts 0); then the check digit by
# the standard's weights 1, 3, 1, 3...
ean13_of() {
    local text=${1:0:13} digits=978 c i sum=0
    if [[ ${1//-/} =~ ^97[89][0-9]{10}$ ]]; then text=${1//-/}; digits=""; fi
    text=${text//-/}
    for ((i = 0; i < ${#text} && ${#digits} < 12; i++)); do
        c=${text:i:1}
        [[ $c == [0-9] ]] && digits+=$c || digits+=0
    done
    while ((${#digits} < 12)); do digits+=0; done
    for ((i = 0; i < 12; i++)); do sum=$((sum + ${digits:i:1} * (i % 2 ? 3 : 1))); done
    echo "$digits$(((10 - sum % 10) % 10))"
}

stem_of() {
    local text=${1:0:13}
    [[ ${1//-/} =~ ^97[89][0-9]{10}$ ]] && text=$1
    text=${text//-/}
    text=${text: -8}
    text=${text//[\/\\:]/_}
    echo "$text"
}

# The list: random valid ISBN-10s (some with an "X" check character), a few
# odd texts of the right length, every one with its own file name (the
# spellings take their names from different digits: a text whose name is
# taken is drawn again). $RANDOM is drawn here only, in this shell: a
# subshell ($(...)) would draw from a seed of its own.
seed=${LABELGEN_READER_SEED:-20261222}
RANDOM=$seed
declare -A taken=()
: >"$work/expected.tsv"
list=""
for ((n = 0; n < count; n++)); do
    while :; do
        printf -v body '%09d' $(((RANDOM * 32768 + RANDOM) % 1000000000))
        printf -v running '%05d' "$n"
        body="${body:0:4}$running"
        sum=0
        for ((i = 0; i < 9; i++)); do sum=$((sum + ${body:i:1} * (10 - i))); done
        check=$(((11 - sum % 11) % 11))
        [[ $check == 10 ]] && check=X
        case $((n % 50)) in
            7) isbn="${body:0:2}-A${body:3:5}-${body:8:1}-$check" ;;        # a letter counts 0
            13) isbn="978${body:0:9}${check:0:1}" ;;                        # thirteen digits
            21) isbn="${body:0:1}-${body:1:3}-${body:4:3}-${body:7:1}-${body:8:1}" ;;  # four hyphens
            33) isbn="(${body:1:1})-${body:2:6}-\\${body:8:1}" ;;            # PDF string specials
            *) isbn="${body:0:2}-${body:2:6}-${body:8:1}-$check" ;;
        esac
        stem=$(stem_of "$isbn")
        [[ -z ${taken["$stem"]:-} ]] && break
    done
    taken["$stem"]=1
    list+="$isbn"$'\r\n'
    # Odd 13-character texts keep the original caption, which a wide glyph
    # can push past the page's edge: only ISBN texts get the page check.
    inside=$(((n % 50) == 7 || (n % 50) == 13 || (n % 50) == 33 ? 0 : 1))
    printf '%s\t%s\t%s\t%s\n' "$isbn" "$stem" "$(ean13_of "$isbn")" "$inside" >>"$work/expected.tsv"
done
# ISBN-13s: random digits with a running number (distinct names), their
# check digit, plain or in two hyphenated spellings.
isbn13_count=300
for ((n = 0; n < isbn13_count; n++)); do
    prefix=$((n % 2 ? 979 : 978))
    while :; do
        printf -v digits '%d%03d9%05d' "$prefix" $((RANDOM % 1000)) $((count + n))
        sum=0
        for ((i = 0; i < 12; i++)); do sum=$((sum + ${digits:i:1} * (i % 2 ? 3 : 1))); done
        digits+=$(((10 - sum % 10) % 10))
        [[ -z ${taken["${digits: -8}"]:-} ]] && break
    done
    taken["${digits: -8}"]=1
    case $((n % 3)) in
        0) isbn=$digits ;;
        1) isbn="${digits:0:3}-${digits:3:2}-${digits:5:4}-${digits:9:3}-${digits:12:1}" ;;
        2) isbn="${digits:0:3}-${digits:3:9}-${digits:12:1}" ;;
    esac
    list+="$isbn"$'\r\n'
    printf '%s\t%s\t%s\t1\n' "$isbn" "${digits: -8}" "$digits" >>"$work/expected.tsv"
done
count=$((count + isbn13_count))

printf '%s' "$list" >"$work/labels/list.txt"
status=0
"$program" "$work/labels/list.txt" >"$work/console.txt" || status=$?
# The odd texts are no valid ISBNs: labelled with a warning, status 3.
if ((status != 3)); then
    echo "readers: the list run ended with status $status:"
    tail -3 "$work/console.txt"
    exit 1
fi

check_label() {
    local work=$1 isbn=$2 stem=$3 ean=$4 inside=$5 file decoded text want
    file="$work/labels/$stem.pdf"
    [[ -f $file ]] || { echo "FAIL $isbn: no $stem.pdf"; return 1; }
    qpdf --check "$file" >/dev/null 2>&1 || { echo "FAIL $isbn: qpdf --check"; return 1; }
    pdftoppm -r 300 -gray -singlefile -png "$file" "$work/render-$stem" 2>/dev/null ||
        { echo "FAIL $isbn: pdftoppm"; return 1; }
    decoded=$(zbarimg -q --raw "$work/render-$stem.png" 2>/dev/null | tr -d '\n')
    rm -f "$work/render-$stem.png"
    [[ $decoded == "$ean" ]] || { echo "FAIL $isbn: scanned '$decoded', want $ean"; return 1; }
    text=$(pdftotext "$file" - 2>/dev/null | tr -s ' \n\f' '  ' | sed 's/ *$//')
    # The caption: the text as given, or a plain one with the hyphens of the
    # ranges where they know it (their places are the unit tests' business).
    local tail=" 9 ${ean:1:6} ${ean:7:6}" caption hyphens word=ISBN
    [[ $ean == 9790* ]] && word=ISMN  # sheet music
    caption=${text#"$word "}
    caption=${caption%"$tail"}
    hyphens=${caption//[^-]/}
    want="$word $isbn$tail"
    [[ $text == "$word $caption$tail" ]] || { echo "FAIL $isbn: text '$text', want '$want'"; return 1; }
    if [[ $isbn == *-* || ${#isbn} != 1[03] || $word == ISMN ]]; then
        [[ $caption == "$isbn" ]] || { echo "FAIL $isbn: text '$text', want '$want'"; return 1; }
    elif [[ ${caption//-/} != "$isbn" || ! ${#hyphens} =~ ^(0|$((${#isbn} == 13 ? 4 : 3)))$ ]]; then
        echo "FAIL $isbn: caption '$caption' is not $isbn with its hyphens"; return 1
    fi
    # Every word's box inside the 122 by 95 page.
    if ((inside)); then
        pdftotext -bbox "$file" - 2>/dev/null | awk '
            /<word / {
                for (i = 1; i <= NF; i++) if (split($i, kv, "=") == 2) { gsub(/"/, "", kv[2]); v[kv[1]] = kv[2] + 0 }
                if (v["xMin"] < 0 || v["yMin"] < 0 || v["xMax"] > 122 || v["yMax"] > 95) bad = 1
                words++
            }
            END { exit (bad || words < 4) }' || { echo "FAIL $isbn: a word outside the page"; return 1; }
    fi
    echo "checked $stem"
}
export -f check_label

failures=0
while IFS=$'\t' read -r isbn stem ean inside; do
    printf '%s\0%s\0%s\0%s\0%s\0' "$work" "$isbn" "$stem" "$ean" "$inside"
done <"$work/expected.tsv" | xargs -0 -n 5 -P "$(nproc)" bash -c 'check_label "$@"' _ >"$work/results.txt" || failures=1
grep -v '^checked ' "$work/results.txt" || true

checked=$(grep -c '^checked ' "$work/results.txt" || true)
made=$(find "$work/labels" -name '*.pdf' | wc -l)
echo "readers: $checked of $count labels checked with qpdf, pdftoppm, zbarimg and pdftotext ($made made; seed $seed)"
if ((failures)) || ((made != count || checked != count)); then
    echo "readers: FAILED"
    exit 1
fi

# Captions beyond ASCII, made at the prompt (which counts characters): what
# the font has reads back as itself, anything else as "?".
mkdir "$work/accents"
fails=0 checked=0
while IFS=$'\t' read -r typed shown; do
    (cd "$work/accents" && printf '%s\n' "$typed" | "$program" >/dev/null) || true
    file=$(ls -t "$work/accents"/*.pdf | head -1)
    text=$(pdftotext "$file" - 2>/dev/null | head -1)
    [[ $text == "ISBN $shown" ]] && checked=$((checked + 1)) || { echo "FAIL $typed: text '$text', want 'ISBN $shown'"; fails=1; }
    rm -f "$work/accents"/*.pdf
done <<'CASES'
84-730555-8-ñ	84-730555-8-ñ
Çé-730555-8-6	Çé-730555-8-6
ÀÖ-730555-8-6	ÀÖ-730555-8-6
84-7305５５-8-6	84-7305??-8-6
CASES
if ((fails)); then
    echo "readers: FAILED (captions beyond ASCII)"
    exit 1
fi
echo "readers: $checked labels of captions beyond ASCII read back in the font's encoding"

# Sheet music and periodicals in list mode: the symbol of their EAN, their
# own captions, every word inside the page.
mkdir "$work/numbers"
printf 'ISSN 0317-8471\r\nM-2306-7118-7\r\n979-0-2600-0043-8\r\n0306406152\r\n' >"$work/numbers/list.txt"
"$program" "$work/numbers/list.txt" >/dev/null || { echo "readers: FAILED (ISSN and ISMN list)"; exit 1; }
fails=0 checked=0
while IFS=$'\t' read -r stem ean caption; do
    file="$work/numbers/$stem.pdf"
    pdftoppm -r 300 -gray -singlefile -png "$file" "$work/numbers/render" 2>/dev/null || true
    decoded=$(zbarimg -q --raw "$work/numbers/render.png" 2>/dev/null | tr -d '\n' || true)
    text=$(pdftotext "$file" - 2>/dev/null | tr -s ' \n\f' '  ' | sed 's/ *$//' || true)
    want="$caption 9 ${ean:1:6} ${ean:7:6}"
    [[ $decoded == "$ean" && $text == "$want" ]] ||
        { echo "FAIL $stem: scanned '$decoded', text '$text'; want $ean, '$want'"; fails=1; }
    pdftotext -bbox "$file" - 2>/dev/null | awk '/<word / {
            for (i = 1; i <= NF; i++) if (split($i, kv, "=") == 2) { gsub(/"/, "", kv[2]); v[kv[1]] = kv[2] + 0 }
            if (v["xMin"] < 0 || v["xMax"] > 122) bad = 1 } END { exit bad }' ||
        { echo "FAIL $stem: a word outside the page"; fails=1; continue; }
    [[ $decoded == "$ean" && $text == "$want" ]] && checked=$((checked + 1))
done <<'CASES'
03178471	9770317847001	ISSN 0317-8471
30671187	9790230671187	ISMN 979-0-2306-7118-7
60000438	9790260000438	ISMN 979-0-2600-0043-8
06406152	9780306406157	ISBN 0-306-40615-2
CASES
if ((fails)); then
    echo "readers: FAILED (ISSN, ISMN and hyphenated captions)"
    exit 1
fi
echo "readers: $checked labels of ISSN, ISMN and a hyphenated ISBN-10 scan and read back"
