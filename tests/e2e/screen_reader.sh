#!/usr/bin/env bash
# Starts the built program in a real X server (Xvfb) with a D-Bus session and the accessibility
# bus, and drives it as a screen-reader user does (screen_reader.py); then closes the window as a
# window manager does and checks that the program ends cleanly, with nothing on stderr.
# Usage: screen_reader.sh PROGRAM
set -euo pipefail

program=$1
source "$(dirname "$0")/xserver.sh"
need Xvfb xdotool compare dbus-run-session /usr/libexec/at-spi-bus-launcher /usr/bin/python3
/usr/bin/python3 -c 'import pyatspi' || { echo "missing python3-pyatspi"; exit 1; }
# The accessibility bus outlives its launcher; its address names our runtime folder.
extra_cleanup() { pkill -f "$work/runtime/at-spi" 2>/dev/null || true; }
start_xserver 141 189
export TARVO_PROGRAM=$program TARVO_WORK=$work TARVO_HERE=$here
# The D-Bus daemon's complaint about its file limit is no concern of ours.
dbus-run-session -- /usr/bin/python3 "$here/screen_reader.py" 2> >(grep -v 'fd limit' >&2)
