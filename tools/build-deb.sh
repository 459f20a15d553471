#!/usr/bin/env bash
# Builds the Debian package from scratch in build-deb/ (or $LIRANDEL_DEB_BUILD_DIR) with
# Debian's hardening flags, and prints where it is.
# Usage: tools/build-deb.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LIRANDEL_DEB_BUILD_DIR:-$root/build-deb}

"$root/tools/install-deps.sh"
. "$root/tools/debian-build-flags.sh"
if [ ${#debian_build_flags[@]} -eq 0 ]; then
  echo "build-deb: dpkg-buildflags is missing: tools/install-deps.sh installs dpkg-dev" >&2
  exit 1
fi
# A fresh folder: flags left in an older cache must not reach the package.
rm -rf -- "$build"
cmake -S "$root" -B "$build" -G Ninja --log-level=WARNING \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF "${debian_build_flags[@]}"
cmake --build "$build"
(cd "$build" && cpack -G DEB)
ls -- "$build"/lirandel_*.deb
