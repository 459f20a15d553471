#!/bin/sh
# Each menu entry has AppStream metadata that software centres accept: ID.metainfo.xml
# whose id is ID, that launches an installed menu entry, names only installed programs and
# passes appstreamcli's pedantic validation.
# Usage: metainfo.sh PREFIX_DIR
set -eu
prefix=$1
command -v appstreamcli >/dev/null 2>&1 || { echo "skipped: appstreamcli is not installed (tools/install-deps.sh installs appstream)"; exit 77; }
status=0
launched=$(mktemp)
trap 'rm -f -- "$launched"' EXIT

# The text of every ELEMENT in FILE, one a line; the metadata is written one element a line.
values() { sed -n "s|.*<$1[^>]*>\\([^<]*\\)</$1>.*|\\1|p" "$2"; }

for file in "$prefix"/share/metainfo/*; do
    [ -e "$file" ] || continue
    name=${file##*/}
    id=${name%.metainfo.xml}
    [ "$id" != "$name" ] || { echo "FAIL: $name is not named ID.metainfo.xml"; status=1; continue; }
    [ "$(values id "$file")" = "$id" ] || { echo "FAIL: $name holds the id \"$(values id "$file")\""; status=1; }
    appstreamcli validate --pedantic --no-net "$file" || { echo "FAIL: $name does not validate"; status=1; }
    for entry in $(values launchable "$file"); do
        [ -f "$prefix/share/applications/$entry" ] || { echo "FAIL: $name launches $entry, which is not installed"; status=1; }
        echo "$entry" >> "$launched"
    done
    for binary in $(values binary "$file"); do
        [ -x "$prefix/bin/$binary" ] || { echo "FAIL: $name provides $binary, which is not in bin/"; status=1; }
    done
done

for entry in "$prefix"/share/applications/*.desktop; do
    [ -e "$entry" ] || continue
    grep -qx "${entry##*/}" "$launched" || { echo "FAIL: no metadata launches ${entry##*/}"; status=1; }
done
exit $status
