#!/bin/bash
# Draws the LCD gallery (every font, the special glyphs and icons, numbers, primitives)
# and writes it as a PNG at 4x: tools/lcd-gallery.sh [build-dir] [output.png]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="${2:-$root/doc/lcd-gallery.png}"
mkdir -p "$(dirname "$out")"
MORVEX_LCD_GALLERY="$(realpath -m "$out")" "$build/tests/morvex_tests" --gtest_filter='LcdGallery.*' >/dev/null
echo "written $out"
