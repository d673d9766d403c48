#!/usr/bin/env bash
# Memory stays flat while the window's contents are replaced again and again: the real program
# under Xvfb, with "Zahlen" and "Wer schlägt wen?" open beside it, draws 1000 charts by turns
# ("2 Würfel", "3 Würfel") and starts and halts 100 runs by turns ("0 - 99", "10 - 90"), all with
# real clicks. Its resident memory after all of it must lie within 5 MB of what it was after the
# first 100 charts and 10 runs. Then it goes to 200 % and back 16 times, the chart drawn anew at
# each size (Ctrl++, Ctrl+-): after the first trip its resident memory may grow by 3 MB at most,
# though every trip frees a picture, its backing store and tables larger than the ones at 100 %.
# Then it is closed as a window manager does and must end cleanly,
# which on the sanitizer build means without a report or a leak. On that build the resident
# memory is not compared: AddressSanitizer keeps freed memory in quarantine on purpose.
# Usage: memory.sh PROGRAM [sanitized]
set -euo pipefail

program=$1
sanitized=${2:-}
source "$(dirname "$0")/xserver.sh"
need Xvfb xdotool /usr/bin/python3
start_xserver 290 339
start_program "$program"

# Buttons by their place in the window, in pixels.
two=(576 20)     # 2 Würfel
three=(652 20)   # 3 Würfel
random=(576 52)  # zufälliger Würfel
run99=(568 260)  # 0 - 99
run1090=(568 196) # 10 - 90
halt=(576 404)

# One xdotool command for many clicks, so they come as fast as a user could ever click.
clicks() { # x y [x y ...]
    local arguments=()
    while (($#)); do
        arguments+=(mousemove --window "$window" "$1" "$2" click --delay 1 1)
        shift 2
    done
    xdotool "${arguments[@]}"
}

open_dialog() { # accelerator title
    xdotool mousemove --window "$window" 200 200 click 3
    sleep 0.4
    xdotool key "$1"
    local dialog
    dialog=$(find_window "$2") || { echo "“$2” did not open"; exit 1; }
    # Beside the main window, so the clicks reach its buttons.
    xdotool windowmove "$dialog" "$3" "$4"
    opened=$dialog
}

# Waits until the program has handled every click sent so far: a click on "zufälliger Würfel"
# is drawn and "Zahlen" follows it. A run that was still ending when it came shows its own
# figures after it, so the click is repeated until the chart's stay.
settle() {
    local tries title=""
    for tries in $(seq 60); do
        clicks "${random[@]}"
        for _ in $(seq 25); do
            title=$(xdotool getwindowname "$figures")
            [[ $title == "Zahlen – zufälliger Würfel" ]] && break
            sleep 0.2
        done
        sleep 1
        [[ $(xdotool getwindowname "$figures") == "Zahlen – zufälliger Würfel" ]] && return
    done
    echo "the program did not catch up: “Zahlen” shows “$title”"
    # What it was doing meanwhile: busy (its CPU time grows), waiting, or gone.
    local before after
    before=$(awk '{print $14 + $15}' "/proc/$program_pid/stat" 2>/dev/null || echo gone)
    sleep 2
    after=$(awk '{print $14 + $15}' "/proc/$program_pid/stat" 2>/dev/null || echo gone)
    echo "its state: $(awk '{print $3}' "/proc/$program_pid/stat" 2>/dev/null || echo gone)," \
        "CPU ticks $before, then $after 2 s later; its windows:"
    xdotool search --pid "$program_pid" --onlyvisible 2>/dev/null | while read -r shown; do
        echo "  “$(xdotool getwindowname "$shown")” $(xdotool getwindowgeometry "$shown" |
            tr -s '\n ' ' ')"
    done
    cat "$work/stderr"
    exit 1
}

charts() { # alternations
    local points=() i
    for ((i = 0; i < $1; ++i)); do
        if ((i % 2)); then points+=("${three[@]}"); else points+=("${two[@]}"); fi
    done
    clicks "${points[@]}"
}

# Each start is halted at once; a start that comes before the halt of the one before is
# carried out on top of it, as a user's would be.
runs() { # starts
    local i
    for ((i = 0; i < $1; ++i)); do
        if ((i % 2)); then clicks "${run1090[@]}" "${halt[@]}"; else clicks "${run99[@]}" "${halt[@]}"; fi
        sleep 0.05
    done
}

resident() { # in kB
    sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$program_pid/status"
}

open_dialog z '^Zahlen' 700 0
figures=$opened
open_dialog w '^Wer schlägt wen' 700 420

charts 100
runs 10
settle
first=$(resident)
for _ in $(seq 9); do
    charts 100
    runs 10
done
settle
last=$(resident)
echo "resident memory: $first kB after the first 100 charts and 10 runs, $last kB after" \
    "1000 charts and 100 runs"
kill -0 "$program_pid" 2>/dev/null || { echo "the program died:"; cat "$work/stderr"; exit 1; }
if [[ $sanitized != sanitized ]] && ((last - first > 5 * 1024)); then
    echo "memory grew by $(((last - first) / 1024)) MB"
    exit 1
fi

# Waits until the window has the width the zoom gives it.
wait_width() { # pixels
    local width=""
    for _ in $(seq 600); do
        width=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
        [[ $width == "$1" ]] && return
        sleep 0.1
    done
    echo "the window is $width pixels wide, not $1 (the focus is on" \
        "“$(xdotool getwindowfocus getwindowname 2>/dev/null)”)"
    exit 1
}
# The keys come as a keyboard's do, to the window that has the focus: a key sent to a window
# directly is a synthetic event, which the X server hands over whatever window has the focus.
zoom_keys() { # keys...
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    xdotool key --delay 30 "$@"
}
zoom_trip() {
    zoom_keys ctrl+plus ctrl+plus ctrl+plus
    wait_width 1388
    zoom_keys ctrl+minus ctrl+minus ctrl+minus
    wait_width 694
    charts 2
}
# The first trips fill the font caches of every size the program's windows and menus take (a
# zoom is the whole program's); the measure begins once they are filled.
for _ in $(seq 3); do zoom_trip; done
settle
first=$(resident)
for _ in $(seq 15); do zoom_trip; done
settle
last=$(resident)
echo "resident memory: $first kB after the first trips to 200 % and back, $last kB after 15 more"
if [[ $sanitized != sanitized ]] && ((last - first > 3 * 1024)); then
    echo "memory grew by $(((last - first) / 1024)) MB over 15 trips to 200 % and back"
    exit 1
fi

/usr/bin/python3 "$here/wm_message.py" close "$window"
expect_clean_exit "after the memory check"
echo "the program ended cleanly"
