#!/usr/bin/env bash
# Compares the walks over every combination with an older commit, side by side: builds
# bench_systematic here and in a scratch checkout of COMMIT (the same source file, dropped into
# the old tree), then counts each build's instructions for ten runs of each walk with callgrind,
# which depend far less than times on what else the machine does, and measures their CPU time,
# alternating, three times each.
# Usage: bench/compare.sh [COMMIT]   (default de3280f, the canvas before it kept a scene)
set -euo pipefail
cd "$(dirname "$0")/.."
commit=${1:-de3280f}

scripts/deps.sh --test
cmake --preset default >/dev/null
cmake --build --preset default --target bench_systematic
scratch=$(mktemp -d)
trap 'git worktree remove --force "$scratch/old" >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT
git worktree add --detach "$scratch/old" "$commit" >/dev/null
cp bench/bench_systematic.cpp bench/CMakeLists.txt "$scratch/old/bench/"
(cd "$scratch/old" && cmake --preset default >/dev/null &&
    cmake --build --preset default --target bench_systematic >/dev/null)

new=build/default/bench/bench_systematic
old=$scratch/old/build/default/bench/bench_systematic
export QT_QPA_PLATFORM=offscreen

instructions() { # program button
    valgrind --tool=callgrind --toggle-collect='*runCpu*' --callgrind-out-file=/dev/null "$@" 2>&1 |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
echo "== instructions (callgrind), ten runs of each walk: $commit, now, ratio"
old_total=0 new_total=0
for walk in cmd_10_90_system cmd_0_80_system cmd_0_90_system cmd_0_99_system cmd_0_107_system \
    cmd_100_900_system; do
    old_count=$(instructions "$old" "$walk")
    new_count=$(instructions "$new" "$walk")
    old_total=$((old_total + old_count)) new_total=$((new_total + new_count))
    awk -v w="$walk" -v a="$new_count" -v b="$old_count" \
        'BEGIN { printf "  %-20s %13.0f %13.0f %.3f\n", w, b, a, a / b }'
done
awk -v a="$new_total" -v b="$old_total" \
    'BEGIN { printf "  %-20s %13.0f %13.0f %.3f\n", "all", b, a, a / b }'

echo "== CPU time, alternating"
for _ in 1 2 3; do
    echo "  $commit: $("$old" | sed -n 's/^all *//p')"
    echo "  now:     $("$new" | sed -n 's/^all *//p')"
done
