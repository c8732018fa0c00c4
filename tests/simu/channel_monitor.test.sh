#!/usr/bin/env bash
# The desktop window under a virtual X server: from the main view the PAGE key reaches the
# channel monitor after the three panels, moving a stick slider changes the channel values it
# shows, and EXIT goes back to the main view.
set -euo pipefail

source "$(dirname "$0")/lib.sh"

start_on_main_view
press Next
press Next
press Next
expect_channel_monitor "PAGE three times"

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
