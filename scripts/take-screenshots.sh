#!/usr/bin/env bash
# Takes the README's screenshots under Xvfb: the sample book's launcher window, its whiteboard,
# its About window, and the whole screen with Notepad and the whiteboard opened from the page's
# buttons, written to docs/screenshots/*.png.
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
wine explorer /desktop=pwv,1920x1200 "$1" >/dev/null 2>&1 &
launcher=$!
sleep 5
wine explorer /desktop=pwv,1920x1200 "$2" "$3"
code=$?
wait "$launcher"
exit $code
INNER
wineserver -k 2>/dev/null || true
xvfb-run -a -s "-screen 0 1920x1200x24" bash "$shots/run.sh" "$book/pagewickvantro.exe" "$shots/shoot.exe" "$(winepath -w "$shots")"
wineserver -w

for name in launcher whiteboard about sample-run; do
  python3 scripts/screenshots/bmp-to-png.py "$shots/$name.bmp" "docs/screenshots/$name.png"
done
echo "Screenshots are in docs/screenshots/."
