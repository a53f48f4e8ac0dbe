#!/usr/bin/env bash
# Builds the sample book's ActionScript 3 movie, notes3.swf, from its Haxe source
# (scripts/sample-as3/) with Debian's haxe: an AVM2 movie for Flash Player 10, 640 x 44 at 12
# frames a second, on a background of its own. Haxe names the movie's boot class at random, so
# two builds differ in a few bytes; the tests and the checks play the one built from the source.
# Usage: bash scripts/make-sample-as3.sh [OUT.swf]   (by default sample/sample_opf_files/notes3.swf)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/sample/sample_opf_files/notes3.swf}")
if ! command -v haxe >/dev/null; then
  flock /tmp/pwv-apt.lock bash -c 'command -v haxe >/dev/null || { apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq haxe >/dev/null; }'
fi
mkdir -p "$(dirname "$out")"
cd "$root/scripts/sample-as3"
haxe -cp . -main Main -swf "$out" -swf-version 10 -swf-header 640:44:12:f3efe4
echo "wrote $out ($(stat -c %s "$out") bytes)"
