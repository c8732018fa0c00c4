# Shared start of the window tests, sourced by tests/simu/*.test.sh: skips when a tool or the
# window program is missing, runs the calling script again under a virtual X server, and sets
# up $build, $source_dir, $simu, the scratch directory $work, $pid, fail and the clean-up.

window_test_start() {  # window_test_start [TOOL...]: tools needed besides xvfb-run and xdotool
  local tool
  for tool in xvfb-run xdotool "$@"; do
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
    exec env MORVEX_WINDOW_TEST_IN_X=1 xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash "$0"
  fi

  # Sanitizer builds: leaks of the system libraries are not ours.
  export LSAN_OPTIONS="suppressions=$source_dir/tests/simu/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

  work=$(mktemp -d)
  pid=""
  trap window_test_cleanup EXIT
}

# MORVEX_KEEP_SNAPSHOTS=DIR keeps the test's PNG snapshots for a look afterwards.
window_test_cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  if [ -n "${MORVEX_KEEP_SNAPSHOTS:-}" ]; then cp "$work"/*.png "$MORVEX_KEEP_SNAPSHOTS"/ 2>/dev/null || true; fi
  rm -rf "$work"
}

fail() {
  echo "FAIL: $*"
  echo "--- program output"; cat "$work/out.txt" 2>/dev/null || true
  exit 1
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

# Drags stick 1 (the slider at 10,110 of its panel) of window $wid from the middle to the right end.
drag_stick1_right() {
  local ax ay
  read -r ax ay < <(xwininfo -tree -id "$wid" | awk '$0 ~ /100x20\+10\+110 / {split($NF, p, "+"); print p[2], p[3]}')
  [ -n "${ax:-}" ] || fail "no stick 1 slider"
  xdotool mousemove $((ax + 50)) $((ay + 10)) mousedown 1
  xdotool mousemove $((ax + 99)) $((ay + 10))
  sleep 0.1
  xdotool mouseup 1
}
