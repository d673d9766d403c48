#!/usr/bin/env bash
# Builds the program and measures its runs in the real window, under Xvfb and offscreen, and
# the walks over every combination.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh --test
cmake --preset default >/dev/null
cmake --build --preset default --target bench_runs bench_systematic
bench=build/default/bench/bench_runs

echo "== offscreen"
QT_QPA_PLATFORM=offscreen "$bench"
echo "== the walks over every combination, offscreen (bench/compare.sh sets them beside an older build)"
QT_QPA_PLATFORM=offscreen build/default/bench/bench_systematic

echo "== X11 (Xvfb)"
display=""
for n in $(seq 150 199); do
    if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do DISPLAY=$display xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.05; done
DISPLAY=$display QT_QPA_PLATFORM=xcb "$bench"
