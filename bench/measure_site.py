#!/usr/bin/env python3
"""The station's site over 100 years of month files (1,200 files of 28 to 31 days each, with
comments): the time of a full build into an empty directory, of a re-run with nothing changed,
and of a re-run after one month changed (one day's figures), each the median of several runs
with the files in the page cache. The aims: the full build within 2 s, the re-run after one
changed month within 10 % of it. Usage: measure_site.py [path/to/nimbolarium] [runs]"""
import calendar
import math
import random
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(repo, 'tests', 'site'))
import site_fixture as fixture  # noqa: E402


def month(year, m, record=0):
    """record: day 1's high instead (a new highest high of the station). The days follow the
    seasons with weather of their own from day to day and year to year (drawn from a generator
    seeded by the month, so every run builds the same station), so records are set now and then
    and ties are as rare as in a real station's years."""
    draw = random.Random(year * 100 + m)
    days = []
    for d in range(1, calendar.monthrange(year, m)[1] + 1):
        season = 55 - 25 * math.cos(2 * math.pi * ((m - 1) * 30.4 + d - 15) / 365.25)
        high = record if record and d == 1 else round(season + 8 + draw.gauss(0, 7))
        low = high - 8 - round(abs(draw.gauss(6, 4)))
        rain = round(max(0.0, draw.gauss(-0.1, 0.3)), 2)
        days.append(fixture.record('%02d/%02d/%02d' % (m, d, year % 100), high, low, bar=29.5 + d / 50, rain=rain,
                                   snow=1.0 if low < 20 and rain > 0 else 0.0, humidity=30 + d,
                                   comment=b'Clear in the morning, clouds from the west by noon'))
    return days


def timed(prog, station, out, *extra):
    start = time.perf_counter()
    got = subprocess.run([prog, 'site', '-o', out] + list(extra), cwd=station, capture_output=True, check=True)
    return time.perf_counter() - start, got.stdout.decode().strip()


def main():
    prog = sys.argv[1] if len(sys.argv) > 1 else ''
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    if not prog:
        subprocess.run(['cmake', '-S', repo, '-B', os.path.join(repo, 'build'), '-DCMAKE_BUILD_TYPE=RelWithDebInfo'],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(['cmake', '--build', os.path.join(repo, 'build'), '--target', 'nimbolarium', '-j4'], check=True,
                       stdout=subprocess.DEVNULL)
        prog = os.path.join(repo, 'build', 'nimbolarium')
    prog = os.path.realpath(prog)
    work = tempfile.mkdtemp(prefix='nimbo-site-bench-')
    try:
        station = os.path.join(work, 'station')
        os.mkdir(station)
        for year in range(1969, 2069):
            for m in range(1, 13):
                fixture.write_month(station, '%04d-%02d' % (year, m), month(year, m))
        out = os.path.join(work, 'site')
        full, again, changed = [], [], []
        for run in range(runs):
            shutil.rmtree(out, ignore_errors=True)
            t, said = timed(prog, station, out)
            full.append(t)
            t, said_again = timed(prog, station, out)
            again.append(t)
            # A new highest high on one day: that month's page, its year's, the index and the
            # records change.
            fixture.write_month(station, '2026-07', month(2026, 7, record=150 + run))
            t, said_changed = timed(prog, station, out)
            changed.append(t)
        size = sum(os.path.getsize(os.path.join(t, n)) for t, _, ns in os.walk(out) for n in ns)
        sizes = {os.path.relpath(os.path.join(t, n), out): os.path.getsize(os.path.join(t, n))
                 for t, _, ns in os.walk(out) for n in ns if n.endswith('.html')}
        month_pages = [v for k, v in sizes.items() if not k.endswith('index.html') and '/' in k]
        year_pages = [v for k, v in sizes.items() if k.endswith('/index.html')]
        ms = lambda v: '%.0f ms' % (statistics.median(v) * 1000)
        print('1,200 month files, %d runs each (median), site of %.0f MB:' % (runs, size / 1e6))
        print('  full build:              %s   (%s; aim: at most 2 s)' % (ms(full), said))
        print('  re-run, nothing changed: %s   (%s)' % (ms(again), said_again))
        kb = lambda v: '%.1f KB' % (v / 1000)
        print('  month pages: largest %s, median %s (aim: at most 40 KB)'
              % (kb(max(month_pages)), kb(statistics.median(month_pages))))
        print('  year pages:  largest %s, median %s (aim: at most 120 KB)'
              % (kb(max(year_pages)), kb(statistics.median(year_pages))))
        print('  whole site:  %.1f MB (aim: at most 58 MB)' % (size / 1e6))
        print('  re-run, one month changed: %s (%s; %.1f %% of the full build, aim: at most 10 %%)'
              % (ms(changed), said_changed, 100 * statistics.median(changed) / statistics.median(full)))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
