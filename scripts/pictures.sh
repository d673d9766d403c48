#!/usr/bin/env bash
# Draws the pictures the README shows, with the program's own batch mode, into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target tarvo-wuerfel >/dev/null
program=build/default/app/tarvo-wuerfel

picture() { # file, then the presses
    local file=$1
    shift
    local presses=()
    for caption in "$@"; do presses+=(--press "$caption"); done
    "$program" --headless --seed 2026 "${presses[@]}" --image "docs/$file"
    echo "docs/$file"
}
picture zwei-wuerfel.png "2 Würfel"
picture drei-wuerfel.png "3 Würfel"
picture zufaelliger-wuerfel.png "zufälliger Würfel"
picture doppelt.png "2 x tw_x : (tw_y + tw_z)"
picture lauf-0-99.png "0 - 99"
picture system-100-900.png "100-900-System"
