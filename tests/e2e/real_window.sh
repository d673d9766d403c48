#!/usr/bin/env bash
# Starts the built program in a real X server (Xvfb) under openbox, clicks "2 Würfel" with real
# X input, takes a screenshot of the window and checks the bars in it; then closes the window as
# a window manager does and checks that the program ends cleanly, with nothing on stderr. A
# program built with the sanitizers checks for leaks at that exit, so any report fails the test.
# Under openbox and then icewm it checks the frame: the window asks for a fixed frame with a
# close button alone, and no manager lets it be resized or maximised; under icewm, which reads
# every function of those hints, closing and moving are all it offers, and the title bar's close
# button ends the program.
# Usage: real_window.sh PROGRAM [SCREENSHOT.png]
# The title bars are saved beside the screenshot, as SCREENSHOT-openbox.png and -icewm.png.
set -euo pipefail

program=$1
shot=${2:-$(mktemp --suffix=.png)}
source "$(dirname "$0")/xserver.sh"
need Xvfb xdotool xprop xwininfo import convert openbox icewm /usr/bin/python3
start_xserver 90 140

manager_pid=""
start_manager() { # command...
    if [[ -n $manager_pid ]]; then
        kill "$manager_pid"
        wait "$manager_pid" 2>/dev/null || true
    fi
    xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null || true
    "$@" >"$work/manager.log" 2>&1 &
    manager_pid=$!
    pids+=($manager_pid)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' && return
        sleep 0.1
    done
    echo "$1 did not start:"
    cat "$work/manager.log"
    exit 1
}

# The frame a manager gives the window: what the program asks for, what the manager allows, and
# that neither a maximise request nor a double click on the title bar changes the window's size.
# Sets frame_right and frame_top, the frame's outer right edge and top on the screen.
check_frame() { # manager window
    local manager=$1 window=$2 extents hints allowed action state
    for _ in $(seq 100); do
        extents=$(xprop -id "$window" _NET_FRAME_EXTENTS)
        [[ $extents == *=* ]] && break
        sleep 0.1
    done
    [[ $extents == *=* ]] || { echo "$manager: the window got no frame"; exit 1; }
    local left right top
    IFS=', ' read -r left right top _ <<<"${extents#*= }"
    hints=$(xprop -id "$window" _MOTIF_WM_HINTS)
    # Functions and decorations are given; move and close; border, title and window menu.
    [[ $hints == *"= 0x3, 0x24, 0x1a, 0x0, 0x0" ]] || { echo "$manager: hints are $hints"; exit 1; }
    allowed=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
    for action in CLOSE MOVE; do
        [[ $allowed == *"_NET_WM_ACTION_$action"* ]] ||
            { echo "$manager does not allow $action: $allowed"; exit 1; }
    done
    local refused=(RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT)
    # Openbox keeps minimise on every normal window, whatever the window asks for.
    [[ $manager == openbox ]] || refused+=(MINIMIZE)
    for action in "${refused[@]}"; do
        [[ $allowed != *"_NET_WM_ACTION_$action"* ]] ||
            { echo "$manager allows $action: $allowed"; exit 1; }
    done

    # The client's place on the screen (xdotool counts a reparented window's offset twice).
    local x y
    x=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
    frame_top=$((y - top))
    frame_right=$((x + 694 + right))
    import -window root -crop "$((694 + left + right))x$((top + 8))+$((x - left))+$frame_top" \
        "${shot%.png}-$manager.png"
    /usr/bin/python3 "$here/wm_message.py" maximise "$window"
    xdotool mousemove "$((x + 347))" "$((frame_top + top / 2))" click --repeat 2 --delay 60 1
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$window")"
    state=$(xprop -id "$window" _NET_WM_STATE)
    if [[ $WIDTH != 694 || $HEIGHT != 442 || $state == *MAXIMIZED* ]]; then
        echo "$manager: maximised to ${WIDTH}x$HEIGHT ($state)"
        exit 1
    fi
}

start_manager openbox
start_program "$program"
title=$(xdotool getwindowname "$window")
[[ $title == "Tarvo'sche Würfel" ]] || { echo "title is '$title'"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
[[ $WIDTH == 694 && $HEIGHT == 442 ]] || { echo "client area is ${WIDTH}x$HEIGHT"; exit 1; }

# "2 Würfel" sits at 8160, 120 twips (544, 8 pixels), 65 x 25 pixels.
xdotool mousemove --window "$window" 576 20 click 1

# Canvas point to pixel: 0.629 and 0.5415 twips per unit across and down, 15 twips per pixel.
pixel() { convert "$shot" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:; }
col() { awk -v u="$1" 'BEGIN { printf "%d", u * 0.629 / 15 }'; }
row() { awk -v u="$1" 'BEGIN { printf "%d", u * 0.5415 / 15 }'; }

ok=""
for _ in $(seq 50); do
    import -window "$window" "$shot"
    if [[ $(pixel "$(col 5100)" "$(row 9100)") == "255,255,0" ]]; then ok=1; break; fi
    sleep 0.1
done
[[ -n $ok ]] || { echo "no bar of sum 10 in panel 1 after the click ($shot)"; exit 1; }

check() { # x y expected-rgb what
    local got
    got=$(pixel "$(col "$1")" "$(row "$2")")
    [[ $got == "$3" ]] || { echo "$4: pixel at ($1, $2) units is $got, not $3"; exit 1; }
}
check 5100 9100 "255,255,0" "panel 1, sum 10 (6 pairs)"
check 5100 8900 "192,192,192" "above panel 1, sum 10"
check 5100 2500 "255,255,0" "panel 4, sum 10 (9 pairs)"
check 5100 2300 "192,192,192" "above panel 4, sum 10"
check 4600 7300 "255,255,0" "panel 2, sum 9 (5 pairs)"
check 5600 5300 "255,255,0" "panel 3, sum 11 (5 pairs)"
check 400 2200 "0,120,0" "vertical axis"
check_frame openbox "$window"

# "0 - 99" (8160, 3720 twips: 544, 248 pixels) starts a run of 90001 iterations. The window
# manager's close request comes while it goes on: the program must end at once, with status 0
# and silently.
xdotool mousemove --window "$window" 568 260 click 1
/usr/bin/python3 "$here/wm_message.py" close "$window"
expect_clean_exit "asked to close during a run"

# A batch whose window is closed before it is done says so, with status 3, and writes nothing.
presses=()
for _ in $(seq 40); do presses+=(--press "0 - 99"); done
"$program" "${presses[@]}" --counts "$work/interrupted.csv" >/dev/null 2>"$work/batch-stderr" &
batch_pid=$!
pids+=($batch_pid)
batch_window=$(find_window '^Tarvo')
/usr/bin/python3 "$here/wm_message.py" close "$batch_window"
status=0
wait "$batch_pid" || status=$?
if ((status != 3)) || ! grep -q 'Fenster wurde geschlossen' "$work/batch-stderr" ||
    [[ -e $work/interrupted.csv ]]; then
    echo "a batch closed early ended with status $status; its stderr:"
    cat "$work/batch-stderr"
    exit 1
fi

# Under icewm the title bar's close button, a little left of the frame's right edge, ends the
# program as the close request does.
start_manager icewm
start_program "$program"
check_frame icewm "$window"
xdotool mousemove "$((frame_right - 12))" "$((frame_top + 10))" click 1
expect_clean_exit "after a click on icewm's close button"

echo "real window: title, 694x442 client area and the chart after a click are right ($shot);"
echo "closed by the window manager's request, the program ended with status 0 and said nothing;"
echo "a batch closed before it was done ended with status 3 and wrote nothing;"
echo "openbox and icewm allow neither resizing nor maximising, icewm offers close and move alone,"
echo "and its close button ends the program"
