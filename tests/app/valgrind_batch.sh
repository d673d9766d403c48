#!/usr/bin/env bash
# Runs a batch that presses every control under valgrind's memcheck: no invalid access, no use of
# an undefined value, no block definitely lost. The suppressions beside this script each name a
# system library and give the reason.
# Usage: valgrind_batch.sh PROGRAM
set -euo pipefail
program=$1
command -v valgrind >/dev/null || { echo "missing valgrind (scripts/deps.sh --test installs it)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

presses=()
for caption in "2 Würfel" "3 Würfel" "zufälliger Würfel" "2 x tw_x : (tw_y + tw_z)" \
    "10-90-Allgem." "0 - 80" "0-80-System" "10 - 90" "10-90-System" "0 - 90" "0-90-System" \
    "0 - 99" "0-99-System" "0-107-System" "100-900-System" "halt" "putzen" "alle 3 Würfel"; do
    presses+=(--press "$caption")
done
status=0
XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=offscreen valgrind --leak-check=full \
    --errors-for-leak-kinds=definite --error-exitcode=99 --num-callers=30 \
    --suppressions="$(dirname "$0")/valgrind.supp" \
    "$program" --headless --seed 1 "${presses[@]}" --counts "$work/c.csv" --image "$work/b.svg" \
    >"$work/log" 2>&1 || status=$?
grep -E 'ERROR SUMMARY|definitely lost' "$work/log" | sed 's/^==[0-9]*== /  /'
if ((status != 0)); then
    echo "valgrind: status $status"
    cat "$work/log"
    exit 1
fi
