#!/usr/bin/env bash
# Cross-builds Kestrun.exe and yayun.exe for 64-bit Windows with Debian's mingw-w64, warnings
# as errors, into build-win64/ (or the folder given), and packs lirandel-VERSION-win64.zip
# there. tools/install-deps.sh installs the compiler.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${LIRANDEL_WIN64_BUILD_DIR:-$root/build-win64}}

cmake -S "$root" -B "$build" -G Ninja --log-level=WARNING \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DLIRANDEL_BUILD_GUI=OFF -DBUILD_TESTING=OFF -DLIRANDEL_WARNINGS_AS_ERRORS=ON
cmake --build "$build" --target Kestrun yayun rhymes_words
(cd "$build" && cpack -G ZIP | tail -n 1)
