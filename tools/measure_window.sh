#!/usr/bin/env bash
# Measures the desktop window under a virtual X server: time from start to the first painted
# LCD (five starts), CPU use while idle for 10 s, and the drift of the 10 ms tick.
# Usage: tools/measure_window.sh [build-dir] [drift-seconds (default 60, 0 = skip)]
# Needs xvfb-run, xdotool, python3 and nm, and permission to read the program's memory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
drift_seconds=${2:-60}

if [ -z "${MORVEX_MEASURE_IN_X:-}" ]; then
  exec env MORVEX_MEASURE_IN_X=1 xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
    bash "$0" "$build" "$drift_seconds"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/sd"
cd "$work"

python3 - "$build/simu" "$root/tools" "$drift_seconds" <<'PY'
import statistics, subprocess, sys, time
simu, tools, drift_seconds = sys.argv[1], sys.argv[2], int(sys.argv[3])
sys.path.insert(0, tools)
from peek_symbol import symbol_address, load_base, cpu_seconds, thread_cpu_seconds

paints, ticks = symbol_address(simu, "simuPaintCount"), symbol_address(simu, "g_tmr10ms")
log = open("out.txt", "w")

def u32(mem, address):
    mem.seek(address)
    return int.from_bytes(mem.read(4), "little")

def start():
    """Starts the program; returns it, its memory, load base and the ms to the first paint."""
    t0 = time.monotonic()
    proc = subprocess.Popen([simu, "eeprom.bin", "sd"], stdout=log, stderr=subprocess.STDOUT)
    while True:
        try:
            base = load_base(proc.pid, simu)
            break
        except SystemExit:
            time.sleep(0.0005)
    mem = open(f"/proc/{proc.pid}/mem", "rb", buffering=0)
    while u32(mem, base + paints) == 0:
        time.sleep(0.0005)
    return proc, mem, base, (time.monotonic() - t0) * 1000

times = []
for _ in range(5):
    proc, mem, base, ms = start()
    times.append(ms)
    proc.terminate()
    proc.wait(timeout=5)
print("start to first painted LCD: median %.0f ms, min %.0f ms, max %.0f ms (%s)" % (
    statistics.median(times), min(times), max(times), " ".join("%.0f" % t for t in times)))

proc, mem, base, _ = start()
wid = subprocess.run(["xdotool", "search", "--sync", "--name", "^Morvex Simu$"],
                     capture_output=True, text=True).stdout.split()[0]
subprocess.run(["xdotool", "windowfocus", "--sync", wid])
time.sleep(2)
c0, t0, w0 = cpu_seconds(proc.pid), thread_cpu_seconds(proc.pid), time.monotonic()
time.sleep(10)
c1, t1, w1 = cpu_seconds(proc.pid), thread_cpu_seconds(proc.pid), time.monotonic()
print(f"CPU while idle (window focused, 10 s): {(c1 - c0) / (w1 - w0) * 100:.2f} % of one core")
print("  by thread: " + ", ".join(f"{name} {(t1[name] - t0.get(name, 0)) / (w1 - w0) * 100:.1f} %"
                                  for name in sorted(t1)))

if drift_seconds > 0:
    n0, w0 = u32(mem, base + ticks), time.monotonic()
    time.sleep(drift_seconds)
    n1, w1 = u32(mem, base + ticks), time.monotonic()
    expected = (w1 - w0) * 100
    print(f"tick drift over {w1 - w0:.1f} s: {n1 - n0} ticks for {expected:.1f} expected, "
          f"{((n1 - n0) / expected - 1) * 100:+.3f} %")

proc.terminate()
print(f"exit status after SIGTERM: {proc.wait(timeout=5)}")
PY
