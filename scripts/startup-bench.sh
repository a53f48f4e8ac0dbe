#!/usr/bin/env bash
# Start-up time under Wine: the launcher on a good book whose player storage exists, against the
# least program that shows the same browser control (one window, COM, the system's AtlAxWin
# container). Both are started in turn, ROUNDS times each (default 7), and timed from the start of
# the process to its first visible window over the work area; prints the medians and their ratio
# (launcher / minimal host). A new prefix is left to settle before the first timing.
#   bash scripts/startup-bench.sh [ROUNDS | --small]   (--small: one round, for a quick run)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-7}
[ "$rounds" != --small ] || rounds=1
bash scripts/install-deps.sh
# The whole run in one display, so that Wine's session sees its size.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc)" --target pagewickvantro standin_player minimal_browser_host startup_bench >/dev/null

dir="$PWD/build/startup-bench"
rm -rf "$dir/book" "$dir/host"
mkdir -p "$dir/book" "$dir/host"
cp -r sample/. "$dir/book/"
rm -rf "$dir/book/standin"
cp build/win32/pagewickvantro.exe "$dir/book/"
cp build/win32/bench/win32/minimal_browser_host.exe "$dir/host/"
cp build/win32/bench/win32/startup_bench.exe build/win32/tests/fixtures/player-standin/standin-player.dll "$dir/"

# A prefix of its own with the default settings but unmanaged windows (under Xvfb there is no
# window manager, and Wine would wait about 2 s for one at some shows and hides), the stand-in
# player control registered and the player's local storage in place.
export WINEPREFIX="$dir/wineprefix" WINEARCH=win32 WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1
  # The new prefix's setup goes on in the background after wineboot returns; until it is done
  # the system's RPC service cannot start, and the launcher's first COM call that needs it waits
  # about 3 s for it (the least host makes none).
  wineserver -w
fi
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
wine reg add 'HKCR\CLSID\{D27CDB6E-AE6D-11cf-96B8-444553540000}\InprocServer32' /ve \
  /d "$(winepath -w "$dir/standin-player.dll")" /f >/dev/null 2>&1
appdata=$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')
mkdir -p "$(winepath -u "$appdata")/Macromedia/Flash Player/#SharedObjects/STANDIN/localhost"

wine cmd /c exit >/dev/null 2>&1  # Wine's own processes up before the first timing
wine "$dir/startup_bench.exe" "$rounds" "$(winepath -w "$dir/book/pagewickvantro.exe")" \
  "$(winepath -w "$dir/host/minimal_browser_host.exe")"
wineserver -k
