#!/usr/bin/env bash
# Installs what is missing, builds the program twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs the whole test suite on both builds; then builds the Debian
# package from the plain build, installs it, checks it and removes it again.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh --test
for preset in default sanitize; do
    echo "== $preset build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
echo "== package"
scripts/check-package.sh build/default
