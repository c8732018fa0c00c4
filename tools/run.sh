#!/usr/bin/env bash
# Installs what is missing, builds and starts the simulator.
# Arguments are passed on: [eeprom-file [sd-directory [settings-directory]]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target simu -j"$(nproc)"
eeprom=${1:-eeprom.bin}
sd=${2:-sdcard}
mkdir -p "$sd"
shift $(( $# > 2 ? 2 : $# )) || true
exec "$root/build/simu" "$eeprom" "$sd" "$@"
