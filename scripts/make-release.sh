#!/usr/bin/env bash
# Makes the release: build/release/pagewickvantro-<version>/ and its zip beside it, holding
#   pagewickvantro.exe                       the win32 build (built here when missing or stale),
#                                            without its debug sections and symbols
#   PagewickVantroSystem/emulator/           the pinned emulator with its licence texts
#   README.txt, NOTICE.txt                   the reader's note and the third-party notices
# No loader DLL of the engine and no test fixture go in: the launcher finds the installed runtime.
# Usage: bash scripts/make-release.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

version=$(sed -n 's/^project(pagewickvantro VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "no version in CMakeLists.txt" >&2; exit 1; }
if [ ! -f build/win32/CMakeCache.txt ]; then
  bash scripts/install-deps.sh
  cmake --preset win32 >/dev/null
fi
cmake --build --preset win32 -j "$(nproc)" --target pagewickvantro >/dev/null

name=pagewickvantro-$version
out=build/release/$name
rm -rf "$out" "build/release/$name.zip"
mkdir -p "$out"
# The build carries debug sections and symbols; the release doesn't. They are kept beside the
# release (build/release/pagewickvantro.exe.debug, never in the zip), linked from the exe by name.
debug=build/release/pagewickvantro.exe.debug
i686-w64-mingw32-objcopy --only-keep-debug build/win32/pagewickvantro.exe "$debug"
i686-w64-mingw32-strip --strip-all -o "$out/pagewickvantro.exe" build/win32/pagewickvantro.exe
(cd build/release && i686-w64-mingw32-objcopy --add-gnu-debuglink=pagewickvantro.exe.debug "$name/pagewickvantro.exe")
exe_bytes=$(stat -c %s "$out/pagewickvantro.exe")
echo "release: pagewickvantro.exe is $exe_bytes bytes (the build's: $(stat -c %s build/win32/pagewickvantro.exe))"
# A figure, not a timing: the exe must stay small enough to hand around.
exe_limit=1500000
[ "$exe_bytes" -le "$exe_limit" ] || { echo "release: pagewickvantro.exe is over $exe_limit bytes" >&2; exit 1; }
bash scripts/lay-out-emulator.sh "$out" >/dev/null
# Notepad before Windows 10 shows only CR LF line ends.
for note in README.txt NOTICE.txt; do sed 's/\r\?$/\r/' "packaging/$note" > "$out/$note"; done

# What must be there, and what must never be.
for file in pagewickvantro.exe README.txt NOTICE.txt PagewickVantroSystem/emulator/ruffle.js \
            PagewickVantroSystem/emulator/package.json PagewickVantroSystem/emulator/whiteboard.html \
            PagewickVantroSystem/emulator/LICENSE_MIT PagewickVantroSystem/emulator/LICENSE_APACHE; do
  [ -s "$out/$file" ] || { echo "release: $file is missing" >&2; exit 1; }
done
unwanted=$(cd "$out" && find . -type f \( -iname 'WebView2Loader.dll' -o -iname '*.dll' -o -iname '*.map' \
  -o -iname 'Calc.exe' -o -iname '*standin*' -o -iname '*test*' \) | sort)
[ -z "$unwanted" ] || { echo "release: must not ship $unwanted" >&2; exit 1; }

(cd build/release && python3 -m zipfile -c "$name.zip" "$name")
echo "release: $root/build/release/$name.zip ($(du -k "build/release/$name.zip" | cut -f1) KB):"
python3 -m zipfile -l "build/release/$name.zip" | sed 's/^/  /'
