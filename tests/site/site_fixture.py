"""A small station of month files for the site's tests: two years, a missing day, negative
temperatures, a high of 0 F, a barometer and a rain gauge never read, texts with markup and with code page 437 bytes, and a directory name with
markup in it."""
import os
import struct

# The station's directory: its name is the station's name on every page.
STATION_NAME = 'Hill <b>& "Dale"'

# Comments that must show as their characters.
MARKUP_COMMENT = b'<script>alert(1)</script>'
ATTRIBUTE_COMMENT = b'"><img src=x onerror=alert(1)>'
CP437_COMMENT = b'caf\x82, 5\xf8F \xb0\xb1'  # what the terminal shows: "café, 5°F ░▒"
CP437_SHOWN = 'café, 5°F ░▒'
CLOUD_CP437 = b'Cirro\x81'                   # "Cirroü"


# What the fixture holds that a page may show only escaped: with any of these bytes as they are
# stored on a page, a text reached it as markup.
STORED_TEXTS = (MARKUP_COMMENT, ATTRIBUTE_COMMENT, CP437_COMMENT, CLOUD_CP437, b'N<E', STATION_NAME.encode())


def unescaped(out):
    """One line for each page of the site in out that holds a stored text as it is stored, or
    bytes that are not UTF-8, naming the page: a page to read no further (its script would run)."""
    found = []
    for top, _, names in os.walk(out):
        for name in sorted(n for n in names if n.endswith('.html')):
            page = os.path.relpath(os.path.join(top, name), out)
            with open(os.path.join(top, name), 'rb') as f:
                data = f.read()
            try:
                data.decode('utf-8')
            except UnicodeDecodeError as e:
                found.append('%s: not UTF-8 at byte %d' % (page, e.start))
            found += ['%s: a stored text unescaped: %r' % (page, text) for text in STORED_TEXTS if text in data]
    return sorted(found)


def record(date, high, low, bar=30.0, dir_=b'Steady', wind=b'NW', speed=5, cloud=b'Cirrus', cover=20,
           rain=0.0, snow=0.0, humidity=60, comment=b''):
    def field(b, n):
        return b[:n].ljust(n, b'\0')
    return (field(date.encode(), 10) + struct.pack('<hhf', high, low, bar) + field(dir_, 10) + field(wind, 10)
            + struct.pack('<h', speed) + field(cloud, 20) + struct.pack('<hffh', cover, rain, snow, humidity)
            + field(comment, 80))


def month_file(records):
    body = struct.pack('<h', len(records)) + b''.join(records)
    return body.ljust(2 + 32 * 152, b'\0')


def december_2025():
    days = []
    for d in range(1, 32):
        if d == 5:
            continue  # the missing day
        comment = {1: MARKUP_COMMENT, 2: ATTRIBUTE_COMMENT, 3: CP437_COMMENT}.get(d, b'')
        days.append(record('12/%02d/25' % d, 30 + d, 10 + d % 7, bar=29.8 + d / 100, wind=b'N<E' if d == 4 else b'NW',
                           rain=0.25 if d % 6 == 0 else 0.0, snow=1.5 if d == 10 else 0.0, humidity=50 + d,
                           cloud=CLOUD_CP437 if d == 3 else b'Cirrus', comment=comment))
    return days


def january_2026():
    # Cold: highs below freezing down to 0 F on the 10th, lows below zero, a day of 1.00 in of
    # rain, and a barometer never read (stored as not a number).
    return [record('1/%d/26' % d, 20 - 2 * d, -5 - d, bar=float('nan'), rain=1.0 if d == 3 else 0.01, snow=2.0,
                   humidity=80)
            for d in range(1, 11)]


def july_2026():
    # Hot: highs of 90 and more, and a rain gauge never read (its amounts stored as not a number).
    return [record('07/%02d/26' % d, 88 + d, 65 + d, rain=float('nan'), humidity=40 + d)
            for d in range(1, 21)]


# July's file has a name of the old machines: a code page 437 byte that is not UTF-8.
JULY_FILE = os.fsdecode(b'juil\x82')
MONTHS = {'december': december_2025, 'january': january_2026, JULY_FILE: july_2026}


def make_station(parent):
    """Writes the station under parent; returns its directory."""
    where = os.path.join(parent, STATION_NAME)
    os.makedirs(where, exist_ok=True)
    for name, days in MONTHS.items():
        with open(os.path.join(where, name), 'wb') as f:
            f.write(month_file(days()))
    return where


def write_month(where, name, records):
    with open(os.path.join(where, name), 'wb') as f:
        f.write(month_file(records))


def climate_station(parent, years=12, last=2021):
    """A station of `years` whole years to `last` from a formula (a sine of the day of the year,
    a year's offset), so that it has normals: a day's high 50 + 25 sin, its low 18 below; rain of
    0.10 in on every fourth day of the month, none on the others. The last year's 4 July is
    the hottest day (a record high set), its 20 January the coldest (a record low set)."""
    import calendar
    import datetime
    import math
    where = os.path.join(parent, 'climate')
    os.makedirs(where, exist_ok=True)
    for year in range(last - years + 1, last + 1):
        for m in range(1, 13):
            days = []
            for d in range(1, calendar.monthrange(year, m)[1] + 1):
                doy = datetime.date(year, m, d).timetuple().tm_yday
                high = round(50 + 25 * math.sin(2 * math.pi * (doy - 105) / 365.25) + (year % 3) - 1)
                if (year, m, d) == (last, 7, 4):
                    high = 110
                low = high - 18 if (year, m, d) != (last, 1, 20) else -40
                days.append(record('%02d/%02d/%02d' % (m, d, year % 100), high, low, rain=0.1 if d % 4 == 0 else 0.0,
                                   humidity=60))
            write_month(where, '%04d-%02d' % (year, m), days)
    return where
