#!/usr/bin/env bash
# Builds the launcher, lays the sample book out beside it and starts it under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

cmake --preset win32 -DPWV_BUILD_TESTS=OFF >/dev/null
cmake --build --preset win32 -j "$(nproc)" --target pagewickvantro

book=build/sample-book
rm -rf "$book"
mkdir -p "$book"
cp -r sample/. "$book/"
cp build/win32/pagewickvantro.exe "$book/"

export WINEPREFIX="$PWD/build/sample-wineprefix" WINEARCH=win32 WINEDEBUG=-all
run() { if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi; }
run wine "$book/pagewickvantro.exe" "$@"
echo "pagewickvantro.exe exited with code $?"
