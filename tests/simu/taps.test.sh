#!/usr/bin/env bash
# Taps whose press and release come 5 ms apart, as remote desktops and automation tools send
# them, reach the radio one press each while other processes keep every core busy: three PAGE
# taps go from the main view to the channel monitor, and ten taps of a trim button move the trim
# by exactly ten steps.
set -euo pipefail

source "$(dirname "$0")/lib.sh"

tap() {  # tap KEY: press and release 5 ms apart, then time for the radio before the next tap
  xdotool keydown --delay 0 "$1" sleep 0.005 keyup --delay 0 "$1"
  sleep 0.4
}

start_on_main_view
defaults=$(image_field trims)
[ "$defaults" = "0 0 0 0" ] || fail "a new model with trims $defaults"

load_all_cores
tap Next
tap Next
tap Next
expect_channel_monitor "three PAGE taps"

# F1: left horizontal trim down, two units a step with the default fine trim increments.
for i in $(seq 1 10); do tap F1; done
running=$(running_trims)
stop_load
close_window
expect_exit_zero "close"
stored=$(image_field trims)
python3 - "$stored" <<'PY' || fail "ten F1 taps stored trims $stored, expected one trim at -20"
import sys
trims = [int(v) for v in sys.argv[1].split()]
sys.exit(0 if sorted(trims) == [-20, 0, 0, 0] else 1)
PY
[ -z "$running" ] || [ "$running" = "$stored" ] || fail "the program had trims $running, stored $stored"
echo "taps test passed"
