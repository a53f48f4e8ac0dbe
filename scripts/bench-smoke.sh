#!/usr/bin/env bash
# CI: every benchmark program once in its small mode (few rounds, a small tree), so that a moved
# path or a broken benchmark fails the build. Their figures are printed, not checked. Expects
# both presets built (scripts/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
# One display for the Wine runs.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

for bench in build/host/bench/md5_bench build/host/bench/page_bench build/host/bench/sharedobjects_bench; do
  echo "== $bench --small"
  "$bench" --small
done

echo "== folder_walk_bench.exe --small"
build/win32/wine-run.sh --setup
build/win32/wine-run.sh build/win32/bench/win32/folder_walk_bench.exe --small
build/win32/wine-run.sh --cleanup

# Both roads: the engine road starts the stand-in runtime's relay and Chromium for itself.
echo "== scripts/startup-bench.sh --small"
bash scripts/startup-bench.sh --small
