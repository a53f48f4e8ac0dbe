#!/usr/bin/env bash
# Runs the table of stored files of tests/emulator/ through the pinned emulator in Debian's
# headless Chromium and checks the launcher's save decision on exactly the bytes the emulator
# wrote (tests/emulator/README.md). Needs the host build (build/host, for emulator_forms).
# Usage: bash scripts/check-emulator-forms.sh [case]   (the cases whose names begin so, e.g. xml or as3-)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/npm-package.sh"
chromium_browser
command -v haxe >/dev/null || bash "$root/scripts/install-deps.sh"
npm_package "$root/packaging/emulator"
npm_package "$root/tests/emulator"

program=$root/build/host/tests/emulator/emulator_forms
[ -x "$program" ] || { echo "no $program: build the host preset first" >&2; exit 2; }

out=$root/build/emulator-forms
rm -rf "$out"
mkdir -p "$out/movies/as2" "$out/movies/as3"
python3 "$root/tests/emulator/make-as2-movie.py" "$out/movies/as2"
# Haxe writes no file beside its sources.
(cd "$root/tests/emulator/as3" &&
  haxe -main Main -swf "$out/movies/as3/read.swf" -swf-version 10 &&
  haxe -main Main -D change -swf "$out/movies/as3/change.swf" -swf-version 10)

"$program" write "$out"
node "$root/tests/emulator/driver.js" --cases "$out" --movies "$out/movies" \
  --emulator "$root/packaging/emulator/node_modules/@ruffle-rs/ruffle" --chromium /usr/bin/chromium \
  ${1:+--only "$1"}
"$program" check "$out" ${1:+"$1"}
