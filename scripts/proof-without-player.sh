#!/usr/bin/env bash
# Plays the sample book's movie without Flash Player: Debian's Chromium, headless, opens the
# launching page with the open-source SWF emulator (npm package @ruffle-rs/ruffle) added, shows
# that the movie's counter survives a reload and a restart, and prints where and in what form the
# emulator stored it, compared with the player's stored-file format. Writes its files to
# build/proof-without-player/ and the screenshot shown in docs/design/without-player.md.
# As root on Debian; installs what is missing and can be run again.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
helper=$root/scripts/proof-without-player
out=$root/build/proof-without-player

apt_install() {
    flock /tmp/pwv-apt.lock apt-get update -q
    DEBIAN_FRONTEND=noninteractive flock /tmp/pwv-apt.lock apt-get install -y -q "$@"
}

missing=()
[ -x /usr/bin/chromium ] || missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing ${missing[*]}"
    apt_install "${missing[@]}"
fi

# The packages pinned in the lock file, installed again only when the lock file changed.
stamp=$helper/node_modules/.package-lock.json
if [ ! -f "$stamp" ] || [ "$helper/package-lock.json" -nt "$stamp" ] \
    || [ ! -f "$helper/node_modules/@ruffle-rs/ruffle/ruffle.js" ]; then
    echo "installing the emulator and the browser driver from the npm registry"
    (cd "$helper" && npm ci --no-audit --no-fund --loglevel=error)
fi

rm -rf "$out"
mkdir -p "$out"
node "$helper/proof.js" \
    --book "$root/sample" \
    --emulator "$helper/node_modules/@ruffle-rs/ruffle" \
    --out "$out" \
    --screenshot "$root/docs/design/without-player.png" \
    --chromium /usr/bin/chromium
