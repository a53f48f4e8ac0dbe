#!/usr/bin/env bash
# The README's run command, unattended: starts scripts/run-sample.sh on each road under its own
# Xvfb, waits for the launcher's window, closes it as a user would (WM_CLOSE through taskkill,
# without /F) and checks that the launcher ended with 0.
#   bash scripts/check-run-sample.sh
set -euo pipefail
cd "$(dirname "$0")/.."
export WINEPREFIX="$PWD/build/sample-wineprefix" WINEARCH=win32 WINEDEBUG=-all

for road in --engine --player; do
  log=build/check-run-sample${road}.log
  mkdir -p build
  args=()
  [ "$road" = --player ] && args=(--player)
  display=90
  while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  DISPLAY=":$display" bash scripts/run-sample.sh ${args[@]+"${args[@]}"} >"$log" 2>&1 &
  runner=$!
  # The build and the prefix come first, then the window with the book's title; a few seconds
  # later for the page, the launcher is closed as a user would, by its window.
  shown=
  for _ in $(seq 1 900); do
    kill -0 "$runner" 2>/dev/null || break
    if DISPLAY=":$display" xwininfo -root -tree 2>/dev/null | grep '"Pagewick Vantro Sample Book"' >/dev/null; then
      shown=1
      sleep 10
      wine taskkill /IM pagewickvantro.exe >/dev/null 2>&1 || true
      break
    fi
    sleep 1
  done
  # A launcher that never showed its window is ended with its session.
  [ -n "$shown" ] || { kill "$runner" 2>/dev/null; wineserver -k 2>/dev/null; }
  code=0
  wait "$runner" || code=$?
  kill "$xvfb" 2>/dev/null || true
  if [ -z "$shown" ] || [ "$code" != 0 ] || ! grep -q '^pagewickvantro.exe exited with code 0$' "$log"; then
    echo "run-sample $road: FAILED (window shown: ${shown:-no}, script's code $code); its output:" >&2
    tail -30 "$log" >&2
    exit 1
  fi
  echo "run-sample $road: the launcher showed the book and ended with 0 when its window was closed"
done
