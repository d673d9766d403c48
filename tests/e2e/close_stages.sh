#!/usr/bin/env bash
# Closes the real program through the window manager's close request at every stage: just
# started, after a chart, during a run, during nested runs, during a paced run, during a batch,
# with side windows open, while a modal dialog is open; and kills its X connection. Each time it must end by itself, with
# its documented status, and leave no process. How long it took is reported, not judged: on a
# busy machine, or on the sanitizer build, a clean end may take seconds; one that never comes is
# caught after a minute.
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
    # Marked, so that a process it leaves is found, and no other copy of the program.
    TARVO_E2E_STAGE="$work" "$program" "$@" >/dev/null 2>"$work/stderr" &
    local pid=$!
    pids+=($pid)
    window=$(find_window '^Tarvo') || { echo "$name: no window came"; cat "$work/stderr"; exit 1; }
    sleep 0.3
    $actions
    sleep 0.2
    local start
    start=$(date +%s%N)
    if [[ ${how:-close} == kill ]]; then
        xdotool windowkill "$window"
    else
        /usr/bin/python3 "$here/wm_message.py" close "$window"
    fi
    local status=0
    for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        echo "$name: the program is still running 60 s after the close"
        exit 1
    fi
    wait "$pid" || status=$?
    local ms=$((($(date +%s%N) - start) / 1000000))
    if ((status != expected)); then
        echo "$name: status $status, not $expected; stderr:"
        cat "$work/stderr"
        exit 1
    fi
    if grep -qsaF "TARVO_E2E_STAGE=$work" /proc/[0-9]*/environ; then
        echo "$name: a process is left"
        exit 1
    fi
    if [[ -n ${said:-} && $(cat "$work/stderr") != "$said" ]]; then
        echo "$name: stderr is not “$said” but:"
        cat "$work/stderr"
        exit 1
    fi
    echo "  $name: status $status after $ms ms"
}

nested() { run; sleep 0.1; system; }
shows() { # title: waits for a window with that title
    find_window "$1" >/dev/null ||
        { echo "no window “$1” came"; exit 1; }
}
# The seed dialog from the canvas's context menu, by its accelerator letter.
seed_dialog() {
    xdotool mousemove --window "$window" 200 200 click 3
    sleep 0.4
    xdotool key r
    shows '^Startwert$'
}
save_dialog() { xdotool windowfocus "$window"; sleep 0.2; xdotool key ctrl+s; shows '^Bild speichern$'; }
# A refused seed: the seed dialog stays open with its refusal in it.
seed_warning() {
    seed_dialog
    sleep 0.3
    xdotool key ctrl+a
    xdotool type "zwölf"
    xdotool key Return
    sleep 0.5
    shows '^Startwert$'
}
# "Duell" and "Eigene Würfe" from the canvas's context menu, by their letters: windows of their
# own, which do not keep the program going once the main window is closed.
side_windows() {
    xdotool mousemove --window "$window" 200 200 click 3
    sleep 0.4
    xdotool key d
    shows '^Duell'
    xdotool mousemove --window "$window" 200 200 click 3
    sleep 0.4
    xdotool key f
    shows '^Eigene Würfe'
}
nothing() { :; }
presses=()
for _ in $(seq 40); do presses+=(--press "0 - 99"); done

echo "closing at every stage:"
stage "just started" 0 0 nothing
stage "after a chart" 0 0 chart
stage "during a run" 0 1 run
stage "during nested runs" 0 1 nested
stage "during a run at langsam" 0 2 run
stage "during a batch" 3 0 nothing "${presses[@]}" --counts "$work/batch.csv" \
    --duels "$work/duels.csv"
[[ ! -e $work/batch.csv && ! -e $work/duels.csv ]] || { echo "the closed batch wrote"; exit 1; }
stage "while Duell and Eigene Würfe are open" 0 0 side_windows
# A modal dialog does not keep the window manager's close from the program.
stage "while the seed dialog is open" 0 0 seed_dialog
stage "while the save dialog is open" 0 0 save_dialog
stage "while a warning is open" 0 0 seed_warning
# The connection to the X server killed: the documented status and one German line.
how=kill said="tarvo-wuerfel: die Verbindung zur Anzeige ging verloren; das Programm endet." \
    stage "with its X connection killed" 5 1 run
how=kill said="tarvo-wuerfel: die Verbindung zur Anzeige ging verloren; das Programm endet." \
    stage "with its X connection killed during a batch" 5 0 nothing "${presses[@]}" \
    --counts "$work/batch.csv"
[[ ! -e $work/batch.csv ]] || { echo "the killed batch wrote its file"; exit 1; }
