#!/bin/sh
# Lintian, as pedantic as it gets, finds no error and no warning in the package, and every
# tag it still reports (information, pedantic, experimental) is listed in docs/packaging.md with
# the reason it stays. Tags matching UNHARDENED (a pattern for grep -E) are let through: a
# build configured without Debian's hardening flags gets them, and says so.
# Usage: lintian.sh PACKAGE DOC [UNHARDENED]   (DOC: the page that lists the tags, docs/packaging.md)
set -eu
deb=$1 doc=$2 unhardened=${3-}
command -v lintian >/dev/null 2>&1 || { echo "skipped: lintian is not installed (tools/install-deps.sh installs it)"; exit 77; }

report=$(lintian --pedantic -I -E --tag-display-limit 0 "$deb" 2>&1) || true
printf '%s\n' "$report"
status=0
if printf '%s\n' "$report" | grep -Eq '^[EW]: '; then
    echo "FAIL: lintian reports errors or warnings"
    status=1
fi
for tag in $(printf '%s\n' "$report" | sed -n 's/^[IPX]: [^ ]*: \([^ ]*\).*/\1/p' | sort -u); do
    if [ -n "$unhardened" ] && printf '%s\n' "$tag" | grep -Eqx -- "$unhardened"; then
        echo "note: $tag, as this build was configured without Debian's hardening flags"
        continue
    fi
    grep -qF -- "\`$tag\`" "$doc" || { echo "FAIL: $doc does not say why $tag stays"; status=1; }
done
exit $status
