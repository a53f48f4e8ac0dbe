#!/usr/bin/env bash
# Takes the README's screenshots under Xvfb, written to docs/screenshots/*.png. On the player's road
# (/player, the stand-in browser and player controls): the sample book's launcher window, its
# whiteboard, its About window, and the whole screen with Notepad and the whiteboard opened from
# the page's buttons. On the engine road (the stand-in WebView2 runtime and the emulator): the
# launcher window with the movie's counter, the whiteboard and the About window (engine-*.png).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sample-book.sh

shots="$PWD/build/screenshots"
rm -rf "$shots"
mkdir -p "$shots" docs/screenshots
i686-w64-mingw32-g++-posix -std=c++20 -O2 -static -o "$shots/shoot.exe" scripts/screenshots/Shoot.cpp -lgdi32 -luser32

# The launcher and the program that drives it share one Wine desktop, which draws the windows'
# frames (Xvfb has no window manager).
cat > "$shots/run.sh" <<'INNER'
set -u
# Start the Wine session first: two programs starting it at once can lose one of them.
wine cmd /c exit >/dev/null 2>&1
wine explorer /desktop=pwv,1920x1200 "$1" ${4:-} >/dev/null 2>&1 &
launcher=$!
sleep 5
wine explorer /desktop=pwv,1920x1200 "$2" "$3" ${5:-}
code=$?
wait "$launcher"
exit $code
INNER
wineserver -k 2>/dev/null || true
xvfb-run -a -s "-screen 0 1920x1200x24" bash "$shots/run.sh" "$book/pagewickvantro.exe" "$shots/shoot.exe" "$(winepath -w "$shots")" /player
wineserver -w

# The engine road, opened twice so that the movie's counter shows a count that went on.
start_relay
trap stop_relay EXIT
for opening in 1 2; do
  xvfb-run -a -s "-screen 0 1920x1200x24" bash "$shots/run.sh" "$book/pagewickvantro.exe" "$shots/shoot.exe" "$(winepath -w "$shots")" "" --engine
  wineserver -w
done

for name in launcher whiteboard about sample-run engine-launcher engine-whiteboard engine-about; do
  python3 scripts/screenshots/bmp-to-png.py "$shots/$name.bmp" "docs/screenshots/$name.png"
done
echo "Screenshots are in docs/screenshots/."
