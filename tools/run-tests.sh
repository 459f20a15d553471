#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test; builds everything again
# with CMake's default generator, as a packager would; then builds the filter and the rhyme
# engine with yayun and the poem checker again under AddressSanitizer and
# UndefinedBehaviorSanitizer and reruns their tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LIRANDEL_BUILD_DIR:-$root/build}

"$root/tools/build.sh"
ctest --test-dir "$build" --output-on-failure

# A packager's plain build: CMake's default generator (Unix Makefiles), which, unlike Ninja,
# does not make a rule's output folder by itself. The tests are built and run above.
plain="$build-default-generator"
cmake -S "$root" -B "$plain" -G "Unix Makefiles" --log-level=WARNING -DBUILD_TESTING=OFF
cmake --build "$plain" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

sanitized="$build-sanitize"
cmake -S "$root" -B "$sanitized" -G Ninja --log-level=WARNING \
  -DCMAKE_BUILD_TYPE=Debug -DLIRANDEL_BUILD_GUI=OFF -DLIRANDEL_SANITIZE=ON -DLIRANDEL_WARNINGS_AS_ERRORS=ON
cmake --build "$sanitized" --target Kestrun kestrun_rules_test kestrun_blackbox_test \
  yayun rhymes_test yayun_blackbox_test verse_test
ctest --test-dir "$sanitized" -L 'filter|rhymes' --output-on-failure
