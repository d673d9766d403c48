#!/usr/bin/env bash
# Counts the instructions of every run in batch mode with callgrind, here and in a build of an
# older commit, with the monotonic clock slowed down (bench/slowclock.c), so that the paced
# refreshes come about as often per iteration as they do natively. A run's count is that of a
# batch that presses its button, less that of a batch that presses nothing but "putzen" (the
# program's start and end).
# Usage: bench/instructions.sh [COMMIT] [BUTTON...]   (default de3280f, every run)
#        TARVO_OLD_BINARY=path skips building the older commit.
set -euo pipefail
cd "$(dirname "$0")/.."
commit=${1:-de3280f}
shift || true
buttons=("$@")
((${#buttons[@]})) || buttons=("0 - 80" "10 - 90" "0 - 90" "0 - 99" "10-90-Allgem." "10-90-System"
    "0-80-System" "0-90-System" "0-99-System" "0-107-System" "100-900-System")

scripts/deps.sh --test
cmake --preset default >/dev/null
cmake --build --preset default --target tarvo-wuerfel >/dev/null
scratch=$(mktemp -d)
trap 'git worktree remove --force "$scratch/old" >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT
cc -O2 -shared -fPIC -o "$scratch/slowclock.so" bench/slowclock.c -ldl
old=${TARVO_OLD_BINARY:-}
if [[ -z $old ]]; then
    git worktree add --detach "$scratch/old" "$commit" >/dev/null
    (cd "$scratch/old" && cmake --preset default -DBUILD_TESTING=OFF -DTARVO_BENCH=OFF >/dev/null &&
        cmake --build --preset default --target tarvo-wuerfel >/dev/null)
    old=$scratch/old/build/default/app/tarvo-wuerfel
fi
new=$PWD/build/default/app/tarvo-wuerfel
export QT_QPA_PLATFORM=offscreen

instructions() { # program press...
    local program=$1 args=()
    shift
    for press in "$@"; do args+=(--press "$press"); done
    LD_PRELOAD=$scratch/slowclock.so valgrind --tool=callgrind --callgrind-out-file=/dev/null \
        "$program" --headless --seed 1 "${args[@]}" --counts "$scratch/counts.csv" 2>&1 |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

old_base=$(instructions "$old" putzen)
new_base=$(instructions "$new" putzen)
echo "== instructions per run (callgrind, clock slowed): $commit, now, ratio"
for button in "${buttons[@]}"; do
    old_count=$(($(instructions "$old" "$button") - old_base))
    new_count=$(($(instructions "$new" "$button") - new_base))
    awk -v w="$button" -v a="$new_count" -v b="$old_count" \
        'BEGIN { printf "  %-16s %13.0f %13.0f %.3f\n", w, b, a, a / b }'
done
