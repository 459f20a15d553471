#!/bin/sh
# Builds the Debian package of the build into a folder of its own and checks that it is
# the file the other tests expect (its name carries the project's version).
# Usage: deb-build.sh BUILD_DIR PACKAGE_DIR PACKAGE
set -eu
build=$1 packages=$2 deb=$3

rm -rf -- "$packages"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$packages"
[ -f "$deb" ] || { echo "FAIL: no $deb"; ls -- "$packages"; exit 1; }
