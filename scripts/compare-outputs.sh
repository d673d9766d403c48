#!/usr/bin/env bash
# Compares what batch mode writes, byte for byte, with a build of an older commit: the picture
# (PNG and SVG) and the counts of every chart and run, with "alle 3 Würfel" off and on, a few
# presses one after the other, the duels, and a class's throws. A change that only moves code must leave every
# file the same.
# Usage: scripts/compare-outputs.sh [COMMIT]   (default: HEAD, against the working tree)
set -euo pipefail
cd "$(dirname "$0")/.."
commit=${1:-HEAD}

cmake --preset default >/dev/null
cmake --build --preset default --target tarvo-wuerfel >/dev/null
scratch=$(mktemp -d)
trap 'git worktree remove --force "$scratch/old" >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT
git worktree add --detach "$scratch/old" "$commit" >/dev/null 2>&1
(cd "$scratch/old" && cmake --preset default >/dev/null &&
    cmake --build --preset default --target tarvo-wuerfel >/dev/null)

new=$PWD/build/default/app/tarvo-wuerfel
old=$scratch/old/build/default/app/tarvo-wuerfel
export QT_QPA_PLATFORM=offscreen

presses=("2 Würfel" "3 Würfel" "zufälliger Würfel" "2 x tw_x : (tw_y + tw_z)" "10-90-Allgem."
    "0 - 80" "0-80-System" "10 - 90" "10-90-System" "0 - 90" "0-90-System" "0 - 99"
    "0-99-System" "0-107-System" "100-900-System")
cases=()
for press in "${presses[@]}"; do
    cases+=("--press|$press" "--press|alle 3 Würfel|--press|$press")
done
cases+=("--offset|37|--press|10-90-Allgem." "--press|2 Würfel|--press|0 - 99|--press|putzen"
    "--press|0 - 80|--press|alle 3 Würfel|--press|0 - 90")

differ=0 compared=0
for i in "${!cases[@]}"; do
    IFS='|' read -r -a args <<<"${cases[$i]}"
    for kind in png svg; do
        for build in old new; do
            mkdir -p "$scratch/out/$build"
            "${!build}" --headless --seed 20261213 "${args[@]}" \
                --image "$scratch/out/$build/$i.$kind" --counts "$scratch/out/$build/$i-$kind.csv"
        done
        for file in "$i.$kind" "$i-$kind.csv"; do
            compared=$((compared + 1))
            if ! cmp -s "$scratch/out/old/$file" "$scratch/out/new/$file"; then
                echo "differs: $file (${args[*]})"
                differ=$((differ + 1))
            fi
        done
    done
done
# Who beats whom, two dice against each other, and a class's own throws read from a file: their
# counts and traces for programs.
printf 'III,5,IV,3,V,8\nIII,1,V,2,IV,9\nV,7,IV,8,III,7\nIII,9,IV,9,V,8\n' >"$scratch/klasse.csv"
for build in old new; do
    out=$scratch/out/$build
    "${!build}" --headless --duels "$out/duels.csv"
    "${!build}" --headless --seed 20261213 --duel III:IV --throws 2 --stop-after 300 \
        --counts "$out/duel-counts.csv" --trace "$out/duel-trace.csv"
    "${!build}" --headless --own-throws "$scratch/klasse.csv" --rule "0 - 99" \
        --counts "$out/own-counts.csv" --trace "$out/own-trace.csv"
done
for file in duels.csv duel-counts.csv duel-trace.csv own-counts.csv own-trace.csv; do
    compared=$((compared + 1))
    cmp -s "$scratch/out/old/$file" "$scratch/out/new/$file" ||
        { echo "differs: $file"; differ=$((differ + 1)); }
done

echo "$compared files compared with $commit, $differ differ"
((differ == 0))
