#!/usr/bin/env bash
# The desktop window under a virtual X server: from the main view the PAGE key reaches the
# channel monitor after the three panels, moving a stick slider changes the channel values it
# shows, and EXIT goes back to the main view.
set -euo pipefail

source "$(dirname "$0")/lib.sh"
for tool in convert xwininfo nm; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 0; }
done

press() {  # press KEY: held long enough for the 10 ms poll, then released and let settle
  xdotool keydown "$1"
  sleep 0.15
  xdotool keyup "$1"
  sleep 0.3
}

shots=0
snapshot() {  # snapshot NAME: the LCD as the window shows it, at 2x inside a 2-pixel border
  shots=$((shots + 1))
  local file
  file=$(printf '%s/snapshot_%02d.png' "$work" "$shots")
  take_snapshot "$file"
  mv "$file" "$work/$1.png"
}

same_area() {  # same_area A B X Y W H: both snapshots show the same pixels there
  local a b
  a=$(convert "$work/$1.png" -crop "$(($5 * 2))x$(($6 * 2))+$(($3 * 2 + 2))+$(($4 * 2 + 2))" +repage rgb:- | md5sum)
  b=$(convert "$work/$2.png" -crop "$(($5 * 2))x$(($6 * 2))+$(($3 * 2 + 2))+$(($4 * 2 + 2))" +repage rgb:- | md5sum)
  [ "$a" = "$b" ]
}

pointer() {  # pointer HEX: a little-endian 64-bit value
  local value=0 i
  for i in 7 6 5 4 3 2 1 0; do value=$((value * 256 + 16#${1:$((i * 2)):2})); done
  echo "$value"
}

symbol() { nm "$simu" | awk -v s="$1" '$3 == s {print $1}'; }

page_is() {  # page_is SYMBOL: the page at level 0 is that function (when memory can be read)
  [ -n "$main_addr" ] || return 0
  local handlers
  handlers=$(peek menuHandlers 8)
  # the start-up page is the main view: the distance between functions is the symbol table's
  [ "$(pointer "$handlers")" -eq $((main_addr - 16#$(symbol _Z12menuMainViewt) + 16#$(symbol "$1"))) ]
}

start_simu
xdotool windowfocus --sync "$wid"
sleep 1

# Where the main view function sits in this process, to recognise pages by address.
handlers=$(peek menuHandlers 8)
main_addr=""
if [ -n "$handlers" ]; then
  main_addr=$(pointer "$handlers")
else
  echo "note: process memory not readable here, pages checked on the screen only"
fi

snapshot main

press Next
press Next
press Next
snapshot monitor
same_area main monitor 0 10 212 54 && fail "PAGE three times left the screen as it was"
page_is _Z27menuMainViewChannelsMonitort || fail "PAGE three times did not reach the channel monitor"

drag_stick1_right
xdotool mousemove 0 0
xdotool windowfocus --sync "$wid"
sleep 0.4
snapshot moved
# The channels of the default model's sticks are the first four rows of the left column.
same_area monitor moved 0 9 106 28 && fail "the channel values did not change with the stick"
same_area monitor moved 108 9 104 55 || fail "channels 9-16 changed without a reason"

press BackSpace
snapshot back
# below the top bar (clock, blinking colon) the main view is back as it was
same_area main back 0 10 212 54 || fail "EXIT did not bring the main view back"
page_is _Z12menuMainViewt || fail "EXIT did not return to the main view"

close_window
expect_exit_zero "close"
echo "channel monitor window test passed"
