#!/usr/bin/env bash
# Builds the project file fuzzer (clang, libFuzzer, ASan, UBSan) and runs it
# on the example projects. Usage: scripts/fuzz.sh [seconds]   (default 300)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"
./scripts/install-deps.sh clang libclang-rt-14-dev
cmake --preset fuzz
cmake --build --preset fuzz --target pennarow_project_file_fuzz
corpus=build/fuzz/corpus
mkdir -p "$corpus"
cp examples/* "$corpus"/
exec ./build/fuzz/bin/pennarow_project_file_fuzz "$corpus" -max_total_time="$seconds" \
  -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
