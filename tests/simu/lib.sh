# Shared by the scripts that drive the window program under a virtual X server. Sourcing it skips
# the script (status 0) where the window cannot run, re-runs the script under xvfb-run, and gives
# it a scratch directory $work that is removed at exit, with the program's files in it.

for tool in xvfb-run xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 0
  fi
done

build=${MORVEX_BUILD_DIR:?}
source_dir=${MORVEX_SOURCE_DIR:?}
simu=$build/simu
if grep -q '^MORVEX_BUILD_SIMU:BOOL=OFF' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "skipped: this build leaves out the window program (MORVEX_BUILD_SIMU=OFF)"
  exit 0
fi
[ -x "$simu" ] || { echo "FAIL: $simu not built"; exit 1; }

if [ -z "${MORVEX_WINDOW_TEST_IN_X:-}" ]; then
  exec env MORVEX_WINDOW_TEST_IN_X=1 xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
    bash "$0" "$@"
fi

# Sanitizer builds: leaks of the system libraries are not ours.
export LSAN_OPTIONS="suppressions=$source_dir/tests/simu/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

work=$(mktemp -d)
pid=""
wid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- program output"; cat "$work/out.txt" 2>/dev/null || true
  exit 1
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

# Waits up to two seconds for the program to end and checks its exit status.
expect_exit_zero() {
  local what=$1 i
  for i in $(seq 1 20); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "$what: still running after 2 s"
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "$what: exit status $status"
  grep -q 'MorvexSim::~MorvexSim()' "$work/out.txt" || fail "$what: window not shut down in order"
}

hold() {  # hold KEY: long enough for the 10 ms poll to see it
  xdotool keydown "$1"
  sleep 0.15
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
