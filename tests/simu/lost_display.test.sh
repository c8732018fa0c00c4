#!/usr/bin/env bash
# The X server goes away under the running program 0.2 s after an edit: the program shuts the
# radio down as at a window close (the edit is saved, the EEPROM device stops), says in one line
# that the display was lost and ends within 2 s with status 3, without a core dump. The next
# start shows the edit.
set -euo pipefail

MORVEX_OWN_X_SERVER=1
source "$(dirname "$0")/lib.sh"

# A crash would leave a core file in the program's directory, where core files are written.
ulimit -c unlimited

start_x_server
start_simu
xdotool windowfocus --sync "$wid"
# The running mark is saved one second after start-up: from then on nothing is dirty.
wait_until 5 image_has unexpectedShutdown 1 || fail "the image does not say the radio runs"
defaults=$(image_field trims)
[ "$defaults" = "0 0 0 0" ] || fail "a new model with trims $defaults"

# F3: left vertical trim down; the model is saved one second later unless the program ends.
xdotool keydown F3 sleep 0.05 keyup F3
sleep 0.2
kill -KILL "$x_pid"
wait "$x_pid" 2>/dev/null || true
x_pid=""

wait_exit "lost display"
[ "$exit_status" -eq 3 ] || fail "exit status $exit_status after the display was lost"
[ "$(grep -c 'display was lost' "$work/out.txt")" -eq 1 ] || fail "not one line about the lost display"
! grep -q 'X Fatal error' "$work/out.txt" || fail "the toolkit's fatal error handler ran"
compgen -G "$work/core*" >/dev/null && fail "core dump: $(ls "$work"/core*)"
sed -n '/display lost/,$p' "$work/out.txt" | grep -q 'eeprom write model' ||
  fail "the shutdown did not write the edited model"
image_has unexpectedShutdown 0 || fail "the image still says the radio runs"
stored=$(image_field trims)
[ "$stored" != "$defaults" ] || fail "the trim edit was lost with the display"

# A new display, a new start: the edit is there.
start_x_server
start_simu
sleep 0.3
grep -q 'storageEraseAll' "$work/out.txt" && fail "the image was formatted again"
wait_until 3 running_trims_are "$stored" || fail "the restart loaded trims $(running_trims), stored $stored"
close_window
expect_exit_zero "close after the restart"
[ "$(image_field trims)" = "$stored" ] || fail "trims $(image_field trims) after the restart, stored $stored"
echo "lost display test passed"
