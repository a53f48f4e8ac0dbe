#!/usr/bin/env bash
# Start-up time under Wine, on both roads, each against the least program that does the same.
#
# The player's road: the launcher on a good book whose player storage exists, against the least
# program that shows the same browser control (one window, COM, the system's AtlAxWin container),
# timed from the start of the process to its first visible window over the work area.
#
# The engine road: the launcher on the sample book with the stand-in WebView2 runtime's loader DLL
# and the emulator beside it, against the least program that loads the same loader DLL by its full
# path, serves the same folder under the same virtual host, adds the same document-created script
# and navigates to the same page (bench/win32/MinimalEngineHost.cpp), on the same engine profile.
# Timed from the start of the process to the page's first script and to the movie's first frame
# (the emulator's loadedmetadata, then the next animation frame, in which the emulator has run and
# drawn the movie's first frame), as the page records them: the bench's copy of the launching page
# gets a first script that writes Date.now() to the console, which the relay appends to a file.
# The relay and the profile's Chromium are started before the first round (a round that is not
# counted), so neither interval holds their start.
#
# The programs are started in turn, ROUNDS times each (default 7); prints the medians and their
# ratios (launcher / least program), with the machine's load before and after.
#   bash scripts/startup-bench.sh [ROUNDS | --small] [player | engine]
#   (--small: one round on the player's road and two on the engine road; a road name runs only it)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-7}
engine_rounds=$rounds
if [ "$rounds" = --small ]; then
  rounds=1
  engine_rounds=2
fi
roads=${2:-player engine}
bash scripts/install-deps.sh
# The whole run in one display, so that Wine's session sees its size.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc)" --target pagewickvantro standin_player minimal_browser_host startup_bench \
  standin_WebView2Loader minimal_engine_host engine_startup_bench >/dev/null

dir="$PWD/build/startup-bench"
rm -rf "$dir/book" "$dir/host" "$dir/engine-book"
mkdir -p "$dir/book" "$dir/host" "$dir/engine-book"
cp -r sample/. "$dir/book/"
rm -rf "$dir/book/standin"
cp build/win32/pagewickvantro.exe "$dir/book/"
cp build/win32/bench/win32/minimal_browser_host.exe build/win32/bench/win32/minimal_engine_host.exe "$dir/host/"
cp build/win32/bench/win32/startup_bench.exe build/win32/bench/win32/engine_startup_bench.exe \
   build/win32/tests/fixtures/player-standin/standin-player.dll "$dir/"

# The engine road's book: the sample with the loader DLL and the emulator beside the launcher, and
# the page's marks as the launching page's first script (after the title, which the launcher looks
# for in the first lines).
cp -r sample/. "$dir/engine-book/"
cp build/win32/pagewickvantro.exe build/win32/tests/standin-webview2/WebView2Loader/WebView2Loader.dll "$dir/engine-book/"
bash scripts/lay-out-emulator.sh "$dir/engine-book" >/dev/null
marks='<script>console.log("pwv-bench script " + Date.now());'
marks+=' addEventListener("loadedmetadata", function first() { removeEventListener("loadedmetadata", first, true);'
marks+=' requestAnimationFrame(function () { console.log("pwv-bench frame " + Date.now()); }); }, true);</script>'
sed -i "/<title>/a\\$marks" "$dir/engine-book/pagewickvantro.html"
grep -q 'pwv-bench script' "$dir/engine-book/pagewickvantro.html"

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

relay="$dir/relay"
# Nothing left running, whatever way the run ends.
cleanup() {
  bash tests/fixtures/standin-webview2/relay.sh stop "$relay"
  wineserver -k 2>/dev/null || true
}
trap cleanup EXIT

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores)"
wine cmd /c exit >/dev/null 2>&1  # Wine's own processes up before the first timing

for road in $roads; do
  case $road in
    player)
      echo "== the player's road: first visible window over the work area, $rounds rounds"
      wine "$dir/startup_bench.exe" "$rounds" "$(winepath -w "$dir/book/pagewickvantro.exe")" \
        "$(winepath -w "$dir/host/minimal_browser_host.exe")" ;;
    engine)
      echo "== the engine road (stand-in WebView2 runtime, Chromium through the relay): $engine_rounds rounds"
      rm -f "$relay/console.log"
      PWV_RELAY_CONSOLE_FILE="$relay/console.log" bash tests/fixtures/standin-webview2/relay.sh start "$relay"
      # No screencast: nobody looks at the view, and decoding frames would cost both programs a core.
      export PWV_STANDIN_RELAY="Z:$relay/relay.port" PWV_STANDIN_NO_VIEW=1
      book=$(winepath -w "$dir/engine-book")
      # The launcher's engine profile, which both programs use, as a reader's would be.
      profile="$appdata\\QuiroSys\\PWVantroViewer\\Engine"
      wine "$dir/engine_startup_bench.exe" "$engine_rounds" "$(winepath -w "$relay/console.log")" \
        "\"$book\\pagewickvantro.exe\"" \
        "\"$(winepath -w "$dir/host/minimal_engine_host.exe")\" \"$book\\WebView2Loader.dll\" \"$profile\" \"$book\" \"pagewickvantro.html?pn=\""
      bash tests/fixtures/standin-webview2/relay.sh stop "$relay" ;;
    *)
      echo "unknown road $road" >&2
      exit 2 ;;
  esac
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
