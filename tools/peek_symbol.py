#!/usr/bin/env python3
"""Reads a global variable of a running program: peek_symbol.py PID BINARY SYMBOL SIZE [--poll].

Prints the bytes in hex. With --poll it prints "<monotonic seconds> <hex>" lines, once a
millisecond, until the program ends (for timing tools). Needs permission to read
/proc/PID/mem (same user and ptrace allowed, or root); exits with status 3 when refused.
"""
import os
import subprocess
import sys
import time


def symbol_address(binary, symbol):
    out = subprocess.run(["nm", binary], capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[2] == symbol:
            return int(parts[0], 16)
    raise SystemExit(f"peek_symbol: {symbol} not found in {binary}")


def load_base(pid, binary):
    with open(binary, "rb") as f:
        header = f.read(18)
    if int.from_bytes(header[16:18], "little") != 3:  # not position independent
        return 0
    real = os.path.realpath(binary)
    with open(f"/proc/{pid}/maps") as maps:
        for line in maps:
            fields = line.split()
            if len(fields) >= 6 and fields[5] == real and int(fields[2], 16) == 0:
                return int(fields[0].split("-")[0], 16)
    raise SystemExit(f"peek_symbol: {binary} is not mapped in process {pid}")


def cpu_seconds(pid):
    """User plus system CPU time of a process, in seconds."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def thread_cpu_seconds(pid):
    """CPU seconds of each thread of a process, by thread name."""
    result = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{tid}/comm") as f:
            name = f.read().strip()
        with open(f"/proc/{pid}/task/{tid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        result[name] = result.get(name, 0) + (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    return result


def main():
    pid, binary, symbol, size = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    poll = "--poll" in sys.argv[5:]
    address = symbol_address(binary, symbol)
    try:
        # The executable is mapped a moment after the process starts.
        for _ in range(2000):
            try:
                address += load_base(pid, binary)
                break
            except SystemExit:
                if not poll:
                    raise
                time.sleep(0.001)
        mem = open(f"/proc/{pid}/mem", "rb", buffering=0)
        while True:
            mem.seek(address)
            data = mem.read(size)
            if not poll:
                print(data.hex())
                return
            print(f"{time.monotonic():.4f} {data.hex()}", flush=True)
            time.sleep(0.001)
    except PermissionError:
        print("peek_symbol: not allowed to read the process memory", file=sys.stderr)
        sys.exit(3)
    except (OSError, ValueError):
        if poll:
            return
        raise


if __name__ == "__main__":
    main()
