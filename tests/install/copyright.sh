#!/bin/sh
# The installed copyright file is machine-readable and gives every installed file its
# licence: the last Files stanza whose pattern matches the file's path under the root
# (usr/...) decides, as the format says, and must name the licence listed in
# EXPECTED_LICENCES (the project's own, Expat, for every file not listed there). Every
# licence named has a stand-alone License paragraph with its text.
# Usage: copyright.sh PREFIX_DIR EXPECTED_LICENCES
set -eu
prefix=$1 expected=$2
copyright=$prefix/share/doc/lirandel/copyright
status=0
lists=$(mktemp -d)
trap 'rm -rf -- "$lists"' EXIT

head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    { echo "FAIL: $copyright does not start with the Format line of the machine-readable format"; status=1; }

# One line per pattern of each Files stanza: "PATTERN<TAB>LICENCE", in the file's order;
# and the name of each stand-alone License paragraph that has a text.
awk -v patterns="$lists/patterns" -v texts="$lists/texts" '
    function flush() {
        if (files != "" && licence != "") { n = split(files, p, " "); for (i = 1; i <= n; i++) print p[i] "\t" licence > patterns }
        if (files == "" && licence != "" && lines > 0) print licence > texts
        files = ""; licence = ""; lines = 0; field = ""
    }
    /^$/ { flush(); next }
    /^[^ \t]/ { field = $1; value = $0; sub(/^[^:]*:[ \t]*/, "", value)
                if (field == "Files:") files = value
                if (field == "License:") licence = value
                next }
    field == "Files:" { files = files " " $0 }
    field == "License:" { lines++ }
    END { flush() }
' "$copyright"

while IFS="$(printf '\t')" read -r pattern licence; do
    printf '%s\n' "$licence" | sed 's/ and /\n/g; s/ or /\n/g'
done < "$lists/patterns" | sort -u > "$lists/named"
while read -r name; do
    grep -qx -- "$name" "$lists/texts" || { echo "FAIL: the licence $name has no License paragraph with its text"; status=1; }
done < "$lists/named"

find "$prefix" ! -type d -printf 'usr/%P\n' | sort > "$lists/installed"
while read -r path; do
    decided=
    while IFS="$(printf '\t')" read -r pattern licence; do
        # shellcheck disable=SC2254 # the pattern is a glob on purpose; * matches / too
        case $path in $pattern) decided=$licence ;; esac
    done < "$lists/patterns"
    wanted=$(awk -v path="${path#usr/}" '!/^#/ && $1 == path { $1 = ""; sub(/^ +/, ""); print }' "$expected")
    [ -n "$wanted" ] || wanted=Expat
    [ "$decided" = "$wanted" ] || { echo "FAIL: $path is under \"${decided:-no licence}\", expected \"$wanted\""; status=1; }
done < "$lists/installed"
exit $status
