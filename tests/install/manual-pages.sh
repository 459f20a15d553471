#!/bin/sh
# Every program in bin/ has a manual page, and every page renders without a warning.
# Usage: manual-pages.sh PREFIX_DIR
set -eu
prefix=$1
command -v man >/dev/null 2>&1 || { echo "skipped: man is not installed (tools/install-deps.sh installs man-db)"; exit 77; }
status=0

for program in "$prefix"/bin/*; do
    [ -e "$program" ] || [ -L "$program" ] || continue
    name=${program##*/}
    ls "$prefix/share/man/man1/$name.1"* >/dev/null 2>&1 || { echo "FAIL: $name has no manual page"; status=1; }
done

for page in "$prefix"/share/man/man*/*; do
    [ -e "$page" ] || continue
    # Rendered as man-db renders it for a reader, with groff's warnings on stderr.
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) || {
        echo "FAIL: man cannot render $page"; status=1; }
    if [ -n "$warnings" ]; then
        echo "FAIL: ${page#"$prefix"/} renders with warnings:"
        printf '%s\n' "$warnings"
        status=1
    fi
done
exit $status
