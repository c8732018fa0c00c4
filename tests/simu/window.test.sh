#!/usr/bin/env bash
# The desktop window under a virtual X server: keys, trims and switches reach the board, the
# snapshot key writes the next free PNG, and closing the window or SIGTERM end the program
# within two seconds with status 0.
set -euo pipefail

source "$(dirname "$0")/lib.sh"

mkdir -p "$work/sd"
touch "$work/snapshot_01.png"

# First run: drive it and close it as a window manager does.
start_simu
xdotool windowfocus --sync "$wid"
sleep 0.3
grep -q '^Model size = 6604' "$work/out.txt" || fail "no model size line"

hold Return
keys=$(peek keysStates 14)
xdotool keyup Return
hold F7
trims=$(peek trimsStates 8)
xdotool keyup F7
before=$(peek switchesStates 8)
hold a
xdotool keyup a
sleep 0.05
hold f
xdotool keyup f
sleep 0.05
after=$(peek switchesStates 8)
if [ -n "$keys" ]; then
  [ "${keys:4:2}" = 01 ] || fail "Return did not hold ENTER: $keys"
  [ "${trims:12:2}" = 01 ] || fail "F7 did not hold the right horizontal trim: $trims"
  [ "${before:0:2}" = ff ] || fail "SA does not start up: $before"
  [ "${after:0:2}" = 00 ] || fail "a did not move SA to the middle: $after"
  [ "${after:10:2}" = 01 ] || fail "f did not move SF down: $after"
  [ "$(peek keysStates 14)" = 0000000000000000000000000000 ] || fail "keys stay pressed"
  # A key still held when the focus goes elsewhere is released for the radio.
  hold Up
  [ "$(peek keysStates 14)" = 0000000001000000000000000000 ] || fail "Up did not hold PLUS"
  python3 "$source_dir/tools/x11_window.py" unfocus
  sleep 0.15
  [ "$(peek keysStates 14)" = 0000000000000000000000000000 ] || fail "PLUS held without focus"
  xdotool keyup Up
  xdotool windowfocus --sync "$wid"
  sleep 0.1
else
  echo "note: process memory not readable here, board state not checked"
fi

# Drag stick 1 (the slider at 10,110 of its panel) from the middle to the right end.
if [ -n "$keys" ]; then
  drag_stick1_right
  sticks=$(peek analogsStates 18)
  stick1=$(( 16#${sticks:2:2}${sticks:0:2} ))
  [ "$stick1" -gt 512 ] && [ "$stick1" -le 1024 ] || fail "stick 1 reads $stick1 after the drag: $sticks"
  [ "${sticks:4}" = 00000000000000000000000000000000 ] || fail "other analogs moved: $sticks"
  xdotool mousemove 0 0
fi

take_snapshot "$work/snapshot_02.png"
[ ! -s "$work/snapshot_01.png" ] || fail "existing snapshot_01.png overwritten"
grep -q '^Snapshot written: snapshot_02.png' "$work/out.txt" || fail "no snapshot message"
xdotool key shift+s
sleep 0.3
[ ! -e "$work/snapshot_03.png" ] || fail "Shift+S took a snapshot"

size=$("$png_inspect" size "$work/snapshot_02.png") || fail "unreadable snapshot"
[ "$size" = 428x132 ] || fail "snapshot size $size"
# The LCD fills the frame exactly: inside the 2-pixel border every colour comes from one
# backlight palette with the level-0 background most common; the border is not LCD colour.
lcd_colours=$("$png_inspect" colours "$work/snapshot_02.png" 2 2 424 128 | awk '{print $1}') ||
  fail "unreadable snapshot"
border_colours=$("$png_inspect" colours "$work/snapshot_02.png" 2 2 424 128 out | awk '{print $1}') ||
  fail "unreadable snapshot"
python3 - "$lcd_colours" "$border_colours" <<'PY' || fail "LCD colours: $lcd_colours; border: $border_colours"
import sys
lcd, border = sys.argv[1].split(), set(sys.argv[2].split())
on = ["#%02X%02X%02X" % (47 - 47 * z // 15, 123 - 123 * z // 15, 227 - 227 * z // 15) for z in range(16)]
off = ["#%02X%02X%02X" % ((200 - 200 * z // 15,) * 3) for z in range(16)]
palette = on if lcd[0] in on else off
ok = set(lcd) <= set(palette) and lcd[0] == palette[0] and palette[0] not in border
if ok and len(lcd) == 1:
    print("note: the LCD shows a blank screen")
sys.exit(0 if ok else 1)
PY

xprop -id "$wid" WM_PROTOCOLS | grep -q WM_DELETE_WINDOW || fail "window does not accept WM_DELETE_WINDOW"
close_window
expect_exit_zero "close"
# The first start formatted a new image file: the whole 32 KiB image.
[ -f "$work/eeprom.bin" ] || fail "no EEPROM image file"
size=$(stat -c %s "$work/eeprom.bin")
[ "$size" -eq 32768 ] || fail "EEPROM image of $size bytes"

# Second run: SIGTERM.
start_simu
sleep 0.5
kill -TERM "$pid"
expect_exit_zero "SIGTERM"

echo "window test passed"
