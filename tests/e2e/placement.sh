#!/usr/bin/env bash
# Opens "Duell" and "Eigene Würfe" in the real program under openbox on a laptop's screen
# (1366 x 768) and a projector's (1920 x 1080), at 100 % and 150 %, and reads where the window
# manager put their frames: each whole on the screen, its title bar too, and beside the main
# window where there is room; where it must cover the main window it leaves the main window's
# controls in view. Screenshots are kept as SCREENSHOT-SCREEN-ZOOM-WINDOW.png when given.
# Usage: placement.sh PROGRAM [SCREENSHOT-STEM]
set -euo pipefail

program=$1
stem=${2:-}
# The leftmost of the main window's buttons, "2 Würfel" and those under it: 8160 twips.
buttons_left=544

# The frame of a client window, as the window manager made it: left top width height.
frame_of() { # window
    local extents l r t b x y w h
    for _ in $(seq 100); do
        extents=$(xprop -id "$1" _NET_FRAME_EXTENTS)
        [[ $extents == *=* ]] && break
        sleep 0.1
    done
    [[ $extents == *=* ]] || { echo "no frame came around window $1"; exit 1; }
    IFS=', ' read -r l r t b <<<"${extents#*= }"
    x=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left Y: *//p')
    w=$(xwininfo -id "$1" | sed -n 's/.*Width: *//p')
    h=$(xwininfo -id "$1" | sed -n 's/.*Height: *//p')
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b)) $x"
}

check() { # screen zoom key title
    local screen=$1 zoom=$2 key=$3 title=$4
    (
        export TARVO_SCREEN=$screen
        source "$(dirname "$0")/xserver.sh"
        need Xvfb xdotool xprop xwininfo openbox import
        start_xserver 171 190
        mkdir -p "$XDG_CONFIG_HOME/tarvo-wuerfel"
        printf '[General]\nzoom=%s\n' "$zoom" >"$XDG_CONFIG_HOME/tarvo-wuerfel/tarvo-wuerfel.conf"
        openbox >/dev/null 2>&1 &
        pids+=($!)
        for _ in $(seq 100); do
            xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' && break
            sleep 0.1
        done
        start_program "$program"
        sleep 0.5
        xdotool mousemove --window "$window" 100 100 click 1
        sleep 0.3
        xdotool mousemove --window "$window" 100 100 click 3
        sleep 0.5
        xdotool key "$key"
        side=$(find_window "$title") || { echo "$screen $zoom %: no window “$title”"; exit 1; }
        # The window manager frames it, then the program puts it in its place: what a user sees
        # once it has settled, within 10 s.
        local width=${screen%x*} height=${screen#*x} name="$screen at $zoom %, “$title”"
        for _ in $(seq 50); do
            sleep 0.2
            read -r sx sy sw sh _ <<<"$(frame_of "$side")"
            ((sx >= 0 && sy >= 0 && sx + sw <= width && sy + sh <= height)) && break
        done
        sleep 0.3
        read -r mx my mw mh mclient <<<"$(frame_of "$window")"
        read -r sx sy sw sh _ <<<"$(frame_of "$side")"
        if [[ -n $stem ]]; then
            import -window root "$stem-$screen-$zoom-${key}.png"
        fi
        echo "  $name: main $mx,$my ${mw}x$mh, window $sx,$sy ${sw}x$sh"
        ((sx >= 0 && sy >= 0 && sx + sw <= width && sy + sh <= height)) ||
            { echo "$name: the frame is not on the screen"; exit 1; }
        if ((sx < mx + mw && sx + sw > mx && sy < my + mh && sy + sh > my)); then
            # Over the main window: its buttons stay in view.
            local buttons=$((mclient + buttons_left * zoom / 100))
            ((sx + sw <= buttons || sx >= mx + mw)) ||
                { echo "$name: it covers the main window's buttons (from x = $buttons)"; exit 1; }
            # ... and only where there was no room beside it for the window at its least.
            local least=900
            [[ $key == d ]] && least=600
            least=$((least * zoom / 100))
            ((mx < least && width - mx - mw < least)) ||
                { echo "$name: it covers the main window though there is room beside it"; exit 1; }
        fi
        kill "$program_pid"
    )
}

echo "side windows on the screen:"
for screen in 1366x768 1920x1080; do
    for zoom in 100 150; do
        check "$screen" "$zoom" d '^Duell'
        check "$screen" "$zoom" f '^Eigene Würfe'
    done
done
