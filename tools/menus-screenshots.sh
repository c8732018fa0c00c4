#!/bin/bash
# Writes the pictures of the main view panels, the channel monitor, the statistics page and
# the main view's popup into doc/ at 4x: tools/menus-screenshots.sh [build-dir] [output-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="${2:-$root/doc}"
mkdir -p "$out"
MORVEX_SCREENS_DIR="$(realpath -m "$out")" "$build/tests/morvex_tests" --gtest_filter='ScreensGallery.*' >/dev/null
echo "written to $out"
