#!/usr/bin/env bash
# The Windows zip holds what the README says, and its programs run from the unpacked folder
# alone: they import only DLLs that every Windows has, and yayun finds its words beside itself.
#   zip.sh ZIP OBJDUMP WINE64 PREFIX
set -euo pipefail
zip=$1 objdump=$2 wine=$3
export WINEPREFIX=$4 WINEDEBUG=-all
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
top=$(basename "$zip" .zip)
status=0

(cd "$work" && cmake -E tar xf "$zip")
listed=$(cd "$work" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
expected=$(LC_ALL=C sort <<EOF2
$top/Kestrun.exe
$top/LICENSE.txt
$top/ci-tunes.txt
$top/cilin.txt
$top/pingshui.txt
$top/README.md
$top/copyright.txt
$top/data-README.md
$top/data.txt
$top/examples.txt
$top/words.txt
$top/yayun.exe
EOF2
)
if [ "$listed" != "$expected" ]; then
  echo "the zip holds:"; echo "$listed"; echo "expected:"; echo "$expected"
  status=1
fi

folder=$work/$top
for program in Kestrun.exe yayun.exe; do
  imports=$("$objdump" -p "$folder/$program" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
  for dll in $imports; do
    case $dll in
      kernel32.dll|msvcrt.dll|shell32.dll|user32.dll|advapi32.dll) ;;
      *) echo "$program needs $dll, which a bare folder lacks"; status=1 ;;
    esac
  done
done

cd "$folder"
answer=$("$wine" yayun.exe --json --length 2 guang1 2>&1) || { echo "yayun.exe failed: $answer"; status=1; }
case $answer in
  '{"input": "guang1"'*) ;;
  *) echo "yayun.exe answered: $answer"; status=1 ;;
esac
"$wine" Kestrun.exe ang >/dev/null 2>&1 || { echo "Kestrun.exe failed with $?"; status=1; }
if ! grep -q $'ang[1-5].*\r$' SearchAnswer.txt; then
  echo "Kestrun.exe found no ang line in the shipped data.txt"
  status=1
fi
exit $status
