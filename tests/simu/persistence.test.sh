#!/usr/bin/env bash
# Settings and models survive a restart of the window program: a fresh start formats a new
# image; trim edits made with the keyboard are saved when the window is closed and on SIGTERM,
# even right after the edit, and are loaded again at the next start. The stored radio settings
# say "running" while the program runs and no longer after a clean shutdown.
set -euo pipefail

source "$(dirname "$0")/lib.sh"

layout=$("$inspect" layout)
read -r flag_byte flag_mask < <(awk '$1 == "unexpectedShutdown" { print $2, $3 }' <<<"$layout")

image=$work/eeprom.bin

# The running program's unexpected-shutdown flag, 0 or 1; empty when memory is not readable.
running_flag() {
  local hex
  hex=$(peek g_eeGeneral 1 "$flag_byte")
  [ -n "$hex" ] && echo $(( (16#$hex & flag_mask) != 0 ))
  return 0
}

now_ms() { date +%s%3N; }

# Presses a trim key of the focused window once; the model is dirty from then on.
trim_press() {
  hold "$1"
  xdotool keyup "$1"
}

# The trims the running program holds once they differ from $1 (after a short wait; empty when
# its memory is not readable).
changed_trims() {
  local before=$1 after="" i
  for i in 1 2 3 4 5; do
    after=$(running_trims)
    [ -z "$after" ] || [ "$after" != "$before" ] && break
    sleep 0.05
  done
  echo "$after"
}

# When the program was told to stop well within the one-second save delay after the key went
# down, the edit was still unsaved: then the shutdown itself must have written the model. (The
# radio's tick never runs ahead of the clock, so the delay cannot pass sooner.)
expect_saved_at_shutdown() {
  local what=$1 took=$2
  if [ "$took" -lt 700 ]; then
    sed -n '/morvexClose/,$p' "$work/out.txt" | grep -q 'eeprom write model' ||
      fail "$what: the shutdown did not write the edited model"
  fi
}

# First run: a fresh start on an empty directory formats a new image of the full size.
start_simu
wait_until 5 test -s "$image" || fail "no EEPROM image after start-up"
size=$(stat -c %s "$image")
[ "$size" -eq 32768 ] || fail "EEPROM image of $size bytes after start-up"
wait_until 5 image_has version 220 || fail "no radio settings in the new image"
grep -q 'storageEraseAll' "$work/out.txt" || fail "the empty image was not formatted"
# The running mark is saved in the background one second after start-up.
wait_until 5 image_has unexpectedShutdown 1 || fail "the image does not say the radio runs"
[ "$(running_flag)" != 0 ] || fail "the running program's settings do not say it runs"
defaults=$(image_field trims)
[ "$defaults" = "0 0 0 0" ] || fail "a new model with trims $defaults"

# F1 (left horizontal trim down), then the close button at once.
xdotool windowfocus --sync "$wid"
started=$(now_ms)
trim_press F1
edited=$(changed_trims "$defaults")
close_window
took=$(( $(now_ms) - started ))
[ -z "$edited" ] || [ "$edited" != "$defaults" ] || fail "F1 did not move a trim: $edited"
expect_exit_zero "close after a trim edit"
expect_saved_at_shutdown "close" "$took"
[ "$(stat -c %s "$image")" -eq 32768 ] || fail "EEPROM image resized"
image_has unexpectedShutdown 0 || fail "a clean close left the running mark in the image"
stored=$(image_field trims)
[ "$stored" != "$defaults" ] || fail "the trim edit was lost at close"
[ -z "$edited" ] || [ "$stored" = "$edited" ] || fail "stored trims $stored, the program had $edited"

# Second run: the same files load the edited model without formatting; an edit with F3 (left
# vertical trim down) right before SIGTERM, well within the save delay.
start_simu
sleep 0.3
! grep -q 'storageEraseAll' "$work/out.txt" || fail "the saved image was formatted again"
wait_until 3 running_trims_are "$stored" || fail "loaded trims $(running_trims), stored $stored"
xdotool windowfocus --sync "$wid"
started=$(now_ms)
trim_press F3
kill -TERM "$pid"
took=$(( $(now_ms) - started ))
expect_exit_zero "SIGTERM after a trim edit"
expect_saved_at_shutdown "SIGTERM" "$took"
image_has unexpectedShutdown 0 || fail "SIGTERM left the running mark in the image"
second=$(image_field trims)
# Both edits, on two different trims.
python3 - "$defaults" "$stored" "$second" <<'PY' || fail "trims $defaults, then $stored, then $second"
import sys
d, a, b = ([int(v) for v in s.split()] for s in sys.argv[1:])
changed = lambda x, y: [i for i in range(len(x)) if x[i] != y[i]]
first, then = changed(d, a), changed(a, b)
sys.exit(0 if len(first) == 1 and len(then) == 1 and first != then and a[first[0]] < 0 and b[then[0]] < 0 else 1)
PY

# Third run: both edits are back.
start_simu
sleep 0.3
wait_until 3 running_trims_are "$second" || fail "third start loaded trims $(running_trims), stored $second"
loaded=$(running_trims)
[ "$(running_flag)" != 0 ] || fail "the running program's settings do not say it runs"
close_window
expect_exit_zero "close without edits"
image_has trims "$second" || fail "trims $(image_field trims) after a close without edits, was $second"
image_has unexpectedShutdown 0 || fail "a clean close left the running mark in the image"

[ -n "$loaded" ] || echo "note: process memory not readable here, only the image was checked"
echo "persistence test passed"
