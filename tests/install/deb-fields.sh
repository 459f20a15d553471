#!/bin/sh
# The package's control fields: its name, version and architecture, and a Depends that
# installs what the window needs to run on a machine that has only the package: its
# libraries and, first, a font with a glyph for every character of the tables. The
# changelog agrees on the version.
# Usage: deb-fields.sh PACKAGE VERSION
set -eu
deb=$1 version=$2
status=0

field() { dpkg-deb -f "$deb" "$1"; }
check() {
    [ "$(field "$1")" = "$2" ] || { echo "FAIL: $1 is \"$(field "$1")\", expected \"$2\""; status=1; }
}
check Package lirandel
check Version "$version"
check Architecture "$(dpkg --print-architecture)"
check Section text

depends=$(field Depends)
echo "Depends: $depends"
# The names of every alternative, one a line, without version constraints.
names=$(printf '%s\n' "$depends" | tr ',|' '\n\n' | sed 's/(.*)//; s/^ *//; s/ *$//')
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libopencc1.1 fonts-noto-cjk fonts-hanazono fonts-babelstone-han; do
    printf '%s\n' "$names" | grep -qx -- "$needed" || { echo "FAIL: Depends does not name $needed"; status=1; }
done
# WenQuanYi Micro Hei lacks 276 of the table's characters: were it an alternative of the
# font dependency, a machine that has it would show empty boxes. Only BabelStone Han has the
# rarest characters, so it is needed beside either of the others.
fonts=$(printf '%s\n' "$depends" | tr ',' '\n' | grep -E '(^| )fonts-' | sed 's/^ *//; s/ *$//' | paste -sd ';')
[ "$fonts" = "fonts-noto-cjk | fonts-hanazono;fonts-babelstone-han" ] ||
    { echo "FAIL: the font dependencies are \"$fonts\", expected \"fonts-noto-cjk | fonts-hanazono;fonts-babelstone-han\""; status=1; }

# The newest entry of the package's changelog is this version.
changelog=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/lirandel/changelog.gz | gzip -dc)
latest=$(printf '%s\n' "$changelog" | dpkg-parsechangelog -l - -S Version)
[ "$latest" = "$version" ] || { echo "FAIL: the changelog's newest entry is $latest, the package $version"; status=1; }
exit $status
