#!/usr/bin/env bash
# Installs what is missing, builds the program and opens its window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target tarvo-wuerfel

binary=build/default/app/tarvo-wuerfel
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    cat <<MSG
The program is built ($binary), but there is no display to open its window on.
Without a display, press its buttons in batch mode and look at the picture it saves:

  mkdir -p out   # out/ is ignored by git
  $binary --headless --press "2 Würfel" --image out/chart.png --counts out/chart.csv
MSG
    exit 0
fi
exec "$binary" "$@"
