#!/usr/bin/env bash
# Builds the offset reader's fuzzer with clang's libFuzzer (and AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it for a short while from the corpus kept here.
# Usage: run_offset_fuzz.sh SOURCE_DIR BUILD_DIR [SECONDS]
set -euo pipefail
source_dir=$1
build_dir=$2
seconds=${3:-20}
command -v clang++ >/dev/null || { echo "missing clang (scripts/deps.sh --test installs it)"; exit 1; }
mkdir -p "$build_dir"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$source_dir" "$source_dir/tests/fuzz/offset_fuzz.cpp" "$source_dir/rules/rules.cpp" \
    -o "$build_dir/offset_fuzz"
# New inputs the run finds go to a scratch folder, so the kept corpus only changes on purpose.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
"$build_dir/offset_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build_dir/" "$scratch" "$source_dir/tests/fuzz/offset_corpus" \
    >"$scratch/log" 2>&1 || status=$?
if ((status != 0)); then
    echo "the fuzzer found an input where the reader and the reference differ, or a crash:"
    grep -E 'ERROR|SUMMARY|Test unit written|Base64' "$scratch/log" || tail -20 "$scratch/log"
    exit 1
fi
grep -E '^Done|number_of_executed_units' "$scratch/log"
