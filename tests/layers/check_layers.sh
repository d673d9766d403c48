#!/usr/bin/env bash
# Checks that every source file includes only from its own folder and the layers below it.
# Usage: check_layers.sh SOURCE_DIR
set -euo pipefail
cd "$1"

layers=(dice rules canvas plot charts runs report views window app)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

status=0
for folder in "${layers[@]}"; do
    for file in "$folder"/*.h "$folder"/*.cpp; do
        [[ -e $file ]] || continue
        while IFS= read -r included; do
            target=${included%%/*}
            [[ -n ${rank[$target]+set} ]] || continue
            if ((rank[$target] > rank[$folder])); then
                echo "$file includes $included: $target is a layer above $folder"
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
((status == 0)) && echo "every include runs downwards through ${layers[*]}"
exit $status
