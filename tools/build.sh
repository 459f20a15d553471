#!/usr/bin/env bash
# Installs what is missing, configures build/ and builds the given targets (all by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LIRANDEL_BUILD_DIR:-$root/build}

"$root/tools/install-deps.sh"
# The tests check the programs as the package ships them: with Debian's hardening flags.
. "$root/tools/debian-build-flags.sh"
cmake -S "$root" -B "$build" -G Ninja --log-level=WARNING \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLIRANDEL_WARNINGS_AS_ERRORS=ON "${debian_build_flags[@]}"
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build" "${targets[@]}"
