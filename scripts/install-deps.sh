#!/usr/bin/env bash
# Installs what the build and the tests need on Debian (run as root); installs nothing that is there.
set -euo pipefail

need=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

for p in cmake make g++ googletest libgtest-dev libpugixml-dev libssl-dev \
         g++-mingw-w64-i686 binutils-mingw-w64-i686 wine xvfb xauth \
         nlohmann-json3-dev chromium haxe; do
  have "$p" || need+=("$p")
done
# Node.js may come from elsewhere with its own npm (Debian's npm then conflicts): ask for the
# commands, not the packages.
command -v node >/dev/null || need+=(nodejs)
command -v npm >/dev/null || need+=(npm)
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  need+=("wine32:i386")
elif ! have wine32:i386; then
  need+=("wine32:i386")
fi

if [ ${#need[@]} -gt 0 ]; then
  # Others may install at the same time: one apt at a time.
  exec 9>/tmp/pwv-apt.lock
  flock 9
  echo "Installing: ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${need[@]}" >/dev/null
fi
