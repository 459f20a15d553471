#!/usr/bin/env bash
# Times Kestrun against ripgrep and grep on generated rhyme tables and prints medians and ratios.
# The search for a term that is not there runs on two tables: the plain one (pinyin and Chinese
# characters) and one with Latin letters among the characters, where every letter is common.
#
# Usage: run-filter-bench.sh KESTRUN GENERATOR [REPEATS]
#   KESTRUN    the built filter
#   GENERATOR  the built make-bench-table
#   REPEATS    timed runs of each command, interleaved with its peer's (default 11)
# BENCH_TABLE_BYTES sets the table's size for a quick try (default 268435456, 256 MiB).
# BENCH_LONG_LINE_BYTES sets the length of the line for the peak-memory case (default 1073741824, 1 GiB).
#
# The table, the results and the peers' outputs live in a temporary folder that is removed at the end.
# Exit status 0 when every case ran, whether or not it met its target.
set -euo pipefail

# One locale for every tool: the same decimal point in every figure, and grep at its fastest.
export LC_ALL=C

program=$(basename -- "$0")

fail() {
  echo "$program: $*" >&2
  exit 1
}

[ $# -ge 2 ] && [ $# -le 3 ] || { echo "usage: $program KESTRUN GENERATOR [REPEATS]" >&2; exit 64; }
kestrun=$(realpath -- "$1")
generator=$(realpath -- "$2")
repeats=${3:-11}
table_bytes=${BENCH_TABLE_BYTES:-268435456}
long_line_bytes=${BENCH_LONG_LINE_BYTES:-1073741824}
[[ $repeats =~ ^[1-9][0-9]*$ ]] || fail "REPEATS must be a positive number, not '$repeats'"
[[ $table_bytes =~ ^[1-9][0-9]*$ ]] || fail "BENCH_TABLE_BYTES must be a positive number, not '$table_bytes'"
[[ $long_line_bytes =~ ^[1-9][0-9]*$ ]] || fail "BENCH_LONG_LINE_BYTES must be a positive number, not '$long_line_bytes'"
for executable in "$kestrun" "$generator"; do
  [ -f "$executable" ] && [ -x "$executable" ] || fail "$executable: not an executable file"
done
for tool in rg grep truncate /usr/bin/time; do
  command -v "$tool" > /dev/null || fail "$tool not found: run tools/install-deps.sh"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/lirandel-filter-bench.XXXXXX")
trap 'rm -rf -- "$work"' EXIT
cd "$work"

"$generator" "$table_bytes" > data.txt || fail "the generator failed"
cat data.txt > /dev/null
mkdir letters
"$generator" --letters "$table_bytes" > letters/data.txt || fail "the generator failed on --letters"
cat letters/data.txt > /dev/null

# A term of 100,001 bytes that every position of four 4 MiB lines of "a" begins to match: a search
# that compares the whole term at each candidate takes hours here. The last line holds it once.
long_term=$(head -c 100000 /dev/zero | tr '\0' a)b
mkdir long-term
{
  for _ in 1 2 3 4; do
    head -c 4194304 /dev/zero | tr '\0' a
    printf 'ng1\n'
  done
  printf 'x%s2\n' "$long_term"
} > long-term/data.txt

# One line of zero bytes without a line break up to its end, sparse so that it costs no disk.
mkdir long-line
truncate -s "$long_line_bytes" long-line/data.txt
printf 'ang1\n' >> long-line/data.txt

# The timed commands. Each checks its exit status, so a broken run is never timed as a fast one.
kestrunMiss() {
  "$kestrun" xyz > /dev/null || fail "Kestrun xyz exited with status $?"
}
ripgrepMiss() {
  local status=0
  rg -F xyz data.txt > /dev/null || status=$?
  [ "$status" -eq 1 ] || fail "rg -F xyz exited with status $status (1 means no match)"
}
kestrunMissLetters() {
  (cd letters && kestrunMiss)
}
ripgrepMissLetters() {
  (cd letters && ripgrepMiss)
}
kestrunAng() {
  "$kestrun" ang > /dev/null || fail "Kestrun ang exited with status $?"
}
grepAng() {
  grep --line-buffered -F ang data.txt > grep-answer.txt || fail "grep -F ang exited with status $?"
}
kestrunLongTerm() {
  (cd long-term && "$kestrun" "$long_term" > /dev/null) || fail "Kestrun with the 100 KB term exited with status $?"
}
grepLongTerm() {
  grep --line-buffered -F -e "$long_term" long-term/data.txt > long-term/grep-answer.txt \
    || fail "grep -F with the 100 KB term exited with status $?"
}

# Prints the wall time of one run in microseconds. EPOCHREALTIME is read without a fork, so the
# figure holds the command alone; a clock step would spoil one repeat, which the median drops.
microseconds() {
  local start end
  start=${EPOCHREALTIME/./}
  "$@"
  end=${EPOCHREALTIME/./}
  echo $((end - start))
}

median() {
  printf '%s\n' "$@" | sort -n | awk '{ value[NR] = $1 }
    END { print (NR % 2) ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2 }'
}

# Peak resident set size in KiB, the largest of three runs.
peakKibibytes() {
  local peak=0 kibibytes
  for _ in 1 2 3; do
    /usr/bin/time -v -o time.txt "$@" > /dev/null || fail "$* exited with status $?"
    kibibytes=$(awk -F': *' '/Maximum resident set size/ { print $2 }' time.txt)
    [ "$kibibytes" -gt "$peak" ] && peak=$kibibytes
  done
  echo "$peak"
}

# Untimed first runs: the programs' own pages come into memory, and the outputs are checked.
kestrunMiss
[ ! -s SearchAnswer.txt ] || fail "Kestrun xyz found lines, but the table holds no 'xyz'"
ripgrepMiss
kestrunMissLetters
[ ! -s letters/SearchAnswer.txt ] || fail "Kestrun xyz found lines, but the letters table holds no 'xyz'"
ripgrepMissLetters
kestrunAng
grepAng
kestrunLongTerm
grepLongTerm
[ "$(wc -l < long-term/SearchAnswer.txt)" -eq 1 ] && [ "$(wc -l < long-term/grep-answer.txt)" -eq 1 ] \
  || fail "Kestrun and grep should each find the one line that holds the 100 KB term"

lines=$(wc -l < data.txt)
ang_lines=$(grep -c -F ang data.txt)
kestrun_lines=$(wc -l < SearchAnswer.txt)
grep_lines=$(wc -l < grep-answer.txt)

# Times OURS_COMMAND and PEER_COMMAND REPEATS times each, interleaved, into the arrays named
# OURS and PEER.
timeInterleaved() {
  local -n ours=$1 peer=$2
  ours=() peer=()
  for ((repeat = 0; repeat < repeats; ++repeat)); do
    ours+=("$(microseconds "$3")")
    peer+=("$(microseconds "$4")")
  done
}
timeInterleaved kestrun_miss ripgrep_miss kestrunMiss ripgrepMiss
timeInterleaved kestrun_miss_letters ripgrep_miss_letters kestrunMissLetters ripgrepMissLetters
timeInterleaved kestrun_ang grep_ang kestrunAng grepAng
timeInterleaved kestrun_long_term grep_long_term kestrunLongTerm grepLongTerm

kestrun_peak=$(peakKibibytes "$kestrun" ang)
grep_peak=$(peakKibibytes grep --line-buffered -F ang data.txt)
# One run: the line is a gigabyte. No "xyz" in it, so nothing is written, but the whole line is held.
/usr/bin/time -f %M -o long-line/time.txt bash -c 'cd long-line && exec "$0" xyz > /dev/null' "$kestrun" \
  || fail "Kestrun xyz on the long line exited with status $?"
long_line_peak=$(tail -n 1 long-line/time.txt)

echo
echo "Kestrun benchmark: $(stat -c %s data.txt) bytes, $lines lines, $repeats interleaved repeats each, medians"
echo "letters table: $(stat -c %s letters/data.txt) bytes, $(wc -l < letters/data.txt) lines"
echo "peers: $(rg --version | sed -n 1p), $(grep --version | sed -n 1p); $(nproc) cores"
awk -v ang="$ang_lines" -v lines="$lines" \
  'BEGIN { printf "lines holding \"ang\": %d of %d (%.1f %%)\n", ang, lines, 100 * ang / lines }'
echo "result lines for \"ang\": Kestrun $kestrun_lines (CR LF), grep $grep_lines (LF)"
echo

row() {
  awk -v name="$1" -v ours="$2" -v peer="$3" -v target="$4" 'BEGIN {
    ratio = ours / peer
    printf "%-34s %9.3f %9.3f %7.3f %8s  %s\n", name, ours / 1e6, peer / 1e6, ratio, "<= " target,
      (ratio <= target) ? "PASS" : "MISS"
  }'
}
printf "%-34s %9s %9s %7s %8s  %s\n" case "Kestrun s" "peer s" ratio target result
row "xyz, no match / rg -F xyz" "$(median "${kestrun_miss[@]}")" "$(median "${ripgrep_miss[@]}")" 1.0
row "xyz, no match, letters / rg -F xyz" "$(median "${kestrun_miss_letters[@]}")" \
  "$(median "${ripgrep_miss_letters[@]}")" 1.0
row "ang, 10 % match / grep -F ang" "$(median "${kestrun_ang[@]}")" "$(median "${grep_ang[@]}")" 1.0
row "100 KB term / grep -F, same table" "$(median "${kestrun_long_term[@]}")" "$(median "${grep_long_term[@]}")" 5.0
awk -v ours="$kestrun_peak" -v peer="$grep_peak" 'BEGIN {
  printf "%-34s %7.1f MiB (grep %.1f MiB)  target <= 8 MiB  %s\n", "peak RSS of Kestrun ang",
    ours / 1024, peer / 1024, (ours <= 8 * 1024) ? "PASS" : "MISS"
}'
# One block and the line, and a few MiB for the program itself.
awk -v ours="$long_line_peak" -v line="$long_line_bytes" 'BEGIN {
  target = line / 1024 + 256 + 8 * 1024
  printf "%-34s %7.1f MiB (line %.1f MiB)  target <= line + 8.25 MiB  %s\n", "peak RSS of Kestrun, one long line",
    ours / 1024, line / 1048576, (ours <= target) ? "PASS" : "MISS"
}'
