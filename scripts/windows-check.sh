#!/usr/bin/env bash
# Builds the engine and the project-file code (reader, writer, safe save: the
# parts without Qt) for 64-bit Windows with MinGW-w64 and runs their tests
# under Wine. Usage: scripts/windows-check.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build_dir=${1:-build/windows}

./scripts/install-deps.sh g++-mingw-w64-x86-64-posix googletest wine64

wine=$(command -v wine64 || true)
[ -z "$wine" ] && [ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
if [ -z "$wine" ]; then
  echo "error: wine64 was not found" >&2
  exit 1
fi

launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

# -O2 as in the presets: GCC 12 at -O3 reports false -Wrestrict overlaps
# inside std::string, and warnings are errors here.
cmake -S "$source_dir" -B "$build_dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DPENNAROW_WITH_QT=OFF \
  -DPENNAROW_WARNINGS_AS_ERRORS=ON \
  -DPENNAROW_GTEST_SOURCE_DIR=/usr/src/googletest \
  "${launcher[@]}"
cmake --build "$build_dir"

# Wine keeps its own Windows folder; a private one leaves the user's alone and
# starts the same every time.
export WINEPREFIX=${WINEPREFIX:-$PWD/$build_dir/wine}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"

passed=0
failed=0
for test in "$build_dir"/bin/*_test.exe; do
  name=$(basename "$test" .exe)
  if "$wine" "$test" --gtest_brief=1 >"$build_dir/$name.log" 2>&1; then
    passed=$((passed + 1))
    echo "passed: $name"
  else
    failed=$((failed + 1))
    echo "FAILED: $name"
    cat "$build_dir/$name.log"
  fi
done
wineserver=$(command -v wineserver || echo "$(dirname "$wine")/wineserver")
"$wineserver" -k 2>/dev/null || true
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
