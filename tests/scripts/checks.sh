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
