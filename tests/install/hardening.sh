#!/bin/sh
# The installed programs carry Debian's hardening: position-independent, read-only
# relocations bound at start (RELRO with BIND_NOW), the stack protector, and fortified
# libc calls. The stack protector guards only functions with arrays or addresses of locals,
# and _FORTIFY_SOURCE checks only calls whose buffer size the compiler knows (yunshu's one
# fread into a buffer sized at run time has none): each must show in some program, and each
# program says whether it has it.
# Usage: hardening.sh PREFIX_DIR
set -eu
prefix=$1
command -v readelf >/dev/null 2>&1 || { echo "skipped: readelf is not installed (binutils)"; exit 77; }
status=0
fail() { echo "FAIL: $1"; status=1; }

# libc functions that _FORTIFY_SOURCE replaces by a checked __NAME_chk where it can: lintian's
# list where it is installed. Like lintian, leave out memcpy, memmove and memset, which the
# compiler can check only where it knows the size of the target, rarely in C++.
lintian_list=/usr/share/lintian/data/binaries/hardened-functions
if [ -r "$lintian_list" ]; then
    fortifiable=$(grep -v '^#' "$lintian_list" | grep . | paste -sd '|')
else
    fortifiable='fgets|fprintf|fread|getcwd|mempcpy|poll|pread|printf|read|readlink|realpath|snprintf|sprintf|stpcpy|strcat|strcpy|strncat|strncpy|vfprintf|vsnprintf|vsprintf'
fi

found=0
protected=0
fortified=0
for program in $(find "$prefix" -type f -perm -u+x); do
    file -b "$program" | grep -q '^ELF' || continue
    found=$((found + 1))
    name=${program#"$prefix"/}
    failed=$status
    status=0
    readelf -h "$program" | grep -q 'Type: *DYN' || fail "$name is not position-independent"
    readelf -lW "$program" | grep -q GNU_RELRO || fail "$name has no read-only relocations (RELRO)"
    readelf -dW "$program" | grep -Eq '\((FLAGS|FLAGS_1)\).*\b(BIND_NOW|NOW)\b' || fail "$name does not bind at start (BIND_NOW)"
    symbols=$(readelf --dyn-syms -W "$program" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }' | sort -u)
    guard="stack protector"
    if printf '%s\n' "$symbols" | grep -qx '__stack_chk_fail'; then
        protected=$((protected + 1))
    else
        guard="no function the stack protector guards"
    fi
    checked=$(printf '%s\n' "$symbols" | grep -Ec '^__.*_chk$' || true)
    plain=$(printf '%s\n' "$symbols" | grep -Ex "$fortifiable" | tr '\n' ' ' || true)
    [ "$checked" -eq 0 ] || fortified=$((fortified + 1))
    [ "$status" -ne 0 ] ||
        echo "$name: PIE, RELRO, BIND_NOW, $guard; $checked checked libc calls; unchecked: ${plain:-none}"
    [ "$failed" -eq 0 ] || status=1
done
[ "$found" -gt 0 ] || fail "no programs under $prefix"
[ "$protected" -gt 0 ] || fail "no program has the stack protector: built without -fstack-protector-strong?"
[ "$fortified" -gt 0 ] || fail "no program has a checked libc call: built without _FORTIFY_SOURCE?"
exit $status
