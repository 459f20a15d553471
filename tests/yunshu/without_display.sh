#!/bin/sh
# yunshu answers --help and --version on a machine without a display (no DISPLAY, no
# WAYLAND_DISPLAY, no QT_QPA_PLATFORM): status 0 and the answer, where the window's
# application would abort for want of a platform plugin.
# Usage: without_display.sh YUNSHU VERSION
set -u
yunshu=$1 version=$2
status=0

# check NAME EXPECTED ARGUMENT...: the output holds the text EXPECTED and the status is 0.
check() {
    name=$1 expected=$2
    shift 2
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= LC_ALL=C.UTF-8 "$yunshu" "$@" 2>&1)
    code=$?
    if [ $code -ne 0 ] || ! printf '%s\n' "$output" | grep -qF -- "$expected"; then
        echo "FAIL: $name: status $code, expected '$expected' in:"
        printf '%s\n' "$output"
        status=1
    else
        echo "ok: $name"
    fi
}

check "--help"             "--lexicon <FILE>" --help
check "-h"                 "--lexicon <FILE>" -h
check "--help with a word" "--lexicon <FILE>" 光明 --help
check "--version"          "yunshu $version" --version
check "-v"                 "yunshu $version" -v
exit $status
