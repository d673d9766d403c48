#!/usr/bin/env bash
# Installs what is missing, builds the program twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs the whole test suite on both builds; then builds the Debian
# package from the plain build and checks it without installing it. Says which stage stopped it,
# if one did, and which stages did not run then.
set -euo pipefail
cd "$(dirname "$0")/.."

stages=("packages" "default build" "default tests" "sanitize build" "sanitize tests" "package")
stage=0
started=$(date +%s)
report() {
    local status=$?
    local minutes=$((($(date +%s) - started) / 60))
    local rest="${stages[*]:stage+1}"
    if ((status != 0)); then
        echo "scripts/test.sh: stopped at stage “${stages[stage]}” with status $status after" \
            "$minutes min; not run: ${rest:-none}" >&2
    else
        echo "scripts/test.sh: every stage passed in $minutes min"
    fi
}
trap report EXIT
next() { # the stage that starts now
    stage=$1
    echo "== ${stages[stage]}"
}

next 0
scripts/deps.sh --test
for preset in default sanitize; do
    [[ $preset == default ]] && next 1 || next 3
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    next $((stage + 1))
    ctest --preset "$preset"
done
next 5
scripts/check-package.sh build/default
