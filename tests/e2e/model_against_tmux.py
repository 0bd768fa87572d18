#!/usr/bin/env python3
"""The tests' terminal model against a real terminal: the same bytes go to a tmux pane and to the
model (its replay tool), and every cell and the cursor must come out the same.

    model_against_tmux.py PROGRAM REPLAY_TOOL

The bytes: what the program draws (splash, menus, a chart) on xterm-256color, whose description
has erasing (ech, el) and repeating (rep), and on vt100, which has neither colours nor those; and
a few sequences at the edges of those rules. A pane's capture leaves out the cells after a row's
last character, so each stream is read twice, after a mark is written in every row's last column:
once as it is, once with every row moved one cell to the left first (the last column read too).
"""
import math, os, pty, re, select, signal, struct, subprocess, sys, tempfile, time, fcntl, termios, json

DEFAULT = -1


class Replay:
    def __init__(self, tool, cols, rows, tmux_rules=False):
        self.p = subprocess.Popen([tool], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.ask(b"size %d %d\n" % (cols, rows))
        if tmux_rules:
            self.ask(b"tmux-rules\n")

    def ask(self, command, payload=b""):
        self.p.stdin.write(command + payload)
        self.p.stdin.flush()
        return json.loads(self.p.stdout.readline())

    def feed(self, data):
        return self.ask(b"feed %d\n" % len(data), data)["answers"].encode("latin-1")

    def close(self):
        self.p.stdin.close()
        self.p.wait()


def record(prog, tool, term, cols, rows, steps, workdir):
    """The program's bytes on a pseudo-terminal of that type, up to each step's text."""
    env = dict(os.environ, TERM=term, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    env.pop("TMUX", None)
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(workdir)
        os.execve(prog, [prog], env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
    model = Replay(tool, cols, rows)
    sent, marks = bytearray(), []
    try:
        for keys, text in steps:
            if keys:
                os.write(fd, keys)
            deadline, quiet = time.monotonic() + 30, False
            while True:
                r, _, _ = select.select([fd], [], [], 0.3 if quiet else 1)
                if not r:
                    if quiet:
                        break
                    if time.monotonic() > deadline:
                        sys.exit("FAIL: timed out waiting for %r on %s" % (text, term))
                    continue
                chunk = os.read(fd, 1 << 16)
                sent += chunk
                answer = model.feed(chunk)
                if answer:
                    os.write(fd, answer)
                quiet = text.encode() in model.ask(b"text\n")["text"].encode()
            marks.append((text, bytes(sent)))
    finally:
        os.kill(pid, signal.SIGTERM)
        os.waitpid(pid, 0)
        os.close(fd)
        model.close()
    return marks


def make_month(prog, workdir):
    keys = "B"
    for k in range(31):
        w = math.sin(k * 0.4)
        keys += "B12/%02d/26\n%d\n%d\n30.%02d\nRising\nNW\n%d\nCumulus\n%d\n0.%02d\n0\n%d\nday %d\n" % (
            k + 1, 35 + 12 * w, 10 + 14 * w - k % 4, 10 + k, k % 20, (k * 13) % 100, k % 40, 60 + (k * 37) % 40, k + 1)
    keys += "Dwinter\n xIG"
    subprocess.run([prog], input=keys.encode(), cwd=workdir, capture_output=True, check=True)


# The edges of erasing and repeating, on an 80 x 25 terminal.
SYNTHETIC = [
    ("repeat to the last column and past it", b"\033[H\033[2J\033[3;75Hab\033[20b\033[4;1H\033[44mx\033[b\033[m"),
    ("repeat after the margin is reached, then more text", b"\033[5;79Hxy\033[3bz"),
    ("repeat after a block character (tmux repeats nothing), then after a letter",
     "\033[6;3H\033[32m\u2588\033[9b\u2581\033[4b-\033[4b\033[m".encode()),
    ("erase characters past the end, and inside colours", b"\033[7;1H\033[41mcoloured line of text\033[7;5H\033[42m\033[6X"
     b"\033[7;70H\033[43m\033[30X\033[m"),
    ("erase to the end of a line in a colour, and from the last column",
     b"\033[8;10H\033[45m\033[K\033[9;80H\033[46m\033[K\033[10;1H\033[47mfull\033[m"),
    ("a clear in a colour, then erasing in another", b"\033[44m\033[H\033[J\033[12;4H\033[41m\033[5X\033[13;40H\033[K\033[m"),
    ("bold, bright and reverse text", b"\033[14;2H\033[1;31mbold\033[22;93m bright \033[7mreversed\033[27;39;49m plain"),
]


def stream_tests(prog, tool, workdir):
    make_month(prog, workdir)
    menus = [(None, "Version 8.0 South East"), (None, "Your Choice..."), (b"B", "DATABASE MENU"),
             (b"I", "MAIN MENU")]
    charts = [(b"B", "DATABASE MENU"), (b"A", "Enter Name of Month"), (b"winter\r", "Hit Any Key"),
              (b" ", "Your Choice..."), (b"I", "MAIN MENU"), (b"F", "Chart Menu"), (b"A", "Day of Month"),
              (b"x", "Chart Menu")]
    tests = []
    for text, data in record(prog, tool, "xterm-256color", 80, 25, menus[:2] + charts, workdir):
        tests.append(("xterm-256color: " + text, data))
    for text, data in record(prog, tool, "vt100", 80, 25, menus, workdir):
        tests.append(("vt100: " + text, data))
    base = b""
    for what, data in SYNTHETIC:
        base += data
        tests.append((what, base))
    return tests


def marks(cols, rows, shift):
    """A mark in every row's last column (after moving each row one cell left, with shift), the
    cursor and attributes kept."""
    out = b"\0337\033[m"
    for r in range(rows):
        if shift:
            out += b"\033[%d;1H\033[P" % (r + 1)
        out += b"\033[%d;%dH|" % (r + 1, cols)
    return out + b"\0338"


SGR = re.compile(r"\x1b\[([0-9;]*)m|(.)", re.S)


def colour(params, base):
    n = int(params.pop(0))
    if n in (base + 8,) and params and params[0] == "5":
        params.pop(0)
        return int(params.pop(0))
    if n == base + 9:
        return DEFAULT
    if base <= n <= base + 7:
        return n - base
    if base + 60 <= n <= base + 67:
        return n - base - 60 + 8
    raise ValueError("colour %d" % n)


def captured(text, cols, rows):
    """The capture's cells: (character, fg, bg, bold, reverse), every row cols wide."""
    grid = []
    fg, bg, bold, rev = DEFAULT, DEFAULT, False, False
    for line in text.split("\n")[:rows]:
        row = []
        for code, ch in SGR.findall(line):
            if ch:
                row.append((ch, fg, bg, bold, rev))
                continue
            params = code.split(";") if code else ["0"]
            while params:
                p = params[0]
                if p in ("", "0"):
                    fg, bg, bold, rev = DEFAULT, DEFAULT, False, False
                    params.pop(0)
                elif p in ("1", "22", "7", "27"):
                    params.pop(0)
                    bold = {"1": True, "22": False}.get(p, bold)
                    rev = {"7": True, "27": False}.get(p, rev)
                elif p.startswith("3") or p.startswith("9"):
                    fg = colour(params, 30 if p.startswith("3") else 30)
                elif p.startswith("4") or p.startswith("10"):
                    bg = colour(params, 40)
                else:
                    raise ValueError("capture attribute %r" % p)
        grid.append(row + [(" ", DEFAULT, DEFAULT, False, False)] * (cols - len(row)))
    while len(grid) < rows:
        grid.append([(" ", DEFAULT, DEFAULT, False, False)] * cols)
    return grid


def shown(cell):
    """What a cell shows: a blank nothing of its foreground (unless reversed) or boldness."""
    ch, fg, bg, bold, rev = cell
    return (ch, bg, rev, fg) if ch == " " and rev else (ch, bg, rev) if ch == " " else (ch, fg, bg, bold, rev)


class Tmux:
    def __init__(self, workdir):
        self.sock, self.dir, self.n = "model-tmux-%d" % os.getpid(), workdir, 0

    def t(self, *args):
        return subprocess.run(["tmux", "-L", self.sock, "-f", "/dev/null"] + list(args), capture_output=True,
                              text=True, check=False).stdout

    def show(self, data, cols, rows):
        """The pane's cells and cursor after it was sent data."""
        self.n += 1
        name, path = "s%d" % self.n, os.path.join(self.dir, "bytes%d" % self.n)
        with open(path, "wb") as f:
            f.write(data + b"\033]2;fed\033\\")
        self.t("new-session", "-d", "-s", name, "-x", str(cols), "-y", str(rows),
               "stty raw -echo; cat '%s'; exec sleep 600" % path)
        deadline = time.monotonic() + 30
        while self.t("display", "-p", "-t", name, "#{pane_title}").strip() != "fed":
            if time.monotonic() > deadline:
                sys.exit("FAIL: tmux did not take the bytes in")
            time.sleep(0.02)
        cells = captured(self.t("capture-pane", "-p", "-e", "-N", "-t", name), cols, rows)
        x, y, flag = self.t("display", "-p", "-t", name, "#{cursor_x} #{cursor_y} #{cursor_flag}").split()
        self.t("kill-session", "-t", name)
        return cells, (int(y), int(x)), flag == "1"

    def close(self):
        self.t("kill-server")


def main():
    prog, tool = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2])
    cols, rows = 80, 25
    failures = 0
    with tempfile.TemporaryDirectory() as workdir:
        tmux = Tmux(workdir)
        try:
            for what, data in stream_tests(prog, tool, workdir):
                for shift in (False, True):
                    fed = data + marks(cols, rows, shift)
                    cells, cursor, visible = tmux.show(fed, cols, rows)
                    model = Replay(tool, cols, rows, tmux_rules=True)
                    model.feed(fed)
                    dump = model.ask(b"dump\n")
                    model.close()
                    want = [[tuple(c) for c in row] for row in dump["cells"]]
                    wrong = [(r, c) for r in range(rows) for c in range(cols)
                             if shown(cells[r][c]) != shown(want[r][c])]
                    if wrong or cursor != tuple(dump["cursor"]) or visible != dump["cursor_visible"] or dump["unknown"]:
                        failures += 1
                        print("FAIL: %s%s: %d cells differ%s" % (what, " (rows moved left)" if shift else "", len(wrong),
                                                                   "" if not wrong else ", first at row %d column %d: tmux %r, model %r" % (
                                                                       wrong[0] + (cells[wrong[0][0]][wrong[0][1]], want[wrong[0][0]][wrong[0][1]]))))
                        if cursor != tuple(dump["cursor"]) or visible != dump["cursor_visible"]:
                            print("  cursor: tmux %r %s, model %r %s" % (cursor, visible, dump["cursor"], dump["cursor_visible"]))
                        if dump["unknown"]:
                            print("  sequences the model does not know: %r" % dump["unknown"])
        finally:
            tmux.close()
    if failures:
        sys.exit(1)
    print("the model shows what tmux shows")


main()
