#!/usr/bin/env bash
# Checks the engine road's pages in Debian's headless Chromium with the pinned emulator: the
# sample book laid out with the emulator (build/emulator-pages/), its whiteboard page playing
# WhiteBoard.swf, its page movies shown and turned by flipToPage and by the arrows, and its
# ActionScript 3 movie, built from its source, showing its data and following flipToPage.
# Usage: bash scripts/check-emulator-pages.sh [screenshot folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/npm-package.sh"
chromium_browser
npm_package "$root/scripts/proof-without-player"

book=$root/build/emulator-pages
rm -rf "$book"
mkdir -p "$book"
cp -r "$root/sample/." "$book/"
bash "$root/scripts/lay-out-emulator.sh" "$book" >/dev/null
bash "$root/scripts/make-sample-as3.sh" "$book/sample_opf_files/notes3.swf" >/dev/null
node "$root/scripts/proof-without-player/pages.js" --book "$book" --chromium /usr/bin/chromium \
  ${1:+--screenshots "$1"}
