#!/usr/bin/env bash
# Fetches the npm package chinese-poetry 2.0.1, which carries 全唐诗, into the build folder
# (never committed), and checks that it is the tarball the poem measure's floor was set on
# (tests/classical). Only `npm pack`: the package is data, nothing of it is run.
# Usage: fetch-chinese-poetry.sh [FOLDER]   (default: build/chinese-poetry, or $LIRANDEL_BUILD_DIR/chinese-poetry)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-${LIRANDEL_BUILD_DIR:-$root/build}/chinese-poetry}
package=chinese-poetry-2.0.1.tgz
sha256=25b549e46919c3a0569db6b68ddc96956b04a484ea4518ad2bbd4f137e307e86

matches() { [ -f "$folder/$package" ] && echo "$sha256  $folder/$package" | sha256sum --check --status; }

if matches; then echo "$folder/$package"; exit 0; fi
if ! command -v npm >/dev/null; then
  echo "fetch-chinese-poetry: npm is not installed; 'apt-get install npm' gives it" >&2
  exit 1
fi
mkdir -p "$folder"
rm -f "$folder/$package"
npm pack --silent --pack-destination "$folder" chinese-poetry@2.0.1 >/dev/null
if ! matches; then
  echo "fetch-chinese-poetry: $folder/$package is not the expected tarball (sha256 $sha256)" >&2
  exit 1
fi
echo "$folder/$package"
