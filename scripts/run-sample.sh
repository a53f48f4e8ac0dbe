#!/usr/bin/env bash
# Builds the launcher, lays the sample book out beside it and starts it under Wine: on the engine
# road (the stand-in WebView2 runtime and the emulator) by default, on the player's road with
# --player (which also passes /player). Other arguments go to the launcher.
set -euo pipefail
cd "$(dirname "$0")/.."
player=
args=()
for a in "$@"; do
  if [ "$a" = --player ]; then player=1; else args+=("$a"); fi
done
source scripts/sample-book.sh
if [ -n "$player" ]; then
  echo "$standins"
  args+=(/player)
else
  echo "$engine_note"
  start_relay
  trap stop_relay EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
fi

run() { if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi; }
# Wine's own services (services.exe, winedevice.exe and its drivers) start with a session and write
# to the terminal of the program that started it. In a new prefix's first session, winedevice.exe
# can die of a page fault in Wine's ntoskrnl.exe (IoCreateDevice) while the launcher goes on. So a
# quiet program starts the session, its output (and the services') into a log, and the launcher
# joins it.
session_log=build/sample-wine-session.log
set +e
run bash -c 'log=$1; shift; wineserver -p 10; wine cmd /c exit >"$log" 2>&1; exec wine "$@"' session \
  "$session_log" "$book/pagewickvantro.exe" ${args[@]+"${args[@]}"}
code=$?
echo "pagewickvantro.exe exited with code $code"
