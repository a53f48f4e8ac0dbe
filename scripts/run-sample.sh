#!/usr/bin/env bash
# Builds the launcher, lays the sample book out beside it and starts it under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

# Only the two programs are built; the test programs stay configured for scripts/test.sh.
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc)" --target pagewickvantro standin_player

book=build/sample-book
rm -rf "$book"
mkdir -p "$book"
cp -r sample/. "$book/"
rm -rf "$book/standin"
cp build/win32/pagewickvantro.exe "$book/"

export WINEPREFIX="$PWD/build/sample-wineprefix" WINEARCH=win32 WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  # No Mono or Gecko installers: they would wait for a click.
  WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1
  wineserver -w
fi

# Wine has no player control, and the launcher opens no book without one. Register the
# stand-in (a DLL with only a version resource) in this prefix, and give it the local-storage
# folder the real player makes on its first movie, so that the book opens at once.
standin="$PWD/build/sample-standin"
mkdir -p "$standin"
cp build/win32/sample/standin/standin-player.dll "$standin/"
wine reg add 'HKCR\CLSID\{D27CDB6E-AE6D-11cf-96B8-444553540000}\InprocServer32' /ve \
  /d "$(winepath -w "$standin/standin-player.dll")" /f >/dev/null 2>&1
appdata=$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')
mkdir -p "$(winepath -u "$appdata")/Macromedia/Flash Player/#SharedObjects/STANDIN/localhost"
# Let this Wine session end, so that the run below starts one that sees the display's size.
wineserver -w
echo "Note: a stand-in player control is registered in $WINEPREFIX so that the book opens under Wine; it plays no movie (books' movies need the real player on Windows)."

run() { if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi; }
set +e
run wine "$book/pagewickvantro.exe" "$@"
code=$?
echo "pagewickvantro.exe exited with code $code"
