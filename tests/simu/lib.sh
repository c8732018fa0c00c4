# Shared by the scripts that drive the window program under a virtual X server. Sourcing it
# skips the script (status 0) only for a build that leaves the window out on purpose, fails it
# when a program it needs is missing, re-runs it under xvfb-run (unless it sets
# MORVEX_OWN_X_SERVER=1 to start servers of its own with start_x_server), and gives it a scratch
# directory $work that is removed at exit, with the program's files in it.

build=${MORVEX_BUILD_DIR:?}
source_dir=${MORVEX_SOURCE_DIR:?}
simu=$build/simu
if grep -q '^MORVEX_BUILD_SIMU:BOOL=OFF' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "skipped: this build leaves out the window program (MORVEX_BUILD_SIMU=OFF)"
  exit 0
fi

# Every outside program these scripts run; tools/setup.sh installs each of them.
for tool in xvfb-run Xvfb xauth xdotool xwininfo xprop nm python3 timeout; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAIL: $tool is not installed; bash tools/setup.sh installs everything the tests use"
    exit 1
  fi
done
png_inspect=$build/png_inspect
inspect=$build/eeprom_inspect
for program in "$simu" "$png_inspect" "$inspect"; do
  [ -x "$program" ] || { echo "FAIL: $program not built"; exit 1; }
done

if [ -z "${MORVEX_WINDOW_TEST_IN_X:-}" ] && [ -z "${MORVEX_OWN_X_SERVER:-}" ]; then
  exec env MORVEX_WINDOW_TEST_IN_X=1 xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
    bash "$0" "$@"
fi

# Sanitizer builds: leaks of the system libraries are not ours.
export LSAN_OPTIONS="suppressions=$source_dir/tests/simu/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

work=$(mktemp -d)
pid=""
wid=""
x_pid=""
load_pids=()
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  [ -n "$x_pid" ] && kill -TERM "$x_pid" 2>/dev/null || true
  stop_load
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- program output"; cat "$work/out.txt" 2>/dev/null || true
  exit 1
}

# Starts a virtual X server of the script's own on a free display ($x_pid, $DISPLAY).
start_x_server() {
  local fifo=$work/displayfd
  rm -f "$fifo"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >"$work/xvfb.txt" 2>&1 &
  x_pid=$!
  local number
  read -r -t 10 number <"$fifo" || fail "no X server: $(cat "$work/xvfb.txt")"
  export DISPLAY=":$number"
}

# Keeps every core busy with a process of its own until the script ends.
load_all_cores() {
  local i
  for i in $(seq 1 "$(nproc)"); do
    (while :; do :; done) &
    load_pids+=($!)
  done
}

stop_load() {
  local p
  for p in "${load_pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  load_pids=()
}

peek() {  # peek SYMBOL SIZE [OFFSET] -> hex bytes, or empty when the memory cannot be read
  local symbol=$1 size=$2 offset=${3:-0} hex
  hex=$(python3 "$source_dir/tools/peek_symbol.py" "$pid" "$simu" "$symbol" $((offset + size)) 2>/dev/null) || true
  echo "${hex:$((2 * offset))}"
}

# Starts the program on $work/eeprom.bin and $work/sd and waits for its window ($wid).
start_simu() {
  mkdir -p "$work/sd"
  (cd "$work" && exec "$simu" "$work/eeprom.bin" "$work/sd" >"$work/out.txt" 2>&1) &
  pid=$!
  wid=$(timeout 10 xdotool search --sync --name '^Morvex Simu$' | head -1) || fail "no window"
  [ -n "$wid" ] || fail "no window"
}

# Closes the window as a window manager's close button does.
close_window() {
  python3 "$source_dir/tools/x11_window.py" close "$wid"
}

# Waits up to two seconds for the program to end; its exit status goes to $exit_status.
wait_exit() {
  local what=$1 i
  for i in $(seq 1 20); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "$what: still running after 2 s"
  exit_status=0
  wait "$pid" || exit_status=$?
  pid=""
}

# Waits up to two seconds for the program to end and checks its exit status.
expect_exit_zero() {
  local what=$1
  wait_exit "$what"
  [ "$exit_status" -eq 0 ] || fail "$what: exit status $exit_status"
  grep -q 'MorvexSim::~MorvexSim()' "$work/out.txt" || fail "$what: window not shut down in order"
}

hold() {  # hold KEY: long enough for the 10 ms poll to see it
  xdotool keydown "$1"
  sleep 0.15
}

# press KEY: a short press, then time to settle. One xdotool call, so that a slow start of a
# second process under load cannot stretch it into a long press (320 ms).
press() {
  xdotool keydown "$1" sleep 0.05 keyup "$1"
  sleep 0.3
}

# Presses the snapshot key and waits up to three seconds for FILE to appear.
take_snapshot() {
  xdotool key s
  for _ in $(seq 1 30); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  fail "no snapshot $1"
}

shots=0
snapshot() {  # snapshot NAME: the LCD as the window shows it, at 2x inside a 2-pixel border
  shots=$((shots + 1))
  local file
  file=$(printf '%s/snapshot_%02d.png' "$work" "$shots")
  take_snapshot "$file"
  mv "$file" "$work/$1.png"
}

same_area() {  # same_area A B X Y W H: both snapshots show the same LCD pixels there
  local status=0
  "$png_inspect" same "$work/$1.png" "$work/$2.png" $(($3 * 2 + 2)) $(($4 * 2 + 2)) $(($5 * 2)) $(($6 * 2)) ||
    status=$?
  [ "$status" -le 1 ] || fail "cannot compare the snapshots $1 and $2"
  return "$status"
}

pointer() {  # pointer HEX: a little-endian 64-bit value
  local value=0 i
  for i in 7 6 5 4 3 2 1 0; do value=$((value * 256 + 16#${1:$((i * 2)):2})); done
  echo "$value"
}

symbol() { nm "$simu" | awk -v s="$1" '$3 == s {print $1}'; }

# Where the main view function sits in this process, to recognise pages by address; empty when
# the memory cannot be read. Call it while the main view is shown.
main_view_address() {
  local handlers
  handlers=$(peek menuHandlers 8)
  [ -n "$handlers" ] && pointer "$handlers"
  return 0
}

page_is() {  # page_is SYMBOL: the page at level 0 is that function (when memory can be read)
  [ -n "$main_addr" ] || return 0
  local handlers
  handlers=$(peek menuHandlers 8)
  # the distance between functions is the symbol table's
  [ "$(pointer "$handlers")" -eq $((main_addr - 16#$(symbol _Z12menuMainViewt) + 16#$(symbol "$1"))) ]
}

# Starts the program, focuses its window and takes the snapshot "main" of the main view.
start_on_main_view() {
  start_simu
  xdotool windowfocus --sync "$wid"
  sleep 1
  main_addr=$(main_view_address)
  [ -n "$main_addr" ] || echo "note: process memory not readable here, pages checked on the screen only"
  snapshot main
}

# Takes the snapshot "monitor" and checks that the channel monitor is shown after WHAT.
expect_channel_monitor() {
  snapshot monitor
  same_area main monitor 0 10 212 54 && fail "$1 left the screen as it was"
  page_is _Z27menuMainViewChannelsMonitort || fail "$1 did not reach the channel monitor"
}

# Drags stick 1 (the slider at 10,110 of its panel) from the middle to the right end.
drag_stick1_right() {
  local ax ay
  read -r ax ay < <(xwininfo -tree -id "$wid" | awk '$0 ~ /100x20\+10\+110 / {split($NF, p, "+"); print p[2], p[3]}')
  [ -n "${ax:-}" ] || fail "no stick 1 slider"
  xdotool mousemove $((ax + 50)) $((ay + 10)) mousedown 1
  xdotool mousemove $((ax + 99)) $((ay + 10))
  sleep 0.1
  xdotool mouseup 1
}

# The EEPROM image's stored fields, by name (eeprom_inspect image); empty while unreadable.
image_field() {
  "$inspect" image "$work/eeprom.bin" 2>/dev/null | awk -v f="$1" '$1 == f { $1 = ""; sub(/^ /, ""); print }' || true
}

image_has() {  # image_has NAME VALUE
  [ "$(image_field "$1")" = "$2" ]
}

# The trims of flight mode 0 in the running program's model; empty when memory is not readable.
running_trims() {
  local hex offset size
  read -r offset size < <("$inspect" layout | awk '$1 == "trims" { print $2, $3 }')
  hex=$(peek g_model "$size" "$offset")
  [ -n "$hex" ] && "$inspect" trims "$hex" | sed 's/^trims //'
  return 0
}

# The running program holds these trims (or its memory is not readable).
running_trims_are() {
  local t
  t=$(running_trims)
  [ -z "$t" ] || [ "$t" = "$1" ]
}

wait_until() {  # wait_until SECONDS COMMAND...: polls every 0.1 s
  local tries=$(( $1 * 10 )) i
  shift
  for i in $(seq 1 "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
