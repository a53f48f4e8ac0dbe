# Sourced by run-sample.sh and take-screenshots.sh (from the source folder): builds the launcher
# and the stand-in player control, lays the sample book out beside the launcher in
# build/sample-book/ and prepares a Wine prefix of its own (build/sample-wineprefix) in which
# the stand-in is registered. Sets and exports: book, WINEPREFIX, WINEARCH, WINEDEBUG.
bash scripts/install-deps.sh

# Only these programs are built; the test programs stay configured for scripts/test.sh.
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc)" --target pagewickvantro standin_player

book=build/sample-book
rm -rf "$book"
mkdir -p "$book"
cp -r sample/. "$book/"
cp build/win32/pagewickvantro.exe "$book/"

export WINEPREFIX="$PWD/build/sample-wineprefix" WINEARCH=win32 WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  # No Mono or Gecko installers: they would wait for a click.
  WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1
  wineserver -w
fi

# Wine has no player control, and the launcher opens no book without one. Register the test
# stand-in (a control that shows the movie's path and plays nothing) in this prefix, and give it
# the local-storage folder the real player makes on its first movie, so that the book opens at once.
standin="$PWD/build/sample-standin"
mkdir -p "$standin"
cp build/win32/tests/fixtures/player-standin/standin-player.dll "$standin/"
wine reg add 'HKCR\CLSID\{D27CDB6E-AE6D-11cf-96B8-444553540000}\InprocServer32' /ve \
  /d "$(winepath -w "$standin/standin-player.dll")" /f >/dev/null 2>&1
appdata=$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')
mkdir -p "$(winepath -u "$appdata")/Macromedia/Flash Player/#SharedObjects/STANDIN/localhost"
# Let this Wine session end, so that the run that follows starts one that sees the display's size.
wineserver -w
