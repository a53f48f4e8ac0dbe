#!/usr/bin/env bash
# Builds both presets, runs every test, makes the release zip and checks the emulator's pages and
# the stored files it writes.
# PWV_SANITIZE=ON builds the host side with ASan/UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
cmake --preset host -DPWV_SANITIZE="${PWV_SANITIZE:-OFF}" -DPWV_BUILD_TESTS=ON >/dev/null
cmake --build --preset host -j "$jobs"
ctest --preset host
# The launcher's save decision on what the pinned emulator writes of a table of stored files.
bash scripts/check-emulator-forms.sh

# The pinned packages of the stand-in WebView2 runtime's relay (npm ci when its lock changed).
bash tests/fixtures/standin-webview2/relay.sh install
cmake --preset win32 -DPWV_BUILD_TESTS=ON >/dev/null
cmake --build --preset win32 -j "$jobs"
# The release zip from this build: a path that moved, or an exe grown too big, breaks the build
# here. Its size is the one line kept.
bash scripts/make-release.sh | grep '^release: pagewickvantro.exe is'
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset win32

# The engine road's pages in headless Chromium with the pinned emulator.
bash scripts/check-emulator-pages.sh
