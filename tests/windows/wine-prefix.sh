#!/usr/bin/env bash
# Readies wine for the Windows programs' tests, or stops it after them.
#   wine-prefix.sh start WINE64 PREFIX LOCALES   makes the prefix (once) and the two Chinese
#                                                locales wine takes the code page 936 from,
#                                                and starts the wineserver
#   wine-prefix.sh stop WINESERVER PREFIX        ends the prefix's wineserver
set -euo pipefail
mode=$1 wine=$2 prefix=$3
export WINEPREFIX=$prefix WINEDEBUG=-all

if [ "$mode" = stop ]; then
  "$wine" -k 2>/dev/null || true
  exit 0
fi

# Debian ships the sources of the locales but compiles only those chosen; a folder of the
# build's own needs no root and leaves the system as it is (LOCPATH points the tests there).
locales=$4
mkdir -p "$locales"
for charset in GBK UTF-8; do
  [ -d "$locales/zh_CN.$charset" ] || localedef -i zh_CN -f "$charset" "$locales/zh_CN.$charset"
done

# The first start makes the prefix, which takes a while; later runs find it made.
if [ ! -f "$prefix/system.reg" ]; then
  echo "Making the wine prefix $prefix"
  "$wine" wineboot --init >/dev/null 2>&1 || true
  # The registry reaches the disk when the wineserver ends.
  "$(dirname "$wine")/wineserver" -w
  [ -f "$prefix/system.reg" ] || { echo "wineboot made no prefix in $prefix" >&2; exit 1; }
fi
# One wineserver for all the tests, kept for a while between them rather than started for each
# (the stop above ends it; left alone, it ends a minute after the last program).
"$(dirname "$wine")/wineserver" -p60 </dev/null >/dev/null 2>&1 || true  # one may run already
