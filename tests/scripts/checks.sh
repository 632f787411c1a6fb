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
