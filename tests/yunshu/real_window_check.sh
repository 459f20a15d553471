#!/bin/sh
# Starts the built rhyme book window on a virtual X screen with an input given on its command
# line, at 100 % and at 200 %, keeps a screenshot of each, and checks that a window with the
# program's title came up, drawn in more than a few colours, twice as large at 200 %.
# Usage: real_window_check.sh YUNSHU LEXICON SCREENSHOT_FOLDER
set -eu

title="Yunshu rhyme book"

if [ "${1:-}" = --on-screen ]; then
    yunshu=$2 lexicon=$3 folder=$4
    status=0
    for scale in 1 2; do
        shot="$folder/yunshu-window-scale-$scale.png"
        QT_SCALE_FACTOR=$scale "$yunshu" --lexicon "$lexicon" 光 &
        window=$!
        # The bare screen is one colour; the window adds others once it has been drawn.
        found=no
        for _ in $(seq 40); do
            sleep 0.25
            # import waits for a mouse click when no window has the name: the timeout ends that.
            if timeout 5 import -window "$title" "$shot" 2>/dev/null && [ "$(identify -format %k "$shot")" -gt 16 ]; then
                found=yes
                break
            fi
        done
        sleep 0.5
        timeout 5 import -window "$title" "$shot" || true
        if [ "$found" = no ]; then
            echo "no window titled '$title' was drawn at scale $scale" >&2
            status=1
        fi
        width=$(identify -format %w "$shot" 2>/dev/null || echo 0)
        eval "width_$scale=$width"
        kill "$window" 2>/dev/null || true
        wait "$window" || true
    done
    if [ "$status" = 0 ] && [ "$width_2" -lt $((width_1 * 2 - 8)) ]; then
        echo "at 200 % the window is $width_2 pixels wide, at 100 % $width_1" >&2
        status=1
    fi
    exit "$status"
fi

yunshu=$1 lexicon=$2 folder=$3
for tool in xvfb-run import identify; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing" >&2; exit 77; }
done

# The window keeps its settings in the user's configuration: here in a folder of its own.
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME="$config" LANG=C.UTF-8 LANGUAGE=
xvfb-run -a -s '-screen 0 1920x1400x24' "$0" --on-screen "$yunshu" "$lexicon" "$folder"
echo "screenshots: $folder/yunshu-window-scale-1.png $folder/yunshu-window-scale-2.png"
