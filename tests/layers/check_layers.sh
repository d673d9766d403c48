#!/usr/bin/env bash
# Checks the layers as ARCHITECTURE.md's table declares them: every source file includes only
# from its own folder and the folders its row's "Uses" column names (and what those use in turn),
# and every folder uses only folders above it in the table.
# Usage: check_layers.sh SOURCE_DIR
set -euo pipefail
cd "$1"

layers=(dice rules canvas plot charts runs report document views window app)
declare -A rank uses
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

status=0
# The table's rows: | `folder/` | target | Uses | Owns |
while IFS='|' read -r _ folder _ used _; do
    folder=$(sed -n 's/.*`\([a-z]*\)\/`.*/\1/p' <<<"$folder")
    [[ -n $folder && -n ${rank[$folder]+set} ]] || continue
    if [[ $used == *"everything above"* ]]; then
        uses[$folder]="${layers[*]:0:${rank[$folder]}}"
    else
        uses[$folder]=$( (grep -o '`[a-z]*`' <<<"$used" || true) | tr -d '`' | tr '\n' ' ')
    fi
    for target in ${uses[$folder]}; do
        if [[ -z ${rank[$target]+set} ]] || ((rank[$target] >= rank[$folder])); then
            echo "ARCHITECTURE.md: $folder/ uses $target, which is no layer above it"
            status=1
        fi
    done
done < <(grep '^| `' ARCHITECTURE.md)

# What a folder may include: itself and what it uses, and what those use.
allowed() {
    local folder=$1 target
    echo "$folder"
    for target in ${uses[$folder]:-}; do allowed "$target"; done
}

for folder in "${layers[@]}"; do
    if [[ -z ${uses[$folder]+set} ]]; then
        echo "ARCHITECTURE.md's table has no row for $folder/"
        status=1
        continue
    fi
    mayInclude=" $(allowed "$folder" | sort -u | tr '\n' ' ') "
    for file in "$folder"/*.h "$folder"/*.cpp; do
        [[ -e $file ]] || continue
        while IFS= read -r included; do
            target=${included%%/*}
            [[ -n ${rank[$target]+set} ]] || continue
            if [[ $mayInclude != *" $target "* ]]; then
                echo "$file includes $included, but $folder/ does not use $target/"
                status=1
            fi
        done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
    done
done
# Plain C++ layers stay free of Qt.
if grep -l '#include <Q' dice/* rules/* 2>/dev/null; then
    echo "the plain C++ layers above include Qt"
    status=1
fi
((status == 0)) && echo "every include runs downwards as ARCHITECTURE.md's table says"
exit $status
