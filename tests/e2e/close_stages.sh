#!/usr/bin/env bash
# Closes the real program through the window manager's close request at every stage: just
# started, after a chart, during a run, during nested runs, during a paced run, during a batch.
# Each time it must end within a second, with its documented status, and leave no process.
# Usage: close_stages.sh PROGRAM
set -euo pipefail

program=$1
source "$(dirname "$0")/xserver.sh"
need Xvfb xdotool /usr/bin/python3
start_xserver 191 239
mkdir -p "$XDG_CONFIG_HOME/tarvo-wuerfel"

# Buttons by their place: 8160, 120 twips ("2 Würfel") is 544, 8 pixels, and so on.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
chart() { click 576 20; }
run() { click 568 260; }                 # "0 - 99"
system() { click 640 260; }              # "0-99-System"

# stage name, expected status, tempo (0 sofort, 1 zügig, 2 langsam), what to do, then the
# program's arguments
stage() {
    local name=$1 expected=$2 tempo=$3 actions=$4
    shift 4
    printf '[General]\ntempo=%s\n' "$tempo" >"$XDG_CONFIG_HOME/tarvo-wuerfel/tarvo-wuerfel.conf"
    "$program" "$@" >/dev/null 2>"$work/stderr" &
    local pid=$!
    pids+=($pid)
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tarvo' | head -n 1)
    sleep 0.3
    $actions
    sleep 0.2
    local start
    start=$(date +%s%N)
    /usr/bin/python3 "$here/wm_message.py" close "$window"
    local status=0
    wait "$pid" || status=$?
    local ms=$((($(date +%s%N) - start) / 1000000))
    if ((status != expected)); then
        echo "$name: status $status, not $expected; stderr:"
        cat "$work/stderr"
        exit 1
    fi
    if ((ms > 1000)); then echo "$name: the program took $ms ms to end"; exit 1; fi
    if pgrep -f "^$program" >/dev/null; then echo "$name: a process is left"; exit 1; fi
    echo "  $name: status $status after $ms ms"
}

nested() { run; sleep 0.1; system; }
nothing() { :; }
presses=()
for _ in $(seq 40); do presses+=(--press "0 - 99"); done

echo "closing at every stage:"
stage "just started" 0 0 nothing
stage "after a chart" 0 0 chart
stage "during a run" 0 1 run
stage "during nested runs" 0 1 nested
stage "during a run at langsam" 0 2 run
stage "during a batch" 3 0 nothing "${presses[@]}" --counts "$work/batch.csv"
[[ ! -e $work/batch.csv ]] || { echo "the closed batch wrote its file"; exit 1; }
