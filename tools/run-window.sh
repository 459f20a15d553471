#!/usr/bin/env bash
# Opens the window on the shipped rhyme table: builds everything, then starts Lirandel in
# build/work, a working folder that holds a copy of data/data.txt (made once, then kept).
# Usage: tools/run-window.sh [Qt options]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LIRANDEL_BUILD_DIR:-$root/build}

"$root/tools/build.sh" >&2
. "$root/tools/require-display.sh"
require_display run-window "the console search works without one: tools/run-search.sh ang"
work="$build/work"
mkdir -p "$work"
# A table edited in build/work stays; remove it to get a fresh copy of the shipped one.
if [ ! -e "$work/data.txt" ]; then
  cp "$root/data/data.txt" "$work/data.txt"
  echo "run-window: copied the shipped table to $work/data.txt (delete it for a fresh copy)" >&2
fi
cd "$work"
exec "$build/bin/Lirandel" "$@"
