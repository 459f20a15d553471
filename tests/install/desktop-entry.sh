#!/bin/sh
# Each installed menu entry is valid and points at what was installed beside it: its Exec at
# a program in bin/, its Icon at the icons in the hicolor theme. Lirandel's entry starts the
# wrapper that makes the working folder; the rhyme book's bears its Chinese and Latin names.
# Usage: desktop-entry.sh PREFIX_DIR
set -eu
prefix=$1
status=0
fail() { echo "FAIL: $1"; status=1; }

check_entry() {
    entry=$prefix/share/applications/$1 expected_program=$2 expected_name=$3
    [ -f "$entry" ] || { fail "$1 is not installed"; return; }
    desktop-file-validate "$entry" || status=1
    value() { sed -n "s/^$1=//p" "$entry"; }
    exec_line=$(value Exec)
    icon=$(value Icon)
    program=${exec_line%% *}
    [ -x "$prefix/bin/$program" ] || fail "$1: Exec=$exec_line names no program installed in bin/"
    [ "$program" = "$expected_program" ] || fail "$1: Exec=$exec_line, expected $expected_program"
    if [ -z "$icon" ] || ! ls "$prefix/share/icons/hicolor/"*/apps/"$icon.png" >/dev/null 2>&1; then
        fail "$1: Icon=$icon names no icon installed in the hicolor theme"
    fi
    [ "$(value Terminal)" = false ] || fail "$1: the window must start without a terminal"
    [ "$(value Name)" = "$expected_name" ] || fail "$1: Name=$(value Name), expected $expected_name"
}

check_entry lirandel.desktop lirandel Lirandel
check_entry yunshu.desktop yunshu "韵书 Yunshu"
exit $status
