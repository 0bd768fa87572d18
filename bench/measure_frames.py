#!/usr/bin/env python3
"""Bytes and CPU per frame on a terminal, beside what the least drawing would cost.

Runs the built program on a pseudo-terminal (80 x 25 and 400 x 120; as xterm-256color,
tmux-256color with $TMUX set, screen-256color, linux and vt100), goes through the splash, main
menu -> database menu, database menu -> main menu and chart menu -> chart, and for each transition
reports:

  bytes    what the program wrote, from the key to the frame being complete (the splash without
           the set-up sequences before its first clear)
  least    the least bytes a renderer needs for the same screen, on that terminal: one clear in the
           most common blank the terminal clears to (or, where cheaper, only the cells that
           changed), then only the cells that are not that blank, each run of alike cells as the
           cheapest of writing, repeating (rep), erasing (ech) or erasing to the end of the line
           (el) where the description has them, the cheapest cursor moves and only the attribute
           changes needed (a blank's own foreground never counts)
  CPU      the program's own CPU time for the key (from /proc/PID/schedstat), median of repeats

The program's bytes are replayed through the tests' terminal model (tests/support/terminal_model.cpp, by
its replay tool, built as tests/terminal_replay); the least bytes are replayed through it too,
from where the program's frame began, and must draw the same screen.

    bench/measure_frames.py [build/nimbolarium] [--repeat N] [--sizes 80x25,400x120]
        [--terms xterm-256color,vt100,...]
        [--dump FILE]        write every transition's screen (text and colours) as JSON
        [--captures DIR]     instead: run the transitions in a real tmux and write each
                             capture-pane -e -N to DIR (compare two builds with diff -r)
"""
import argparse, collections, fcntl, json, math, os, pty, re, select, shutil, signal, statistics
import struct, subprocess, sys, tempfile, termios, time

DEFAULT = -1  # the terminal's default colour


# ---------------------------------------------------------------------------------------------
# The tests' terminal model (tests/support/terminal_model.cpp), through its replay tool.

class Replay:
    def __init__(self, tool, rows, cols, tmux=False):
        self.p = subprocess.Popen([tool], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.rows, self.cols = rows, cols
        self.ask(b"size %d %d\n" % (cols, rows))
        if tmux:
            self.ask(b"tmux-rules\n")  # inside tmux: a repeat after a UTF-8 character writes nothing

    def ask(self, command, payload=b""):
        self.p.stdin.write(command + payload)
        self.p.stdin.flush()
        line = self.p.stdout.readline()
        if not line:
            raise SystemExit("the terminal replay tool stopped")
        return json.loads(line)

    def feed(self, data):
        return self.ask(b"feed %d\n" % len(data), data)["answers"].encode("latin-1")

    def text(self):
        return self.ask(b"text\n")["text"]

    def dump(self):
        return self.ask(b"dump\n")

    def close(self):
        self.p.stdin.close()
        self.p.wait()


def visible(dump):
    """Per cell what the terminal shows: character, background and reverse video, and the
    foreground and bold only where a character shows."""
    out = []
    for row in dump["cells"]:
        line = []
        for ch, fg, bg, bold, rev in row:
            if rev:
                fg, bg = bg, fg
            line.append((ch, bg, rev) if ch == " " else (ch, bg, rev, fg, bold))
        out.append(line)
    return out


def shown_cursor(dump):
    return tuple(dump["cursor"]) if dump["cursor_visible"] else None


# ---------------------------------------------------------------------------------------------
# The least drawing for a screen, as bytes: what the terminal's description offers (cursor moves,
# erasing characters and to the end of the line, repeating a character), the cheapest each time.

class Profile:
    """What drawing may use on a terminal type, from its description."""
    def __init__(self, term, tmux):
        caps = subprocess.run(["infocmp", "-1", term], capture_output=True, text=True, check=True).stdout
        has = lambda name: re.search(r"^\s%s[=#,]" % name, caps, re.M) is not None
        colors = re.search(r"^\scolors#(0x[0-9a-f]+|\d+)", caps, re.M)
        self.colors = int(colors.group(1), 0) if colors else 0
        self.bce = has("bce") or tmux or term.startswith("tmux")
        self.ech, self.el, self.rep = has("ech"), has("el"), has("rep")
        self.hpa, self.vpa, self.civis = has("hpa"), has("vpa"), has("civis")


def colour_param(n, base):
    if n < 8:
        return str(base + n)
    if n < 16:
        return str(base + 60 + n - 8)
    return "%d;5;%d" % (base + 8, n)


def sgr(state, want, prof):
    """The attribute change from state to want (fg, bg, bold, rev; None: any), and the new state."""
    fg, bg, bold, rev = (s if w is None else w for s, w in zip(state, want))
    new = (fg, bg, bold, rev)
    if new == tuple(state):
        return "", new
    params = []
    off = (state[2] and not bold) or (state[3] and not rev) or (fg == DEFAULT and state[0] != DEFAULT) or \
        (bg == DEFAULT and state[1] != DEFAULT)
    if off and prof.colors == 0 or off and (state[0] != DEFAULT and fg == DEFAULT) + (state[1] != DEFAULT and bg == DEFAULT) + \
            (state[2] and not bold) + (state[3] and not rev) > 1:
        params, base = ["0"], (DEFAULT, DEFAULT, False, False)
    else:
        base = state
        if base[2] and not bold:
            params.append("22")
        if base[3] and not rev:
            params.append("27")
        if fg == DEFAULT and base[0] != DEFAULT:
            params.append("39")
        if bg == DEFAULT and base[1] != DEFAULT:
            params.append("49")
    if bold and not base[2]:
        params.append("1")
    if rev and not base[3]:
        params.append("7")
    if fg != DEFAULT and fg != base[0]:
        params.append(colour_param(fg, 30))
    if bg != DEFAULT and bg != base[1]:
        params.append(colour_param(bg, 40))
    return "\033[" + ";".join(params) + "m", new


def num(n):
    return "" if n == 1 else str(n)


def move(cy, cx, wrap, ty, tx, prof):
    """The shortest bytes that bring the cursor from (cy, cx) to (ty, tx); cy None when it is not
    known. After the last column (wrap) the next character goes to the next row's start itself."""
    cup = "\033[H" if (ty, tx) == (0, 0) else "\033[%dH" % (ty + 1) if tx == 0 else "\033[%d;%dH" % (ty + 1, tx + 1)
    if cy is None:
        return cup
    if wrap:
        if (ty, tx) == (cy + 1, 0):
            return ""
        cx = None  # waiting at the margin: a column move starts from the column itself
    best = cup
    def across(fx):
        opts = ["\r" + ("\033[%sC" % num(tx) if tx else "")]
        if prof.hpa:
            opts.append("\033[%dG" % (tx + 1))
        if fx is not None:
            if fx == tx:
                opts.append("")
            elif tx > fx:
                opts.append("\033[%sC" % num(tx - fx))
            else:
                opts.append("\033[%sD" % num(fx - tx))
                opts.append("\b" * (fx - tx))
        return min(opts, key=len)
    if ty == cy:
        return min([best, across(cx)], key=len)
    k = abs(ty - cy)
    vert = ["\033[%s%s" % (num(k), "B" if ty > cy else "A"), ("\n" * k) if ty > cy else ("\033M" * k)]
    if prof.vpa:
        vert.append("\033[%dd" % (ty + 1))
    return min([best, min(vert, key=len) + across(cx)], key=len)


def repeatable(ch):
    return " " <= ch <= "~" or "\u2580" <= ch <= "\u259f"


def draw(screen, raw, ink, prof, rows, cols, state, cy, cx):
    """Bytes that draw the cells where ink(r, c) holds, the rest showing already; also the pen and
    the cursor they leave."""
    out = []
    wrap = False
    for r in range(rows):
        row = screen[r]
        c = 0
        while c < cols:
            if not ink(r, c):
                c += 1
                continue
            # Come here: a move, or writing again the blanks in between where they are in the
            # pen's background already.
            mv = move(cy, cx, wrap, r, c, prof)
            if cy == r and not wrap and cx is not None and cx < c and c - cx < len(mv) and \
                    all(row[k] == (" ", state[1], False) and not state[3] for k in range(cx, c)):
                mv = " " * (c - cx)
            out.append(mv)
            wrap = False
            cy, cx = r, c
            while c < cols and ink(r, c):
                cell, key = raw[r][c], row[c]
                k = c
                while k < cols and ink(r, k) and row[k] == key:
                    k += 1
                n, ch, blank = k - c, cell[0], cell[0] == " "
                want = ((cell[1], cell[2], None, True) if cell[4] else (None, cell[2], None, False)) if blank \
                    else tuple(cell[1:5])
                seq, state = sgr(state, want, prof)
                out.append(seq)
                erasable = blank and not cell[4] and (prof.bce or cell[2] == DEFAULT)
                more = any(ink(r, j) for j in range(k, cols))
                opts = [(ch * n, "write")]
                if prof.rep and n > 1 and repeatable(ch):
                    opts.append((ch + "\033[%db" % (n - 1), "write"))
                if erasable and prof.el and all(row[j] == key for j in range(k, cols)):
                    opts.append(("\033[K", "el"))
                if erasable and prof.ech:
                    opts.append(("\033[%sX" % num(n) + (move(r, c, False, r, k, prof) if more else ""), "ech"))
                text, how = min(opts, key=lambda o: len(o[0].encode()))
                out.append(text)
                if how == "el":
                    c = cols  # the cursor stays at cx
                elif how == "ech":
                    cx = c = k if more else c
                    if not more:
                        c = cols
                else:
                    c = k
                    cx = min(c, cols - 1)
                    wrap = c == cols
    return "".join(out), state, cy, cx, wrap


def least_drawing(after, before, prof, rows, cols):
    """The least bytes from before (a dump, or None: nothing known) to after: the cheaper of a clear
    in the most common blank the terminal clears to, then what is not that blank, and of only the
    cells that changed."""
    screen, raw = visible(after), after["cells"]
    cursor = shown_cursor(after)
    start = (DEFAULT, DEFAULT, False, False)
    options = []
    blanks = collections.Counter(cell[1:] for row in screen for cell in row if len(cell) == 3)
    clearable = [b for b, _ in blanks.most_common() if not b[1] and (prof.bce or b[0] == DEFAULT)]
    fill = clearable[0] if clearable else (DEFAULT, False)
    if prof.bce or fill == (DEFAULT, False):
        seq, state = sgr(start, (None, fill[0], None, False), prof)
        body, state, cy, cx, wrap = draw(screen, raw, lambda r, c: screen[r][c] != (" ",) + fill, prof, rows, cols, state, 0, 0)
        options.append((seq + "\033[H\033[J" + body, cy, cx, wrap))
    if before is not None:
        old = visible(before)
        body, state, cy, cx, wrap = draw(screen, raw, lambda r, c: screen[r][c] != old[r][c], prof, rows, cols, start, None, None)
        options.append((body, cy, cx, wrap))
    best = []
    for body, cy, cx, wrap in options:
        if cursor is not None:
            body += move(cy, cx, wrap, cursor[0], cursor[1], prof)
        if prof.civis and (before is None or shown_cursor(before) is None) != (cursor is None):
            body += "\033[?25l" if cursor is None else "\033[?25h"
        best.append(body.encode())
    return min(best, key=len)


# ---------------------------------------------------------------------------------------------
# Running the program.

def cpu_ns(pid):
    try:
        with open("/proc/%d/schedstat" % pid) as f:
            return int(f.read().split()[0])
    except OSError:
        return 0


class Session:
    def __init__(self, prog, tool, term, rows, cols, workdir, tmux):
        env = dict(os.environ, TERM=term, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        env.pop("TMUX", None)
        if tmux:
            env["TMUX"] = "/tmp/measure-frames,1,0"
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(workdir)
            os.execve(prog, [prog], env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
        self.model = Replay(tool, rows, cols, tmux)
        self.rows, self.cols = rows, cols
        self.sent = bytearray()  # everything the program wrote

    def read(self, marker, quiet, timeout=20, output=True):
        """Bytes until marker is on the modelled screen and nothing more came for quiet s (with
        output False, also when nothing came at all)."""
        got = bytearray()
        deadline = time.monotonic() + timeout
        seen = marker is None or (not output and marker in self.model.text())
        while True:
            wait = quiet if seen else max(0.01, deadline - time.monotonic())
            r, _, _ = select.select([self.fd], [], [], wait)
            if not r:
                if seen and (got or not output):
                    return bytes(got)
                if time.monotonic() > deadline:
                    raise SystemExit("timed out waiting for %r" % marker)
                continue
            try:
                chunk = os.read(self.fd, 1 << 16)
            except OSError:
                chunk = b""
            if not chunk:
                return bytes(got)
            got += chunk
            self.sent += chunk
            answers = self.model.feed(chunk)
            if answers:
                os.write(self.fd, answers)
            if not seen and marker in self.model.text():
                seen = True

    def key(self, keys, marker, quiet=0.15, output=True):
        before = cpu_ns(self.pid)
        os.write(self.fd, keys)
        data = self.read(marker, quiet, output=output)
        return data, cpu_ns(self.pid) - before

    def close(self):
        try:
            os.kill(self.pid, signal.SIGTERM)
            os.waitpid(self.pid, 0)
        except OSError:
            pass
        os.close(self.fd)
        self.model.close()


def make_month(prog, workdir):
    """A month of 31 days saved as 'winter' in workdir, typed into the program's scripted use."""
    keys = "B"
    for k in range(31):
        w = math.sin(k * 0.4)
        keys += "B12/%02d/26\n%d\n%d\n30.%02d\nRising\nNorth West\n%d\nCumulus\n%d\n%.2f\n%.1f\n%d\nday %d\n" % (
            k + 1, 35 + 12 * w, 10 + 14 * w - k % 4, 10 + k, k % 20, (k * 13) % 100,
            ((k * 13) % 7) * 0.15, ((k * 5) % 9) * 0.4, 60 + (k * 37) % 40, k + 1)
    keys += "Dwinter\n xIG"
    subprocess.run([prog], input=keys.encode(), cwd=workdir, capture_output=True, check=True,
                   env={"PATH": os.environ.get("PATH", "/usr/bin")})


# Each step: name, keys, text that shows when its frame is there, whether it is reported.
STEPS = [
    ("main -> database", b"B", "DATABASE MENU", True),
    ("load", b"A", "Enter Name of Month", False),
    ("load", b"winter\r", "Hit Any Key", False),
    ("load", b" ", "Your Choice...", False),
    ("database -> main", b"I", "MAIN MENU", True),
    ("main -> chart menu", b"F", "Chart Menu", False),
    ("chart menu -> chart", b"A", "Day of Month", True),  # not on a terminal without colours: no chart
    ("chart -> chart menu", b"x", "Chart Menu", True),
    ("chart menu -> main", b"F", "MAIN MENU", False),
]
# Menu changes for the CPU figures; x is no choice, so the main menu draws itself again the same.
MENU_KEYS = [(b"B", "DATABASE MENU"), (b"I", "MAIN MENU"), (b"x", "MAIN MENU")]
TERMINALS = [("xterm-256color", False), ("tmux-256color", True), ("screen-256color", False), ("linux", False),
             ("vt100", False)]
SETUP_END = b"\033[H"  # every description's clear starts so: what comes before it in the splash is set-up


class Transition:
    def __init__(self, name, start, end, cpu, before, after):
        self.name, self.start, self.end, self.cpu, self.before, self.after = name, start, end, cpu, before, after


def run(prog, tool, term, tmux, rows, cols, workdir, repeat, charts):
    s = Session(prog, tool, term, rows, cols, workdir, tmux)
    found = []
    try:
        t0 = cpu_ns(s.pid)
        s.read("Version 8.0 South East", 0.3)
        setup = s.sent.find(SETUP_END)
        prev = s.model.dump()
        found.append(Transition("splash", max(setup, 0), len(s.sent), cpu_ns(s.pid) - t0, None, prev))
        start = len(s.sent)
        s.read("Your Choice...", 0.3)
        now = s.model.dump()
        found.append(Transition("splash -> main", start, len(s.sent), None, prev, now))
        prev = now
        for name, keys, marker, shown in STEPS:
            if not charts and name.startswith("chart ") and "chart menu ->" in name and "main" not in name or \
                    not charts and name == "chart -> chart menu":
                continue
            start = len(s.sent)
            _, cpu = s.key(keys, marker)
            now = s.model.dump()
            if shown:
                found.append(Transition(name, start, len(s.sent), cpu, prev, now))
            prev = now
        cpu = collections.defaultdict(list)
        for _ in range(repeat):
            for keys, marker in MENU_KEYS:
                _, c = s.key(keys, marker, output=keys != b"x")
                cpu[keys].append(c)
        s.key(b"G", None, quiet=0.3)
        sent = bytes(s.sent)
    finally:
        s.close()
    unknown = set(prev["unknown"])
    return found, sent, {k: statistics.median(v) for k, v in cpu.items()}, unknown


def same_screen(a, b):
    return visible(a) == visible(b) and shown_cursor(a) == shown_cursor(b)


def check_least(tool, rows, cols, tmux, sent, t, least):
    """Whether the least bytes, sent where the program's frame began, draw the program's screen."""
    m = Replay(tool, rows, cols, tmux)
    try:
        m.feed(sent[:t.start] + b"\033[m")
        m.feed(least)
        return same_screen(m.dump(), t.after)
    finally:
        m.close()


def report(prog, tool, sizes, terminals, repeat, dump):
    workdir = tempfile.mkdtemp(prefix="measure-frames-")
    try:
        make_month(prog, workdir)
        table = []
        dumped = {}
        cpu_rows = []
        worst = 0
        for rows, cols in sizes:
            for term, tmux in terminals:
                prof = Profile(term, tmux)
                found, sent, menu_cpu, unknown = run(prog, tool, term, tmux, rows, cols, workdir, repeat, prof.colors >= 8)
                if unknown:
                    print("note: %s %dx%d sent sequences the model does not know: %s" % (term, cols, rows, sorted(unknown)))
                cpu_rows.append((cols, rows, term, menu_cpu))
                dumped["%dx%d %s" % (cols, rows, term)] = {t.name: visible(t.after) for t in found}
                for t in found:
                    least = least_drawing(t.after, t.before, prof, rows, cols)
                    if not check_least(tool, rows, cols, tmux, sent, t, least):
                        print("WARNING: %s at %dx%d on %s: the least drawing does not draw the program's screen" % (
                            t.name, cols, rows, term))
                    ratio = (t.end - t.start) / max(1, len(least))
                    worst = max(worst, ratio)
                    table.append((t.name, cols, rows, term, t.end - t.start, len(least), ratio))
        print()
        print("%-22s %8s %-16s %8s %7s %6s" % ("transition", "size", "terminal", "bytes", "least", "ratio"))
        for name, cols, rows, term, b, least, ratio in table:
            print("%-22s %8s %-16s %8d %7d %5.2fx" % (name, "%dx%d" % (cols, rows), term, b, least, ratio))
        print("largest ratio: %.2fx (set-up sequences before the splash's first clear left out)" % worst)
        print()
        print("CPU per menu change (median of %d; key -> frame, the program's own time):" % repeat)
        for cols, rows, term, menu_cpu in cpu_rows:
            print("  %-16s %4dx%-4d main -> database %6.3f ms   database -> main %6.3f ms   main again, same %6.3f ms" % (
                term, cols, rows, menu_cpu[b"B"] / 1e6, menu_cpu[b"I"] / 1e6, menu_cpu[b"x"] / 1e6))
        if dump:
            with open(dump, "w") as f:
                json.dump(dumped, f)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


# ---------------------------------------------------------------------------------------------
# Captures from a real tmux, for comparing two builds cell by cell.

def captures(prog, sizes, outdir):
    os.makedirs(outdir, exist_ok=True)
    workdir = tempfile.mkdtemp(prefix="measure-frames-")
    sock = "measure-frames-%d" % os.getpid()
    t = lambda *a: subprocess.run(["tmux", "-L", sock, "-f", "/dev/null"] + list(a), capture_output=True, text=True)
    try:
        make_month(prog, workdir)
        for rows, cols in sizes:
            t("kill-server")
            sock = "measure-frames-%d-%d" % (os.getpid(), cols)  # a server of its own for each size
            t("new-session", "-d", "-s", "m", "-x", str(cols), "-y", str(rows), "-c", workdir,
              "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color %s; sleep 600" % prog)
            t("set", "-g", "escape-time", "0")
            def wait_for(text):
                deadline = time.monotonic() + 20
                while text not in t("capture-pane", "-p", "-t", "m").stdout:
                    if time.monotonic() > deadline:
                        raise SystemExit("timed out waiting for %r" % text)
                    time.sleep(0.05)
                time.sleep(0.4)
            def save(name):
                cap = t("capture-pane", "-p", "-e", "-N", "-t", "m").stdout
                cur = t("display", "-p", "-t", "m", "#{cursor_flag} #{cursor_x},#{cursor_y}").stdout
                fname = "%dx%d %s.txt" % (cols, rows, name.replace(" -> ", " to ").replace(" ", "_"))
                with open(os.path.join(outdir, fname), "w") as f:
                    f.write(cap + "cursor " + cur)
            wait_for("Version 8.0 South East")
            save("splash")
            wait_for("Your Choice...")
            save("splash -> main")
            for name, keys, marker, shown in STEPS:
                t("send-keys", "-t", "m", "-l", keys.decode().replace("\r", ""))
                if keys.endswith(b"\r"):
                    t("send-keys", "-t", "m", "Enter")
                wait_for(marker)
                if shown:
                    save(name)
        t("kill-server")
    finally:
        t("kill-server")
        shutil.rmtree(workdir, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("prog", nargs="?", default="build/nimbolarium")
    ap.add_argument("--repeat", type=int, default=9)
    ap.add_argument("--sizes", default="80x25,400x120")
    ap.add_argument("--terms", default=",".join(t for t, _ in TERMINALS))
    ap.add_argument("--tool", help="the terminal replay tool (default: beside the program, tests/terminal_replay)")
    ap.add_argument("--dump")
    ap.add_argument("--captures")
    a = ap.parse_args()
    prog = os.path.realpath(a.prog)
    tool = os.path.realpath(a.tool or os.path.join(os.path.dirname(prog), "tests", "terminal_replay"))
    sizes = [(int(s.split("x")[1]), int(s.split("x")[0])) for s in a.sizes.split(",")]
    terminals = [t for t in TERMINALS if t[0] in a.terms.split(",")]
    if a.captures:
        captures(prog, sizes, a.captures)
    else:
        report(prog, tool, sizes, terminals, a.repeat, a.dump)


if __name__ == "__main__":
    main()
