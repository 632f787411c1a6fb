# Shared by the test scripts: check NAME CONDITION counts and reports one check.
# The system's sbin folders join PATH where it lacks them, as a user's does:
# cupsd, lpadmin and mkfs.vfat are there.
for sbin_dir in /usr/local/sbin /usr/sbin /sbin; do
    [[ :$PATH: == *:"$sbin_dir":* ]] || PATH=$PATH:$sbin_dir
done
unset sbin_dir
passed=0 failed=0
check() {
    if eval "$2"; then
        echo "ok: $1"
        passed=$((passed + 1))
    else
        echo "FAIL: $1"
        failed=$((failed + 1))
    fi
}

# require_tools TOOL...: a test that needs real readers is skipped (status
# 77) where one is missing, and fails instead where the tools are required.
require_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "skipped: $tool is not installed"
            [[ ${LABELGEN_REQUIRE_TOOLS:-0} == 1 ]] && exit 1
            exit 77
        fi
    done
}

# roll_eans PDF WORK: the EAN-13 of every page of a roll (one label a
# page), in order, blank-separated; WORK holds the renders meanwhile.
roll_eans() {
    local pdf=$1 work=$2 page eans=()
    pdftoppm -r 150 -gray "$pdf" "$work/page" 2>/dev/null
    for page in "$work"/page-*.pgm; do
        [[ -f $page ]] || continue
        eans+=("$(zbarimg -q --raw -Sdisable -Sean13.enable "$page" 2>/dev/null | tr '\n' ' ' | sed 's/ $//')")
        rm -f "$page"
    done
    echo "${eans[*]}"
}

# N random valid ISBN-13s (both prefixes, some hyphenated) and their EANs.
make_isbns() {
    local n=$1 i k d sum
    RANDOM=$2
    for ((i = 0; i < n; i++)); do
        d=$((i % 2 ? 979 : 978))
        for ((k = 0; k < 9; k++)); do d+=$((RANDOM % 10)); done
        sum=0
        for ((k = 0; k < 12; k++)); do sum=$((sum + ${d:k:1} * (k % 2 ? 3 : 1))); done
        d+=$(((10 - sum % 10) % 10))
        if ((i % 3 == 0)); then printf '%s-%s-%s-%s\t%s\n' "${d:0:3}" "${d:3:2}" "${d:5:7}" "${d:12:1}" "$d"
        else printf '%s\t%s\n' "$d" "$d"; fi
    done
}
