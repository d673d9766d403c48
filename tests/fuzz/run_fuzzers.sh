#!/usr/bin/env bash
# Builds the fuzzers with clang's libFuzzer (and AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs each for a short while from the corpus kept beside it:
#   offset       the offset box's reader against a reference written in the harness;
#   commandline  the command-line parser: no crash, and every refusal has a message.
# Usage: run_fuzzers.sh SOURCE_DIR BUILD_DIR [SECONDS_EACH]
set -euo pipefail
source_dir=$1
build_dir=$2
seconds=${3:-20}
command -v clang++ >/dev/null || { echo "missing clang (scripts/deps.sh --test installs it)"; exit 1; }
mkdir -p "$build_dir"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
       -I"$source_dir")
clang++ "${flags[@]}" "$source_dir/tests/fuzz/offset_fuzz.cpp" "$source_dir/rules/rules.cpp" \
    -o "$build_dir/offset_fuzz"
# shellcheck disable=SC2046 # pkg-config's flags are words
clang++ "${flags[@]}" -fPIC $(pkg-config --cflags Qt6Core) \
    "$source_dir/tests/fuzz/commandline_fuzz.cpp" "$source_dir/app/commandline.cpp" \
    "$source_dir/app/arguments.cpp" "$source_dir/dice/faces.cpp" \
    $(pkg-config --libs Qt6Core) -o "$build_dir/commandline_fuzz"

# New inputs a run finds go to a scratch folder, so the kept corpora only change on purpose.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for fuzzer in offset commandline; do
    mkdir -p "$scratch/$fuzzer"
    status=0
    "$build_dir/${fuzzer}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build_dir/$fuzzer-" "$scratch/$fuzzer" \
        "$source_dir/tests/fuzz/${fuzzer}_corpus" >"$scratch/$fuzzer.log" 2>&1 || status=$?
    if ((status != 0)); then
        echo "$fuzzer: the fuzzer found a failing input:"
        grep -E 'ERROR|SUMMARY|Test unit written|Base64' "$scratch/$fuzzer.log" ||
            tail -20 "$scratch/$fuzzer.log"
        exit 1
    fi
    echo "$fuzzer: $(grep -E '^Done' "$scratch/$fuzzer.log")"
done
