#!/usr/bin/env bash
# Peak memory of yayun --json as the number of WORDs grows: the lexicon's most frequent words,
# 10, 100 and 1000 of them, three runs each, peak resident set from /usr/bin/time. The peer is
# the same yayun with 10 WORDs in the same run: the ratio stays near 1 when the answer is written
# as it is made, and grows with the output when it is held.
# Then the time to refuse a WORD of 28,000 distinct characters the lexicon does not hold, against
# the time to answer 光 (the peer), median of five runs each.
# Usage: run-yayun-bench.sh YAYUN LEXICON
set -euo pipefail
yayun=$1
lexicon=$2
runs=3
if [ ! -x /usr/bin/time ]; then
  echo "run-yayun-bench.sh: /usr/bin/time is missing (tools/install-deps.sh installs it)" >&2
  exit 1
fi
# The most frequent words, the same on every run: count descending, then the word.
mapfile -t words < <(grep -v '^#' "$lexicon" | LC_ALL=C sort -t $'\t' -k3,3nr -k1,1 | cut -f1 | awk '!seen[$0]++' | head -n 1000)

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

peak() {  # peak KiB of one run with the first $1 words; the output's size on fd 3
  local err
  err=$( { /usr/bin/time -f '%M' "$yayun" --lexicon "$lexicon" --json "${words[@]:0:$1}" | wc -c >&3; } 2>&1 )
  echo "${err##*$'\n'}"
}

printf '%-8s %12s %14s %8s\n' "WORDs" "output MB" "peak RSS MiB" "ratio"
base=
for count in 10 100 1000; do
  sizes=$(mktemp)
  peaks=$(for _ in $(seq $runs); do peak "$count" 3>>"$sizes"; done | median)
  bytes=$(median < "$sizes")
  rm -f "$sizes"
  [ -n "$base" ] || base=$peaks
  awk -v n="$count" -v b="$bytes" -v p="$peaks" -v base="$base" \
    'BEGIN {printf "%-8d %12.1f %14.1f %8.2f\n", n, b / 1e6, p / 1024, p / base}'
done
echo "median of $runs runs; ratio = peak with N WORDs / peak with 10 WORDs (the peer), target: below 1.5"

# Characters of CJK extension B, each once: no lexicon of ours reads them.
unknown=$(/usr/bin/python3 -c 'print("".join(map(chr, range(0x20000, 0x20000 + 28000))), end="")')
seconds() {  # wall seconds of one run, whatever its status
  { /usr/bin/time -f '%e' "$yayun" --lexicon "$lexicon" "$@" 2>&1 >/dev/null || true; } | tail -n 1
}
refuse=$(for _ in 1 2 3 4 5; do seconds "$unknown"; done | median)
answer=$(for _ in 1 2 3 4 5; do seconds 光; done | median)
printf '\n%-44s %8s\n' "run (median of 5)" "seconds"
printf '%-44s %8s\n' "28,000 unknown characters refused" "$refuse" "光 answered (the peer)" "$answer"
awk -v r="$refuse" -v a="$answer" 'BEGIN { printf "ratio %.2f; target: refused within 50 ms of the peer\n", (a > 0 ? r / a : 0) }'
