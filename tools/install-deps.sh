#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and benchmarking need.
# Does nothing when they are all present, so every script can call it first.
set -euo pipefail

packages=(
  cmake g++ make ninja-build libgtest-dev   # the build and the unit tests
  qt6-base-dev qt6-base-dev-tools libgl-dev   # the window
  fonts-noto-cjk                      # a glyph for every character of the tables (the package's font), tests/fonts
  fonts-dejavu-core                   # the Latin-only font tests/fonts checks that it sees missing glyphs with
  unicode-data                        # Unihan files the rhyme table is made from
  python3                             # runs the table generator
  xvfb xauth imagemagick              # the real-window check and its screenshot
  desktop-file-utils dpkg-dev file    # checks of the desktop entry and the package
  lintian appstream man-db            # checks of the package, its AppStream metadata and its manual pages
  ripgrep time                        # peers and peak-memory figures for the benchmarks
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}" >&2
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
