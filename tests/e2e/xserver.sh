# Shared by the end-to-end scripts (source it): a private X server and a clean environment for
# the program. Defines `work` (a scratch folder), `pids` (killed at exit) and `here`.
#   need TOOL...                  fails unless every tool is there
#   start_xserver FIRST LAST      Xvfb on a free display number in FIRST..LAST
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
    local display="" n
    for n in $(seq "$1" "$2"); do
        if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=":$n"; break; fi
    done
    [[ -n $display ]] || { echo "no free X display number"; exit 1; }
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    export DISPLAY=$display
    for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.05; done

    # The program's settings and runtime folder are its own, and a sanitizer build checks for
    # leaks at exit, leaving out only what system libraries keep.
    unset QT_QPA_PLATFORM
    export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
    export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
}

start_program() {
    "$@" >/dev/null 2>"$work/stderr" &
    program_pid=$!
    pids+=($program_pid)
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tarvo' | head -n 1)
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
