# Shared by the end-to-end scripts (source it): a private X server and a clean environment for
# the program. Defines `work` (a scratch folder), `pids` (killed at exit) and `here`.
#   need TOOL...                  fails unless every tool is there
#   start_xserver FIRST LAST      Xvfb on a free display number in FIRST..LAST, its screen
#                                 TARVO_SCREEN (1920x1080 unless set)
#   find_window PATTERN           prints the id of a visible window with that title (60 s)
#   start_program PROGRAM ARG...  starts it with stderr in $work/stderr; sets program_pid and
#                                 window (its main window, once visible)
#   expect_clean_exit WHAT        waits up to 30 s for program_pid to end; fails unless it ended
#                                 with status 0 and wrote nothing on stderr
# A script that defines extra_cleanup has it run first at exit.

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
    if declare -F extra_cleanup >/dev/null; then extra_cleanup; fi
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

need() {
    local tool
    for tool; do
        command -v "$tool" >/dev/null ||
            { echo "missing $tool (scripts/deps.sh --test installs it)"; exit 1; }
    done
}

start_xserver() {
    # A number free when looked at may be taken a moment later, and a busy machine may take a
    # while to start the server: each number is tried until its server answers, or it died.
    # Without -noreset the server starts over whenever its last client leaves, and a client
    # that connects in that moment (the next window manager) is turned away.
    local display="" n xvfb
    for n in $(seq "$1" "$2"); do
        [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]] || continue
        Xvfb ":$n" -screen 0 "${TARVO_SCREEN:-1920x1080}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
        xvfb=$!
        for _ in $(seq 300); do
            if DISPLAY=":$n" xdotool getmouselocation >/dev/null 2>&1; then display=":$n"; break; fi
            kill -0 "$xvfb" 2>/dev/null || break
            sleep 0.1
        done
        [[ -n $display ]] && break
        kill "$xvfb" 2>/dev/null || true
    done
    [[ -n $display ]] || { echo "no X server came up on a display in $1..$2"; exit 1; }
    pids+=($xvfb)
    export DISPLAY=$display

    # The program's settings and runtime folder are its own, and a sanitizer build checks for
    # leaks at exit, leaving out only what system libraries keep.
    unset QT_QPA_PLATFORM
    export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
    export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
}

# Waits up to 60 s for a visible window whose title matches PATTERN and prints its id. Windows
# that come and go meanwhile (a menu closing) can make one search fail; it is simply repeated.
find_window() { # pattern
    local id
    for _ in $(seq 300); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.2
    done
    return 1
}

start_program() {
    "$@" >/dev/null 2>"$work/stderr" &
    program_pid=$!
    pids+=($program_pid)
    window=$(find_window '^Tarvo') ||
        { echo "the program's window did not come:"; cat "$work/stderr"; exit 1; }
}

expect_clean_exit() {
    local status=0
    for _ in $(seq 300); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$program_pid" 2>/dev/null; then
        echo "$1: the program is still running 30 s later"
        exit 1
    fi
    wait "$program_pid" || status=$?
    if ((status != 0)) || [[ -s $work/stderr ]]; then
        echo "$1: the program ended with status $status; its stderr:"
        cat "$work/stderr"
        exit 1
    fi
}
