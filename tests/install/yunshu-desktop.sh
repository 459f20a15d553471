#!/bin/sh
# The rhyme book's installed desktop files: a valid menu entry whose Exec and Icon were
# installed beside it, AppStream data that names that entry, and a manual page without warnings.
# Usage: yunshu-desktop.sh PREFIX_DIR
set -eu
prefix=$1
entry=$prefix/share/applications/yunshu.desktop
metainfo=$prefix/share/metainfo/example.c_seed_f1801c48.yunshu.metainfo.xml
status=0

desktop-file-validate "$entry" || status=1
value() { sed -n "s/^$1=//p" "$entry"; }
program=$(value Exec)
program=${program%% *}
[ -x "$prefix/bin/$program" ] || { echo "FAIL: Exec=$program names no program installed in bin/"; status=1; }
icon=$(value Icon)
ls "$prefix/share/icons/hicolor/"*/apps/"$icon.png" >/dev/null 2>&1 \
    || { echo "FAIL: Icon=$icon names no icon installed in the hicolor theme"; status=1; }
[ "$(value Name)" = "韵书 Yunshu" ] || { echo "FAIL: Name=$(value Name)"; status=1; }

if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" || status=1
fi
grep -q '<launchable type="desktop-id">yunshu.desktop</launchable>' "$metainfo" \
    || { echo "FAIL: $metainfo does not launch yunshu.desktop"; status=1; }

warnings=$(man -l --warnings "$prefix/share/man/man1/yunshu.1" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "FAIL: the manual page: $warnings"; status=1; }
exit $status
