#!/usr/bin/env bash
# The project's first command: installs what is missing, builds everything, then opens the rhyme
# book window, yunshu, which finds data/words.txt through the copy the build puts beside the
# programs. Without a display it answers on the console instead, with yayun.
# Usage: tools/run-yunshu.sh [--lexicon FILE] [WORD...] [Qt options]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LIRANDEL_BUILD_DIR:-$root/build}

"$root/tools/build.sh" >&2
if [ -z "${DISPLAY-}" ] && [ -z "${WAYLAND_DISPLAY-}" ]; then
  # A newcomer on a server or in a container still sees what the project does.
  [ $# -gt 0 ] || set -- --limit 24 光明
  echo "run-yunshu: there is no display to open the rhyme book on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "run-yunshu: answering on the console instead: $build/bin/yayun $*" >&2
  exec "$build/bin/yayun" "$@"
fi
exec "$build/bin/yunshu" "$@"
