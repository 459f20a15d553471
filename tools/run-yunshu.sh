#!/usr/bin/env bash
# Opens the rhyme book window on the shipped lexicon: builds everything, then starts yunshu,
# which finds data/words.txt through the copy the build puts beside the programs.
# Usage: tools/run-yunshu.sh [--lexicon FILE] [WORD...] [Qt options]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LIRANDEL_BUILD_DIR:-$root/build}

"$root/tools/build.sh" >&2
. "$root/tools/require-display.sh"
require_display run-yunshu "the console rhyme dictionary works without one: $build/bin/yayun 光明"
exec "$build/bin/yunshu" "$@"
