#!/usr/bin/env bash
# Fetches the npm package chinese-poetry 2.0.1, which carries 全唐诗, into the build folder
# (never committed), and checks that it is the tarball the poem measure's floor was set on
# (tests/classical). The package is data, nothing of it is run.
# Usage: fetch-chinese-poetry.sh [FOLDER]   (default: build/chinese-poetry, or $LIRANDEL_BUILD_DIR/chinese-poetry)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exec "$root/tools/fetch-npm-package.sh" chinese-poetry 2.0.1 \
  25b549e46919c3a0569db6b68ddc96956b04a484ea4518ad2bbd4f137e307e86 \
  "${1:-${LIRANDEL_BUILD_DIR:-$root/build}/chinese-poetry}"
