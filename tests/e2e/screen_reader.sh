#!/usr/bin/env bash
# Starts the built program in a real X server (Xvfb) with a D-Bus session and the accessibility
# bus, and drives it as a screen-reader user does (screen_reader.py); then closes the window as a
# window manager does and checks that the program ends cleanly, with nothing on stderr.
# Usage: screen_reader.sh PROGRAM
set -euo pipefail

program=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool compare dbus-run-session /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/deps.sh --test installs it)"; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' || { echo "missing python3-pyatspi"; exit 1; }

display=""
for n in $(seq 141 189); do
    if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=":$n"; break; fi
done
[[ -n $display ]] || { echo "no free X display number"; exit 1; }

work=$(mktemp -d)
xvfb=""
cleanup() {
    # The accessibility bus outlives its launcher; its address names our runtime folder.
    pkill -f "$work/runtime/at-spi" 2>/dev/null || true
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.05; done

unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
mkdir -m 700 "$XDG_RUNTIME_DIR"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export TARVO_PROGRAM=$program TARVO_WORK=$work TARVO_HERE=$here
# The D-Bus daemon's complaint about its file limit is no concern of ours.
dbus-run-session -- /usr/bin/python3 "$here/screen_reader.py" 2> >(grep -v 'fd limit' >&2)
