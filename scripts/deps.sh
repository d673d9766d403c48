#!/usr/bin/env bash
# Installs the Debian packages the program needs to build and run (and, with --test, to test).
# Only missing packages are installed; run as root on Debian 12.
set -euo pipefail

# Qt Charts' CMake package asks for Qt OpenGL's, which its Debian package does not pull in.
packages=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-svg-dev libqt6svg6 qt6-charts-dev libqt6charts6
    libqt6opengl6-dev libboost-dev libxcb1-dev fonts-liberation2 fonts-dejavu-core
    qt6-translations-l10n libxlsxwriter-dev libminizip-dev)
if [[ "${1:-}" == "--test" ]]; then
    packages+=(xvfb xauth xdotool x11-utils openbox icewm imagemagick python3 dbus at-spi2-core
        python3-pyatspi python3-openpyxl poppler-utils
        dpkg-dev file lintian desktop-file-utils appstream man-db valgrind
        clang libclang-rt-14-dev)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    if [[ $(id -u) -ne 0 ]]; then
        echo "Packages are missing and this is not root: run as root, or install them yourself." >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    # Another install may hold the package manager's locks (an update running at boot, a second
    # terminal): wait for it instead of failing. dpkg's lock is waited for by apt itself; the
    # package lists' lock is not, so the update is tried again until it comes free.
    wait_for_locks=(-o DPkg::Lock::Timeout=900)
    for attempt in $(seq 90); do
        apt-get "${wait_for_locks[@]}" update -qq && break
        ((attempt < 90)) || exit 1
        echo "The package manager is busy; trying again in 10 s."
        sleep 10
    done
    apt-get "${wait_for_locks[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi
