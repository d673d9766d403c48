#!/usr/bin/env bash
# The monkey (monkey.py) on the real program under Xvfb; then a systematic run must still count
# exactly (its figures saved through the context menu), and the program must end cleanly when
# the window manager asks it to close: status 0, nothing on stderr (so, on the sanitizer build,
# no report and no leak).
# Usage: monkey.sh PROGRAM [EVENTS]
set -euo pipefail

program=$1
events=${2:-2400}
source "$(dirname "$0")/xserver.sh"
need Xvfb xdotool /usr/bin/python3
start_xserver 240 289
export HOME=$work
start_program "$program"

start=$(date +%s)
/usr/bin/python3 "$here/monkey.py" "$window" "$work" "$events"
echo "monkey: $(($(date +%s) - start)) s"
kill -0 "$program_pid" 2>/dev/null || { echo "the program died under the monkey:"; cat "$work/stderr"; exit 1; }

# Any dialog the monkey left open is closed, as its close button would.
for other in $(xdotool search --onlyvisible --class tarvo-wuerfel); do
    [[ $other == "$window" ]] || /usr/bin/python3 "$here/wm_message.py" close "$other" || true
done
sleep 0.5
# Back to full speed, every run halted, then "10-90-System" and its figures through the menu, as
# the file dialog offers them first for a name ending in .csv: for a spreadsheet. Nothing here
# waits a fixed time for the program: the figures are saved until they show the finished walk
# (a busy machine may still be walking at the first save), at most ten times.
menu() { xdotool mousemove --window "$window" 200 200 click 3; sleep 0.3; xdotool key "$@"; }
menu t f
xdotool mousemove --window "$window" 576 404 click 1   # halt
sleep 0.5
xdotool mousemove --window "$window" 640 196 click 1   # 10-90-System
cat >"$work/check.py" <<'PY'
import sys
# The series' table: the rows that start with a value and its count (semicolons, German).
rows = {}
for line in open(sys.argv[1], encoding="utf-8-sig").read().splitlines():
    fields = line.split(";")
    if len(fields) > 2 and fields[0].isdigit() and fields[1].isdigit():
        rows[int(fields[0])] = int(fields[1])
counted = {v: c for v, c in rows.items() if c}
nine = {v: 1001 for v in range(10, 91)}
# With all three dice 27 numbers come from the same pair of dice twice per walk, the rest three
# times (the same classes the unit tests write down).
same = {10, 11, 15, 19, 22, 26, 27, 33, 34, 38, 43, 44, 48, 50, 51, 55, 59, 62, 66, 67, 72, 76,
        77, 83, 84, 88, 90}
all_dice = {v: (2002 if v in same else 3003) for v in range(10, 91)}
if counted not in (nine, all_dice):
    sys.exit("10-90-System counted %s" % counted)
print("after the monkey, 10-90-System counted its exact table")
PY
csv=$work/figures.csv
start=$(date +%s)
checked=""
for attempt in $(seq 10); do
    rm -f "$csv"
    menu h
    if ! dialog=$(find_window 'Häufigkeiten speichern'); then
        echo "save $attempt: the dialog “Häufigkeiten speichern” did not open"
        continue
    fi
    xdotool key --window "$dialog" ctrl+a
    xdotool type --delay 10 "$csv"
    xdotool key Return
    for _ in $(seq 300); do [[ -s $csv ]] && break; sleep 0.1; done
    if [[ ! -s $csv ]]; then
        echo "save $attempt: no figures came to $csv within 30 s"
        continue
    fi
    if checked=$(/usr/bin/python3 "$work/check.py" "$csv" 2>&1); then
        echo "$checked (save $attempt, $(($(date +%s) - start)) s after the click)"
        break
    fi
    checked="save $attempt: $checked"
    sleep 2
done
[[ $checked == after* ]] || { echo "after the monkey, the figures never showed the finished walk:"
    echo "$checked"; exit 1; }

/usr/bin/python3 "$here/wm_message.py" close "$window"
expect_clean_exit "asked to close after the monkey"
echo "monkey: the program ended cleanly"
