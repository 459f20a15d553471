#!/usr/bin/env bash
# Takes the pictures of the rhyme book window that docs/ shows, at its default size on a virtual
# X screen, in Chinese, each from settings of its own:
#   docs/yunshu-window.png        光明 under 十三辙, the shipped lexicon
#   docs/yunshu-classical.png     光 under 平水韵, the pattern 仄平 and the 平/仄 marks on
#   docs/yunshu-near-rhymes.png   two pasted lines, 宽韵 on, three words on the 选词 list (the
#                                 tests' small lexicon)
#   docs/yunshu-lines.png         a pasted quatrain with 宽韵 on: its lines listed above the
#                                 answer, a long heading wrapped
# Usage: tools/take-yunshu-screenshots.sh   (after tools/build.sh yunshu)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LIRANDEL_BUILD_DIR:-$root/build}
yunshu=$build/bin/yunshu
for tool in xvfb-run import; do
  command -v "$tool" >/dev/null || { echo "take-yunshu-screenshots: $tool is missing (apt-get install xvfb imagemagick)" >&2; exit 1; }
done
[ -x "$yunshu" ] || { echo "take-yunshu-screenshots: build yunshu first: tools/build.sh yunshu" >&2; exit 1; }

# One picture: the file, the settings (an ini text), then yunshu's arguments.
shoot() {
  local picture=$1 settings=$2
  shift 2
  local config
  config=$(mktemp -d)
  mkdir -p "$config/Lirandel"
  printf '%s\n' "$settings" >"$config/Lirandel/yunshu.conf"
  XDG_CONFIG_HOME=$config LANG=zh_CN.UTF-8 LANGUAGE= xvfb-run -a -s '-screen 0 1280x900x24' \
    bash -c '"$@" & window=$!; sleep 3; import -window 韵书 "$0"; status=$?; kill $window; exit $status' \
    "$picture" "$@"
  rm -rf "$config"
  echo "$picture"
}

shoot "$root/docs/yunshu-window.png" '' "$yunshu" 光明
shoot "$root/docs/yunshu-classical.png" $'[options]\nscheme=pingshui\npattern=仄平\n[view]\ntoneMarks=true' "$yunshu" 光
shoot "$root/docs/yunshu-near-rhymes.png" $'[options]\nnear=true\n[choices]\nwords=梦乡, 理想, 人间' \
  "$yunshu" --lexicon "$root/tests/yunshu/words.txt" "$(printf '我心中的梦想\n街上')"
shoot "$root/docs/yunshu-lines.png" $'[options]\nnear=true' "$yunshu" "$(printf '床前明月光\n疑是地上霜\n举头望明月\n低头思故乡')"
