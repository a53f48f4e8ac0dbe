#!/usr/bin/env bash
# Installs what the fuzz preset needs on Debian (run as root): clang-16 with its fuzzer and
# sanitizer run-times, and llvm-symbolizer for readable reports. Installs nothing that is there.
set -euo pipefail

need=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

for p in cmake make clang-16 libclang-rt-16-dev llvm-16 libpugixml-dev libssl-dev nlohmann-json3-dev; do
  have "$p" || need+=("$p")
done

if [ ${#need[@]} -gt 0 ]; then
  # Others may install at the same time: one apt at a time.
  exec 9>/tmp/pwv-apt.lock
  flock 9
  echo "Installing: ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${need[@]}" >/dev/null
fi
