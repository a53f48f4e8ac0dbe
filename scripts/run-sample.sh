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
set +e
run wine "$book/pagewickvantro.exe" ${args[@]+"${args[@]}"}
code=$?
echo "pagewickvantro.exe exited with code $code"
