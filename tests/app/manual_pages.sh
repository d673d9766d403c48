#!/usr/bin/env bash
# The English and the German manual page render without warnings, and each names every option
# the program's --help lists.
# Usage: manual_pages.sh PROGRAM PACKAGING_FOLDER
set -euo pipefail
program=$1
folder=$2
command -v man >/dev/null || { echo "missing man (scripts/deps.sh --test installs man-db)"; exit 1; }
options=$("$program" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
status=0
for page in "$folder/tarvo-wuerfel.1" "$folder/tarvo-wuerfel.de.1"; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    if [[ -n $warnings ]]; then
        echo "$page renders with warnings: $warnings"
        status=1
    fi
    text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$page" 2>/dev/null | sed 's/‐//g')
    for option in $options; do
        grep -qF -- "$option" <<<"$text" || { echo "$page does not name $option"; status=1; }
    done
done
grep -q 'BESCHREIBUNG' "$folder/tarvo-wuerfel.de.1" || { echo "the German page is not German"; status=1; }
exit $status
