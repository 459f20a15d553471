#!/usr/bin/env bash
# Fetches the npm package pinyin-pro 3.29.5, which reads the words of data/words.txt that
# CC-CEDICT lacks, into the build folder and checks its sha256.
# Usage: fetch-pinyin-pro.sh [FOLDER]   (default: build/pinyin-pro, or $LIRANDEL_BUILD_DIR/pinyin-pro)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exec "$root/tools/fetch-npm-package.sh" pinyin-pro 3.29.5 \
  00e9d2961bb0ba2d247ba5090c242ecbf3793473c9f66f0c69af7248dd4616b4 \
  "${1:-${LIRANDEL_BUILD_DIR:-$root/build}/pinyin-pro}"
