#!/usr/bin/env bash
# Installs the Debian packages the project needs; quick when they are all there.
set -euo pipefail
# Besides building, the tests run: Xvfb and xvfb-run (xvfb, with xauth), xdotool, xwininfo and
# xprop (x11-utils), nm (binutils), python3 with libX11 through ctypes (libx11-dev brings it);
# snapshots are compared by the project's own png_inspect, so no image program is needed.
packages=(
  g++ cmake make pkg-config git python3 binutils
  libfox-1.6-dev libsdl2-dev liblua5.2-dev libpng-dev libx11-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool x11-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
