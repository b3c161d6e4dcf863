#!/usr/bin/env bash
# Builds the project file fuzzer (clang, libFuzzer, ASan, UBSan) and runs it on
# the example projects and the fuzzer's own seeds (a few systems of both file
# kinds, so it reaches the multi-system paths), with the section and key names
# as its dictionary. Usage: scripts/fuzz.sh [seconds] [jobs]   (default 300, 1)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"
jobs="${2:-1}"
./scripts/install-deps.sh clang libclang-rt-14-dev
cmake --preset fuzz
cmake --build --preset fuzz --target pennarow_project_file_fuzz
corpus=build/fuzz/corpus
mkdir -p "$corpus"
cp examples/* fuzz/seeds/* "$corpus"/
parallel=()
# Several jobs run as processes of their own, each logging to fuzz-N.log.
[ "$jobs" -gt 1 ] && parallel=(-jobs="$jobs" -workers="$jobs")
exec ./build/fuzz/bin/pennarow_project_file_fuzz "$corpus" -dict=fuzz/project_file.dict \
  -max_total_time="$seconds" "${parallel[@]}" \
  -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
