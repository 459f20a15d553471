#!/usr/bin/env bash
# The windows' sources still compile for Windows: each file of gui/ and yunshu/ is checked by
# mingw-w64 against Debian's Qt headers (no Qt for Windows here, so nothing is linked), with
# the project's warnings as errors. A POSIX call outside the platform layers fails here.
#   window-sources.sh COMPILER QT_HEADERS SOURCE_ROOT
set -euo pipefail
compiler=$1 qt=$2 root=$3
cd "$root"
ls gui/*.cpp yunshu/*.cpp | xargs -P "${CMAKE_BUILD_PARALLEL_LEVEL:-2}" -I{} \
  "$compiler" -fsyntax-only -std=c++17 -Wall -Wextra -Wpedantic -Werror -DUNICODE -D_UNICODE \
  -DLIRANDEL_VERSION='"0"' -isystem "$qt" -isystem "$qt/QtCore" -isystem "$qt/QtGui" -isystem "$qt/QtWidgets" \
  -I. -Igui -Iyunshu -Ifilter {}
