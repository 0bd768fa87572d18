#!/usr/bin/env python3
"""Bytes and CPU per frame on a terminal, beside what the least drawing would cost.

Runs the built program on a pseudo-terminal (80 x 25 and 400 x 120, as xterm-256color and as
tmux-256color inside tmux), goes through the splash, main menu -> database menu, database menu ->
main menu and chart menu -> chart, and for each transition reports:

  bytes    what the program wrote, from the key to the frame being complete
  least    the least a renderer needs for the same screen: one clear in the most common
           background (or, where cheaper, only the cells that changed), then only the runs of
           cells that are not cleared blanks, with the cheapest cursor moves and only the colour
           changes needed (a blank's own foreground never counts)
  cells    (tmux only) the least when every cell must end up as written text with its own colours,
           as tmux records it (a cleared cell holds no foreground): one space repeated per row
           instead of the clear
  CPU      the program's own CPU time for the key (from /proc/PID/schedstat), median of repeats

The program's bytes are replayed through a small terminal model; the screen it ends on is what
the least figures are computed for, and must be the same in both terminal types.

    scripts/measure_frames.py [build/nimbolarium] [--repeat N] [--sizes 80x25,400x120]
        [--dump FILE]        write every transition's screen (text and colours) as JSON
        [--captures DIR]     instead: run the transitions in a real tmux and write each
                             capture-pane -e -N to DIR (compare two builds with diff -r)
"""
import argparse, collections, fcntl, json, math, os, pty, select, shutil, signal, statistics
import struct, subprocess, sys, tempfile, termios, time

DEFAULT = -1  # the terminal's default colour


# ---------------------------------------------------------------------------------------------
# Terminal model: what xterm and tmux do with the sequences the program sends. Erasing fills with
# the current background and no foreground; autowrap waits at the right margin until the next
# character; REP repeats the last character up to the end of the line.

class Term:
    def __init__(self, rows, cols):
        self.rows, self.cols = rows, cols
        self.main = self._grid()
        self.alt = self._grid()
        self.grid = self.main
        self.y = self.x = 0
        self.wrap = False
        self.fg, self.bg, self.bold, self.rev = DEFAULT, DEFAULT, False, False
        self.top, self.bot = 0, rows - 1
        self.last = None
        self.saved = (0, 0, DEFAULT, DEFAULT, False, False)
        self.cursor_visible = True
        self.unknown = collections.Counter()
        self.state = "ground"
        self.buf = bytearray()
        self.utf8 = bytearray()

    def _grid(self):
        return [[(" ", DEFAULT, DEFAULT, False, False) for _ in range(self.cols)] for _ in range(self.rows)]

    def erased(self):
        return (" ", DEFAULT, self.bg, False, False)

    # -- feeding bytes
    def feed(self, data):
        for b in data:
            st = self.state
            if st == "ground":
                if self.utf8:
                    self.utf8.append(b)
                    need = 2 if self.utf8[0] >= 0xE0 else 1
                    need = 3 if self.utf8[0] >= 0xF0 else need
                    if len(self.utf8) == need + 1:
                        self.put(self.utf8.decode("utf-8", "replace"))
                        self.utf8.clear()
                elif b == 0x1B:
                    self.state, self.buf = "esc", bytearray()
                elif b < 0x20 or b == 0x7F:
                    self.control(b)
                elif b >= 0xC0:
                    self.utf8.append(b)
                else:
                    self.put(chr(b))
            elif st == "esc":
                self.esc(b)
            elif st == "csi":
                if 0x40 <= b <= 0x7E:
                    self.state = "ground"
                    self.csi(self.buf.decode("latin-1"), chr(b))
                else:
                    self.buf.append(b)
            elif st in ("osc", "dcs"):
                if b == 0x07 and st == "osc":
                    self.state = "ground"
                elif b == 0x1B:
                    self.state = st + "-esc"
            elif st in ("osc-esc", "dcs-esc"):
                self.state = "ground" if b == 0x5C else st[:3]
            elif st == "charset":
                self.state = "ground"

    def control(self, b):
        if b == 0x0D:
            self.x, self.wrap = 0, False
        elif b in (0x0A, 0x0B, 0x0C):
            self.wrap = False
            self.linefeed()
        elif b == 0x08:
            self.x, self.wrap = max(0, self.x - 1), False
        elif b == 0x09:
            self.x = min(self.cols - 1, (self.x // 8 + 1) * 8)
        elif b in (0x07, 0x0E, 0x0F, 0x00):
            pass
        else:
            self.unknown["ctl-%02x" % b] += 1

    def esc(self, b):
        c = chr(b)
        self.state = "ground"
        if c == "[":
            self.state = "csi"
        elif c == "]":
            self.state = "osc"
        elif c == "P":
            self.state = "dcs"
        elif c in "()*+":
            self.state = "charset"
        elif c == "7":
            self.saved = (self.y, self.x, self.fg, self.bg, self.bold, self.rev)
        elif c == "8":
            self.y, self.x, self.fg, self.bg, self.bold, self.rev = self.saved
            self.wrap = False
        elif c == "M":
            if self.y == self.top:
                self.scroll(-1)
            elif self.y > 0:
                self.y -= 1
        elif c == "E":
            self.x = 0
            self.linefeed()
        elif c == "D":
            self.linefeed()
        elif c in "=>":
            pass
        else:
            self.unknown["esc-" + c] += 1

    def put(self, ch):
        if self.wrap:
            self.x, self.wrap = 0, False
            self.linefeed()
        self.grid[self.y][self.x] = (ch, self.fg, self.bg, self.bold, self.rev)
        self.last = ch
        if self.x == self.cols - 1:
            self.wrap = True
        else:
            self.x += 1

    def linefeed(self):
        if self.y == self.bot:
            self.scroll(1)
        elif self.y < self.rows - 1:
            self.y += 1

    def scroll(self, n, top=None):
        top = self.top if top is None else top
        g = self.grid
        for _ in range(abs(n)):
            if n > 0:
                del g[top]
                g.insert(self.bot, [self.erased()] * self.cols)
            else:
                del g[self.bot]
                g.insert(top, [self.erased()] * self.cols)
        for r in range(self.rows):
            g[r] = list(g[r])

    def erase(self, r, c0, c1):
        e = self.erased()
        row = self.grid[r]
        for c in range(max(0, c0), min(self.cols, c1)):
            row[c] = e

    def csi(self, body, final):
        private = body[:1] if body[:1] in "?>=<" else ""
        if private:
            body = body[1:]
        parts = body.split(";") if body else []
        args = [int(p) if p.isdigit() else 0 for p in parts]
        a = lambda i, d=1: args[i] if i < len(args) and args[i] > 0 else d
        if private:
            if final in "hl" and self.grid is not None:
                on = final == "h"
                for m in args:
                    if m == 1049:
                        if on:
                            self.saved = (self.y, self.x, self.fg, self.bg, self.bold, self.rev)
                            self.alt = [[self.erased()] * self.cols for _ in range(self.rows)]
                            self.alt = [list(r) for r in self.alt]
                            self.grid = self.alt
                        else:
                            self.grid = self.main
                            self.y, self.x, self.fg, self.bg, self.bold, self.rev = self.saved
                    elif m == 25:
                        self.cursor_visible = on
            return
        if final in "Hf":
            self.y, self.x = min(a(0), self.rows) - 1, min(a(1), self.cols) - 1
        elif final == "A":
            self.y = max(self.top if self.y >= self.top else 0, self.y - a(0))
        elif final == "B":
            self.y = min(self.bot if self.y <= self.bot else self.rows - 1, self.y + a(0))
        elif final == "C":
            self.x = min(self.cols - 1, self.x + a(0))
        elif final == "D":
            self.x = max(0, self.x - a(0))
        elif final in "G`":
            self.x = min(a(0), self.cols) - 1
        elif final == "d":
            self.y = min(a(0), self.rows) - 1
        elif final == "J":
            m = args[0] if args else 0
            if m == 0:
                self.erase(self.y, self.x, self.cols)
                for r in range(self.y + 1, self.rows):
                    self.erase(r, 0, self.cols)
            elif m == 1:
                for r in range(self.y):
                    self.erase(r, 0, self.cols)
                self.erase(self.y, 0, self.x + 1)
            else:
                for r in range(self.rows):
                    self.erase(r, 0, self.cols)
        elif final == "K":
            m = args[0] if args else 0
            self.erase(self.y, *((self.x, self.cols) if m == 0 else (0, self.x + 1) if m == 1 else (0, self.cols)))
        elif final == "X":
            self.erase(self.y, self.x, self.x + a(0))
        elif final == "b":
            if self.last is not None:
                room = 0 if self.wrap else self.cols - self.x
                for _ in range(min(a(0), room)):
                    self.put(self.last)
        elif final == "m":
            self.sgr(args or [0])
        elif final == "r":
            self.top, self.bot = a(0) - 1, min(a(1, self.rows), self.rows) - 1
            self.y = self.x = 0
        elif final in "LM":
            if self.top <= self.y <= self.bot:
                saved_top = self.top
                self.top = self.y
                self.scroll(-a(0) if final == "L" else a(0))
                self.top = saved_top
                self.x = 0
        elif final == "S":
            self.scroll(a(0))
        elif final == "T":
            self.scroll(-a(0))
        elif final == "@":
            row = self.grid[self.y]
            n = min(a(0), self.cols - self.x)
            row[self.x:] = [self.erased()] * n + row[self.x:self.cols - n]
        elif final == "P":
            row = self.grid[self.y]
            n = min(a(0), self.cols - self.x)
            row[self.x:] = row[self.x + n:] + [self.erased()] * n
        elif final in "hltnc":
            pass
        else:
            self.unknown["csi-" + final] += 1
        if final not in "mhltncb":
            self.wrap = False

    def sgr(self, args):
        i = 0
        while i < len(args):
            p = args[i]
            if p == 0:
                self.fg, self.bg, self.bold, self.rev = DEFAULT, DEFAULT, False, False
            elif p == 1:
                self.bold = True
            elif p == 22:
                self.bold = False
            elif p == 7:
                self.rev = True
            elif p == 27:
                self.rev = False
            elif 30 <= p <= 37:
                self.fg = p - 30
            elif 90 <= p <= 97:
                self.fg = p - 90 + 8
            elif 40 <= p <= 47:
                self.bg = p - 40
            elif 100 <= p <= 107:
                self.bg = p - 100 + 8
            elif p == 39:
                self.fg = DEFAULT
            elif p == 49:
                self.bg = DEFAULT
            elif p in (38, 48) and i + 2 < len(args) and args[i + 1] == 5:
                if p == 38:
                    self.fg = args[i + 2]
                else:
                    self.bg = args[i + 2]
                i += 2
            else:
                self.unknown["sgr-%d" % p] += 1
            i += 1

    # -- what the screen shows
    def visible(self):
        """Per cell: character, background, and foreground/bold only where a character shows."""
        out = []
        for row in self.grid:
            line = []
            for ch, fg, bg, bold, rev in row:
                if rev:
                    fg, bg = bg, fg
                line.append((ch, bg) if ch == " " else (ch, bg, fg, bold))
            out.append(line)
        return out


# ---------------------------------------------------------------------------------------------
# The least drawing for a screen.

def colour_param(n, base):
    if n < 8:
        return str(base + n)
    if n < 16:
        return str(base + 60 + n - 8)
    return "%d;5;%d" % (base + 8, n)


def sgr_cost(state, fg, bg, bold):
    """Bytes to go from state (fg, bg, bold) to the wanted colours; None: any."""
    params = []
    if bold is not None and bold != state[2]:
        params.append("1" if bold else "22")
    if fg is not None and fg != state[0]:
        params.append(colour_param(fg, 30))
    if bg != state[1]:
        params.append(colour_param(bg, 40))
    return 3 + len(";".join(params)) if params else 0


def digits(n):
    return len(str(n))


def step(n):
    """Bytes of a relative move by n > 0 (CUF, CUB, CUU, CUD)."""
    return 3 if n == 1 else 3 + digits(n)


def across(fx, tx):
    """Bytes to go from column fx to column tx on the same row."""
    if fx == tx:
        return 0
    best = 1 if tx == 0 else min(4 + digits(tx + 1), 1 + step(tx))  # CR, CHA, CR then CUF
    return min(best, step(tx - fx) if tx > fx else min(step(fx - tx), fx - tx))  # CUF, CUB, BS


def move_cost(cy, cx, wrap, ty, tx, rows, cols):
    """Bytes to bring the cursor from (cy, cx) to (ty, tx); cy None when it is not known. After
    the last column (wrap) the next character goes to the start of the next row by itself."""
    cup = 3 if (ty, tx) == (0, 0) else (3 + digits(ty + 1) if tx == 0 else 4 + digits(ty + 1) + digits(tx + 1))
    if cy is None:
        return cup
    if wrap:
        if (ty, tx) == (cy + 1, 0):
            return 0
        cx = cols - 1
    if ty == cy:
        return min(cup, across(cx, tx))
    k = abs(ty - cy)
    vertical = min(step(k), 3 + digits(ty + 1), k if ty > cy else 2 * k)  # CUD/CUU, VPA, LF/RI
    return min(cup, vertical + across(cx, tx))


def draw_cost(screen, ink, rows, cols, start_state, cursor=None):
    """Bytes to draw the cells where ink(r, c) is true, everything else being on the screen
    already. screen[r][c] is a visible cell tuple."""
    state = list(start_state)
    cy = cx = None
    wrap = False
    total = 0
    for r in range(rows):
        row = screen[r]
        c = 0
        while c < cols:
            if not ink(r, c):
                c += 1
                continue
            # a run of cells to write starts at c; come here the cheapest way
            if cy is not None and cy == r and not wrap and cx <= c:
                gap = c - cx
                mv = move_cost(cy, cx, False, r, c, rows, cols)
                rewrite = None
                if all(len(row[k]) == 2 and row[k][1] == state[1] for k in range(cx, c)):
                    rewrite = gap
                total += min(mv, rewrite) if rewrite is not None else mv
            else:
                total += move_cost(cy, cx, wrap, r, c, rows, cols)
            wrap = False
            while c < cols and ink(r, c):
                cell = row[c]
                if len(cell) == 2:
                    total += sgr_cost(state, None, cell[1], None)
                    state[1] = cell[1]
                else:
                    total += sgr_cost(state, cell[2], cell[1], cell[3])
                    state = [cell[2], cell[1], cell[3]]
                total += len(cell[0].encode("utf-8"))
                c += 1
            cy, cx = r, min(c, cols - 1)
            wrap = c == cols
    if cursor is not None:
        total += move_cost(cy, cx, wrap, cursor[0], cursor[1], rows, cols)
    return total


def least_bytes(screen, before, rows, cols, cursor, strict_cells=None):
    """The least drawing of screen: from a clear in its most common blank background, or from
    the screen before it where only the changed cells are drawn. With strict_cells (the cells as
    tmux records them), cells must keep their own foreground: the clear becomes one repeated
    space per row in the most common blank colours, and a blank differs when its colour does."""
    start = (DEFAULT, DEFAULT, False)
    options = []
    if strict_cells is None:
        blanks = collections.Counter(cell[1] for row in screen for cell in row if len(cell) == 2)
        fill = blanks.most_common(1)[0][0] if blanks else DEFAULT
        clear = 7 + sgr_cost(start, None, fill, None)
        ink = lambda r, c: screen[r][c] != (" ", fill)
        options.append(clear + draw_cost(screen, ink, rows, cols, (DEFAULT, fill, False), cursor))
        if before is not None:
            changed = lambda r, c: screen[r][c] != before[r][c]
            options.append(draw_cost(screen, changed, rows, cols, start, cursor))
    else:
        cells, old = strict_cells
        blanks = collections.Counter((cell[1], cell[2]) for row in cells for cell in row if cell[0] == " ")
        fg, bg = blanks.most_common(1)[0][0] if blanks else (DEFAULT, DEFAULT)
        per_row = 1 + 3 + digits(cols - 1)
        clear = 3 + sgr_cost(start, fg, bg, False) + rows * per_row
        exact = [[(ch, b, f, bold) for ch, f, b, bold, _ in row] for row in cells]
        ink = lambda r, c: not (cells[r][c][0] == " " and cells[r][c][1:3] == (fg, bg))
        options.append(clear + draw_cost(exact, ink, rows, cols, (fg, bg, False), cursor))
        if old is not None:
            changed = lambda r, c: cells[r][c][:4] != old[r][c][:4]
            options.append(draw_cost(exact, changed, rows, cols, start, cursor))
    return min(options)


# ---------------------------------------------------------------------------------------------
# Running the program.

def cpu_ns(pid):
    try:
        with open("/proc/%d/schedstat" % pid) as f:
            return int(f.read().split()[0])
    except OSError:
        return 0


class Session:
    def __init__(self, prog, term, rows, cols, workdir, tmux):
        env = dict(os.environ, TERM=term, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        env.pop("TMUX", None)
        if tmux:
            env["TMUX"] = "/tmp/measure-frames,1,0"
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(workdir)
            os.execve(prog, [prog], env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
        self.model = Term(rows, cols)
        self.rows, self.cols = rows, cols

    def read(self, marker, quiet, timeout=20, output=True):
        """Bytes until marker is on the modelled screen and nothing more came for quiet s (with
        output False, also when nothing came at all)."""
        got = bytearray()
        deadline = time.monotonic() + timeout
        seen = marker is None or (not output and marker in self.text())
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
            self.model.feed(chunk)
            if not seen and marker in self.text():
                seen = True

    def text(self):
        return "\n".join("".join(c[0] for c in row) for row in self.model.grid)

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
    ("chart menu -> chart", b"A", "Day of Month", True),
    ("chart -> chart menu", b"x", "Chart Menu", True),
    ("chart menu -> main", b"F", "MAIN MENU", False),
]
# Menu changes for the CPU figures; x is no choice, so the main menu draws itself again the same.
MENU_KEYS = [(b"B", "DATABASE MENU"), (b"I", "MAIN MENU"), (b"x", "MAIN MENU")]


def run(prog, term, tmux, rows, cols, workdir, repeat):
    s = Session(prog, term, rows, cols, workdir, tmux)
    results = []
    screens = {}
    try:
        t0 = cpu_ns(s.pid)
        data = s.read("Version 8.0 South East", 0.3)
        results.append(("splash (with set-up)", len(data), cpu_ns(s.pid) - t0, s.model))
        snap = lambda prev: (s.model.visible(), [list(r) for r in s.model.grid], prev[0], prev[1],
                             (s.model.y, s.model.x) if s.model.cursor_visible else None)
        screens["splash"] = prev = snap((None, None))
        data = s.read("Your Choice...", 0.3)
        results.append(("splash -> main", len(data), None, s.model))
        screens["splash -> main"] = prev = snap(prev)
        for name, keys, marker, shown in STEPS:
            data, cpu = s.key(keys, marker)
            now = snap(prev)
            if shown:
                results.append((name, len(data), cpu, s.model))
                screens[name] = now
            prev = now
        cpu = collections.defaultdict(list)
        for _ in range(repeat):
            for keys, marker in MENU_KEYS:
                _, c = s.key(keys, marker, output=keys != b"x")
                cpu[keys].append(c)
        s.key(b"G", None, quiet=0.3)
        unknown = dict(s.model.unknown)
    finally:
        s.close()
    return results, screens, {k: statistics.median(v) for k, v in cpu.items()}, unknown


def report(prog, sizes, repeat, dump):
    workdir = tempfile.mkdtemp(prefix="measure-frames-")
    try:
        make_month(prog, workdir)
        table = []
        dumped = {}
        cpu_rows = []
        for rows, cols in sizes:
            per_term = {}
            for term, tmux in (("xterm-256color", False), ("tmux-256color", True)):
                results, screens, menu_cpu, unknown = run(prog, term, tmux, rows, cols, workdir, repeat)
                if unknown:
                    print("note: %s %dx%d sent sequences the model does not know: %s" % (term, cols, rows, unknown))
                per_term[term] = (results, screens)
                cpu_rows.append((cols, rows, term, menu_cpu))
                dumped["%dx%d %s" % (cols, rows, term)] = {k: v[0] for k, v in screens.items()}
                if tmux:
                    dumped["%dx%d %s cells" % (cols, rows, term)] = {k: v[1] for k, v in screens.items()}
            x_screens = per_term["xterm-256color"][1]
            t_screens = per_term["tmux-256color"][1]
            for name in x_screens:
                if x_screens[name][0] != t_screens[name][0] or x_screens[name][4] != t_screens[name][4]:
                    print("WARNING: %s at %dx%d: the two terminal types end on different screens" % (name, cols, rows))
            for i, (name, xbytes, xcpu, _) in enumerate(per_term["xterm-256color"][0]):
                _, tbytes, tcpu, _ = per_term["tmux-256color"][0][i]
                key = "splash" if name.startswith("splash (") else name
                vis, cells, before_vis, before_cells, cursor = x_screens[key]
                tvis, tcells, tbefore_vis, tbefore_cells, tcursor = t_screens[key]
                least = least_bytes(vis, before_vis, rows, cols, cursor)
                floor = least_bytes(tvis, tbefore_vis, rows, cols, tcursor, strict_cells=(tcells, tbefore_cells))
                table.append((name, cols, rows, xbytes, tbytes, least, floor))
        print()
        print("%-22s %9s | %9s %6s %6s | %9s %6s %6s %6s" % ("transition", "size", "xterm", "least", "ratio",
                                                            "tmux", "least", "ratio", "cells"))
        for name, cols, rows, xb, tb, least, floor in table:
            print("%-22s %9s | %9d %6d %5.2fx | %9d %6d %5.2fx %6d" % (
                name, "%dx%d" % (cols, rows), xb, least, xb / least, tb, least, tb / least, floor))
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
    ap.add_argument("--dump")
    ap.add_argument("--captures")
    a = ap.parse_args()
    prog = os.path.realpath(a.prog)
    sizes = [(int(s.split("x")[1]), int(s.split("x")[0])) for s in a.sizes.split(",")]
    if a.captures:
        captures(prog, sizes, a.captures)
    else:
        report(prog, sizes, a.repeat, a.dump)


if __name__ == "__main__":
    main()
