#!/usr/bin/env bash
# Lays the SWF emulator out in a book folder, as the launcher's engine road needs it:
#   <book>/PagewickVantroSystem/emulator/  ruffle.js, the script chunks and WebAssembly files it
#   loads, the package's package.json (the About window reads its version), the licence texts as
#   the package ships them, and whiteboard.html (the whiteboard's page on that road).
# The emulator comes from the npm package pinned in packaging/emulator/package-lock.json.
# Usage: bash scripts/lay-out-emulator.sh <book folder>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 1 ] && [ -d "$1" ] || { echo "usage: $0 <book folder>" >&2; exit 2; }
source "$root/scripts/npm-package.sh"
npm_package "$root/packaging/emulator"

from=$root/packaging/emulator/node_modules/@ruffle-rs/ruffle
to=$1/PagewickVantroSystem/emulator
rm -rf "$to"
mkdir -p "$to"
# The source maps and the package's README are for the emulator's own developers.
cp "$from"/ruffle.js "$from"/core.ruffle.*.js "$from"/*.wasm "$from"/package.json \
   "$from"/LICENSE_MIT "$from"/LICENSE_APACHE "$to/"
cp "$root/packaging/emulator/whiteboard.html" "$to/"

# A later version may name its chunks differently: every file ruffle.js names must be there.
missing=0
for name in $(grep -o '"[0-9a-f]\{20\}"' "$to/ruffle.js" | tr -d '"' | sort -u); do
  [ -f "$to/core.ruffle.$name.js" ] || { echo "missing chunk core.ruffle.$name.js" >&2; missing=1; }
done
for name in $(grep -oh '[0-9a-f]\{20\}\.wasm' "$to"/*.js | sort -u); do
  [ -f "$to/$name" ] || { echo "missing $name" >&2; missing=1; }
done
[ "$missing" -eq 0 ]
echo "laid out the emulator $(sed -n 's/.*"version":"\([^"]*\)".*/\1/p' "$to/package.json") in $to"
