#!/usr/bin/env bash
# Builds the launcher, lays the sample book out beside it and starts it under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sample-book.sh
echo "$standins"

run() { if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi; }
set +e
run wine "$book/pagewickvantro.exe" "$@"
code=$?
echo "pagewickvantro.exe exited with code $code"
