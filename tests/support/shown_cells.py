#!/usr/bin/env python3
"""The cells a tmux pane shows, from `capture-pane -p -e -N`: each character with its colours, and
each blank with its background only (a blank shows nothing of its foreground).

    shown_cells.py colours < CAPTURE   one line per colour pair characters are drawn in
                                       ("text FG BG") and per background of blanks ("blank BG"),
                                       by SGR number (39/49: the default)
    shown_cells.py compare A B         whether two captures show the same cells; exit 1 if not
"""
import re, sys


def cells(capture):
    fg, bg, bold, rows = "39", "49", False, []
    for line in capture.split("\n"):
        row = []
        for code, text in re.findall(r"\x1b\[([0-9;]*)m|(.)", line, re.S):
            if text:
                row.append(("blank", bg) if text == " " else ("text", fg, bg, bold, text))
                continue
            params = code.split(";") if code else ["0"]
            while params:
                n = params.pop(0)
                if n in ("38", "48") and params and params[0] in ("5", "2"):
                    k = 2 if params[0] == "5" else 4
                    value = ";".join([n] + params[:k])
                    params = params[k:]
                    if n == "38":
                        fg = value
                    else:
                        bg = value
                elif n in ("", "0"):
                    fg, bg, bold = "39", "49", False
                elif n == "1":
                    bold = True
                elif n == "22":
                    bold = False
                elif re.fullmatch(r"3[0-79]|9[0-7]", n):
                    fg = n
                elif re.fullmatch(r"4[0-79]|10[0-7]", n):
                    bg = n
        rows.append(row)
    while rows and not rows[-1]:
        rows.pop()
    return rows


def main():
    if sys.argv[1:2] == ["colours"]:
        seen = {" ".join(c[:3]) for row in cells(sys.stdin.read()) for c in row}
        print("\n".join(sorted(seen)))
        return 0
    if len(sys.argv) == 4 and sys.argv[1] == "compare":
        a, b = (cells(open(p, encoding="utf-8", errors="replace").read()) for p in sys.argv[2:4])
        differ = sum(x != y for ra, rb in zip(a, b) for x, y in zip(ra, rb))
        differ += sum(abs(len(ra) - len(rb)) for ra, rb in zip(a, b)) + abs(len(a) - len(b))
        print("same" if differ == 0 else "%d cells differ" % differ)
        return 0 if differ == 0 else 1
    print(__doc__, file=sys.stderr)
    return 2


sys.exit(main())
