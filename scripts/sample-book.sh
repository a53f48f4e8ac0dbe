# Sourced by run-sample.sh and take-screenshots.sh (from the source folder): builds the launcher
# and the test stand-ins, lays the sample book out beside the launcher in build/sample-book/ and
# prepares a Wine prefix of its own (build/sample-wineprefix) in which the stand-ins are
# registered, the stand-in WebView2 runtime among them. Sets and exports: book, WINEPREFIX,
# WINEARCH, WINEDEBUG, standins and engine_note (one-line notes that say so); defines start_relay
# and stop_relay for the engine road's runs.
bash scripts/install-deps.sh

# Only these programs are built; the test programs stay configured for scripts/test.sh. The
# stand-ins are test fixtures, configured with the tests.
cmake --preset win32 -DPWV_BUILD_TESTS=ON >/dev/null
cmake --build --preset win32 -j "$(nproc)" --target pagewickvantro standin_player standin_browser pwv_fixture_calc \
  standin_EmbeddedBrowserWebView

book=build/sample-book
rm -rf "$book"
mkdir -p "$book"
cp -r sample/. "$book/"
cp build/win32/pagewickvantro.exe "$book/"
# The emulator's files, which the engine road needs beside the program.
bash scripts/lay-out-emulator.sh "$book" >/dev/null
# The ActionScript 3 movie as its source builds it.
bash scripts/make-sample-as3.sh "$book/sample_opf_files/notes3.swf" >/dev/null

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
# Wine has no HTML engine either: the stand-in browser control takes the place of Wine's own in
# this prefix. It shows the page's title, its buttons (which work) and its last status text.
cp build/win32/tests/standin-browser.dll "$standin/"
wine reg add 'HKCR\CLSID\{8856F961-340A-11D0-A96B-00C04FD705A2}\InprocServer32' /ve \
  /d "$(winepath -w "$standin/standin-browser.dll")" /f >/dev/null 2>&1
# Text files open in Notepad, as on Windows: a new prefix has Notepad's entry but not the extension's.
wine reg add 'HKCR\.txt' /ve /d txtfile /f >/dev/null 2>&1
# Nor a calculator: the fixture Calc.exe (window class "CalcFrame") stands in, in the system folder
# from which the launcher starts it.
cp build/win32/tests/companions/Calc.exe "$WINEPREFIX/drive_c/windows/system32/Calc.exe"
# Nor a WebView2 runtime: the stand-in one (tests/fixtures/standin-webview2: Chromium through a
# Node relay) installed in this prefix as the field's runtime is found, through its registry value.
bash tests/fixtures/standin-webview2/install-runtime.sh \
  build/win32/tests/standin-webview2/EmbeddedBrowserWebView/EmbeddedBrowserWebView.dll
engine_note="Note: stand-ins are set up in $WINEPREFIX so that the book can be tried under Wine on the engine road: the WebView2 runtime (Chromium through a Node relay; the view shows the page as Chromium renders it, the movies play in the emulator laid out beside the launcher) and Calc.exe; --player takes the player's road with the stand-in browser and player controls."
standins="Note: stand-ins are registered in $WINEPREFIX so that the book can be tried under Wine: the browser control (a plain view of the page: its title, working buttons and status line), the player control (shows the movie's path, plays nothing) and Calc.exe; on Windows the book runs with the real ones."
# Let this Wine session end, so that the run that follows starts one that sees the display's size.
# Wine's driver host (winedevice.exe) can keep a session from ending after its last program (a
# run before this one): ended after a while.
timeout 20 wineserver -w || wineserver -k

# The stand-in runtime's relay for one run (its own Chromium profile per user data folder).
relay_state="$PWD/build/sample-relay"
start_relay() {
  bash tests/fixtures/standin-webview2/relay.sh start "$relay_state"
  export PWV_STANDIN_RELAY="Z:$relay_state/relay.port"
}
stop_relay() { bash tests/fixtures/standin-webview2/relay.sh stop "$relay_state"; }
