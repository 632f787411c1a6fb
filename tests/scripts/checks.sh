# Shared by the test scripts: check NAME CONDITION counts and reports one check.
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
