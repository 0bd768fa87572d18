#!/usr/bin/env python3
"""Measure the program on a terminal: the time from start to the first frame (the splash on the
screen), and the bytes written to draw the splash and the main menu. Runs the built program on a
pseudo-terminal of 80 x 25 as TERM (default xterm-256color) describes it.

    bench/measure_terminal.py [build/nimbolarium] [--term NAME] [--runs N]
"""
import argparse, fcntl, os, pty, select, statistics, struct, sys, termios, time


def read_until(fd, buf, marker, timeout, quiet=None):
    """Read into buf until marker is in it (then, if quiet is given, until no output for that
    long). Returns the time the marker arrived."""
    deadline = time.monotonic() + timeout
    seen = None
    while True:
        wait = deadline - time.monotonic()
        if seen is not None and quiet is not None:
            wait = min(wait, quiet)
        if wait <= 0:
            if seen is None:
                raise SystemExit(f"timed out waiting for {marker!r}")
            return seen
        r, _, _ = select.select([fd], [], [], wait)
        if not r:
            if seen is not None:
                return seen
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            chunk = b""
        if not chunk:
            return seen if seen is not None else time.monotonic()
        buf.extend(chunk)
        if seen is None and marker in buf:
            seen = time.monotonic()
            if quiet is None:
                return seen


def run_once(prog, term):
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = term
        os.environ.pop("TMUX", None)
        os.execv(prog, [prog])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    start = time.monotonic()
    out = bytearray()
    first_frame = read_until(fd, out, b"Version 8.0 South East", 10, quiet=0.2)
    splash_bytes = len(out)
    read_until(fd, out, b"Your Choice...", 10, quiet=0.3)
    menu_bytes = len(out) - splash_bytes
    os.write(fd, b"g")
    rest = bytearray()
    read_until(fd, rest, b"\0never", 5, quiet=0.5)
    os.waitpid(pid, 0)
    os.close(fd)
    return (first_frame - start) * 1000, splash_bytes, menu_bytes, len(rest)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("prog", nargs="?", default="build/nimbolarium")
    ap.add_argument("--term", default="xterm-256color")
    ap.add_argument("--runs", type=int, default=5)
    a = ap.parse_args()
    results = [run_once(os.path.realpath(a.prog), a.term) for _ in range(a.runs)]
    times = [r[0] for r in results]
    print(f"TERM={a.term}, 80 x 25, {a.runs} runs")
    print(f"start-up to first frame: median {statistics.median(times):.1f} ms (min {min(times):.1f}, max {max(times):.1f})")
    print(f"bytes to draw the splash (with terminal set-up): {results[-1][1]}")
    print(f"bytes to draw the main menu after the splash:    {results[-1][2]}")
    print(f"bytes to leave after G:                         {results[-1][3]}")


if __name__ == "__main__":
    main()
