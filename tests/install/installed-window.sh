#!/bin/sh
# The installed launcher opens the installed window on a virtual X screen: the window in
# lib/lirandel/ starts from the launcher in bin/ with the libraries and pictures it needs,
# in a fresh working folder that gets the shipped table.
# Usage: installed-window.sh PREFIX_DIR WORK_DIR
set -eu

if [ "${1:-}" = --on-screen ]; then
    launcher=$2 shot=$3
    "$launcher" &
    window=$!
    status=1
    for _ in $(seq 40); do
        sleep 0.25
        # import waits for a click when no window has the name: the timeout ends that.
        if timeout 5 import -window "Lirandel V1.0" "$shot" 2>/dev/null; then status=0; break; fi
        kill -0 "$window" 2>/dev/null || break
    done
    [ "$status" -eq 0 ] || echo "FAIL: no window titled 'Lirandel V1.0' appeared" >&2
    kill "$window" 2>/dev/null || true
    wait "$window" 2>/dev/null || true
    exit "$status"
fi

prefix=$1 work=$2
self=$(cd "$(dirname "$0")" && pwd)/${0##*/}
for tool in xvfb-run import timeout; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is missing (tools/install-deps.sh installs xvfb and imagemagick)"; exit 77; }
done
rm -rf -- "$work"
mkdir -p -- "$work/home" "$work/elsewhere"
cd "$work/elsewhere"
env -u XDG_DATA_HOME HOME="$work/home" \
    xvfb-run -a -s '-screen 0 800x600x24' sh "$self" --on-screen "$prefix/bin/lirandel" "$work/window.png"
cmp "$prefix/share/lirandel/data.txt" "$work/home/.local/share/lirandel/data.txt" ||
    { echo "FAIL: the working folder did not get the shipped table"; exit 1; }
echo "screenshot: $work/window.png"
