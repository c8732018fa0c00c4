#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (default 60 s).
# Usage: bash tools/fuzz.sh [seconds]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
bash "$root/tools/setup.sh"
command -v clang++ >/dev/null || {
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq clang
}
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -DMORVEX_FUZZ=ON -DMORVEX_BUILD_TESTS=OFF \
  -DMORVEX_BUILD_BENCH=OFF -DMORVEX_BUILD_SIMU=OFF >/dev/null
cmake --build "$root/build-fuzz" -j"$(nproc)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in "$root"/build-fuzz/tests/fuzz/*_fuzz; do
  name=$(basename "$target" _fuzz)
  mkdir -p "$work/$name"
  cp -r "$root/tests/fuzz/corpus/$name/." "$work/$name/" 2>/dev/null || true
  echo "== $name for $seconds s"
  "$target" -max_total_time="$seconds" -max_len=33000 "$work/$name"
done
