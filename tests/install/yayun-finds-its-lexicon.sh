#!/bin/sh
# The installed yayun, started from an unrelated folder without --lexicon, finds the installed
# words.txt beside its bin/ folder and answers from it, through the compiled form installed
# beside it.
# Usage: yayun-finds-its-lexicon.sh PREFIX_DIR WORK_DIR
set -eu
prefix=$1 work=$2

rm -rf -- "$work"
mkdir -p -- "$work"
cd -- "$work"

status=0
XDG_CACHE_HOME="$work/cache" "$prefix/bin/yayun" --json --length 2 --limit 3 光明 > answer.json 2> err.txt || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: yayun exited with $status:"; cat err.txt; exit 1; }
grep -q '^{"input": "光明", "scheme": "shisan", "order": "lyrics", "readings": \[$' answer.json \
    || { echo "FAIL: yayun printed:"; cat answer.json; exit 1; }
grep -q '"rhymes": \["江阳", "中东"\]' answer.json || { echo "FAIL: no 江阳 中东 reading:"; cat answer.json; exit 1; }
[ "$(grep -c '"text": ' answer.json)" -eq 3 ] || { echo "FAIL: not 3 matches:"; cat answer.json; exit 1; }
# The installed compiled form beside words.txt is fresh: nothing is compiled into the cache,
# which may hold only the record of what was proved of it (a .verified file).
compiled=$(find "$work/cache" -type f ! -name '*.verified' 2>/dev/null || true)
[ -z "$compiled" ] || { echo "FAIL: the shipped lexicon was compiled again:"; ls -l "$work/cache/lirandel"; exit 1; }
