"""The fixture station's site in a real browser: Debian's chromium, headless, loads every page
from file:// at 1280 x 800 and at a phone's 390 x 844. Through its DOM the tables and chart
columns hold the program's JSON figures, no page has a script or asks for anything outside the
site, the page is never wider than the window, and it prints on A4 and Letter. Screenshots of
every page are taken; the month page's are kept in ARTIFACTS.
Usage: site_browser_test.py PROGRAM ARTIFACTS"""
import calendar
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import site_fixture as fixture  # noqa: E402
import site_model as model  # noqa: E402
import png_pixels  # noqa: E402
from browser import Browser  # noqa: E402

PROGRAM = os.path.abspath(sys.argv[1])
ARTIFACTS = os.path.abspath(sys.argv[2])
problems = model.Problems()

WINDOWS = ((1280, 800, False, 'light'), (390, 844, True, 'light'), (1280, 800, False, 'dark'), (390, 844, True, 'dark'))

# Colours as the browser gives them and WCAG's contrast ratio of two.
COLOUR_JS = r'''
  const rgb = c => (c.match(/[\d.]+/g) || []).map(Number);
  const lum = c => { const v = rgb(c).slice(0, 3).map(x => { x /= 255; return x <= 0.03928 ? x / 12.92 : ((x + 0.055) / 1.055) ** 2.4; });
                     return 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2]; };
  const ratio = (a, b) => { const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p); return (x + 0.05) / (y + 0.05); };
'''

# The charts drawn for the page: labels at least 11 CSS px and horizontal, every mark at least 3:1
# against the chart's background (the page's), no chart beyond the window.
CHARTS_JS = '(() => {' + COLOUR_JS + r'''
  const out = {small: [], turned: [], faint: [], wide: [], backgrounds: []};
  for (const svg of document.querySelectorAll('svg.pc')) {
    const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
    const bg = getComputedStyle(svg.querySelector('rect.bg')).fill;
    out.backgrounds.push([bg, getComputedStyle(document.body).backgroundColor]);
    for (const t of svg.querySelectorAll('text')) {
      const px = parseFloat(getComputedStyle(t).fontSize) * scale;
      if (px < 11) out.small.push(t.textContent + ' ' + px.toFixed(1));
      const b = t.getBBox();
      if (t.getAttribute('transform') || t.getAttribute('rotate') || (t.textContent.length > 2 && b.width < b.height))
        out.turned.push(t.textContent);
    }
    for (const e of svg.querySelectorAll('.bar, .normal, .recband, .rec-hi, .rec-lo, .col, .dry, .total, .nline, .nlevel, .axis')) {
      const st = getComputedStyle(e);
      const c = e.matches('.recband, .total, .nline, .nlevel, .axis') ? st.stroke : st.fill;
      const r = ratio(c, bg);
      if (r < 3) out.faint.push(e.getAttribute('class') + ' ' + r.toFixed(2));
    }
    if (svg.getBoundingClientRect().right > innerWidth + 0.5) out.wide.push(svg.querySelector('title').textContent);
  }
  return out;
})()'''


def check_charts(browser, what):
    got = browser.value(CHARTS_JS)
    problems.expect(not got['small'], '%s: chart labels below 11 px: %r' % (what, got['small'][:3]))
    problems.expect(not got['turned'], '%s: chart labels not horizontal: %r' % (what, got['turned'][:3]))
    problems.expect(not got['faint'], '%s: chart marks below 3:1: %r' % (what, got['faint'][:3]))
    problems.expect(not got['wide'], '%s: charts wider than the window: %r' % (what, got['wide']))
    problems.expect(all(a == b for a, b in got['backgrounds']), '%s: a chart not on the page\'s background: %r'
                    % (what, got['backgrounds']))

# The least contrast of any text with what is behind it (WCAG's ratio for text of normal size):
# HTML text against the nearest background colour above it, a chart's text against its chart.
CONTRAST_JS = '(() => {' + COLOUR_JS + r'''
  const behind = e => { for (; e; e = e.parentElement) { const b = getComputedStyle(e).backgroundColor;
                        if (rgb(b).length === 3 || rgb(b)[3] > 0) return b; } return 'rgb(255, 255, 255)'; };
  let least = 99, where = '';
  for (const e of document.querySelectorAll('body *')) {
    if (e.closest('svg') || ![...e.childNodes].some(n => n.nodeType === 3 && n.textContent.trim())) continue;
    const r = ratio(getComputedStyle(e).color, behind(e));
    if (r < least) { least = r; where = e.tagName + ' ' + e.textContent.slice(0, 30); }
  }
  for (const svg of document.querySelectorAll('svg')) {
    const bg = getComputedStyle(svg.querySelector('rect.bg')).fill;
    for (const t of svg.querySelectorAll('text')) {
      const r = ratio(getComputedStyle(t).fill, bg);
      if (r < least) { least = r; where = 'chart text ' + t.textContent; }
    }
  }
  return {least, where};
})()'''
KEPT = '2025/12.html'  # the month page whose screenshots are kept

# The month page's layout: each text of the day table but the comment on one line (no word
# broken), every date on one line, each caption as wide as its table, the day list's height.
LAYOUT_JS = r'''(() => {
  const lines = e => { const r = document.createRange(); r.selectNodeContents(e);
    return new Set([...r.getClientRects()].filter(x => x.width > 0).map(x => Math.round(x.top))).size; };
  const broken = [...document.querySelectorAll('table.days td:not([data-key="comment"]), time')]
    .filter(e => e.textContent.trim() && lines(e) > 1).map(e => e.textContent);
  const captions = [...document.querySelectorAll('table')].map(t => [t.caption.getBoundingClientRect().width,
    t.getBoundingClientRect().width]).filter(([c, t]) => Math.abs(c - t) > 1);
  return {broken, captions, days: document.querySelector('table.days').getBoundingClientRect().height,
          rows: document.querySelectorAll('table.days tbody tr').length};
})()'''


def check_layout(browser, what, mobile):
    got = browser.value(LAYOUT_JS)
    problems.expect(not got['broken'], '%s: broken across lines: %r' % (what, got['broken'][:5]))
    problems.expect(not got['captions'], '%s: captions narrower than their tables: %r' % (what, got['captions']))
    if mobile:
        problems.expect(got['days'] <= 80 * got['rows'], '%s: the day list is %d px for %d days' % (what, got['days'], got['rows']))


def json_of(station, *args):
    got = subprocess.run([PROGRAM] + list(args) + ['--format', 'json'], cwd=station, capture_output=True, check=True)
    return json.loads(got.stdout)


def png_size(path):
    with open(path, 'rb') as f:
        head = f.read(24)
    return struct.unpack('>II', head[16:24])


def check_metric(browser, station, work):
    """The site of a station whose settings name it and ask for metric: every table and chart
    against the metric JSON, the heads and chart titles in C and mm, the index with the name and
    place the settings give."""
    with open(os.path.join(station, 'station.toml'), 'w') as f:
        f.write('name = "Hill Farm"\nunits = "metric"\nlatitude = 52.5\nlongitude = -1.25\nelevation = 120\n')
    try:
        out = os.path.join(work, 'metric')
        subprocess.run([PROGRAM, 'site', '-o', out], cwd=station, check=True, capture_output=True)
        browser.window(1280, 800, False)
        site_url = 'file://' + out + '/'
        for page, args, check, heads in (('2025/12.html', ('summary', '2025-12'), model.check_month, ('High °C', 'Rain mm')),
                                         ('2026/index.html', ('summary', '2026'), model.check_year, ('Mean high °C', 'Rain mm'))):
            want = json_of(station, *args)
            problems.expect(want['units'] == 'metric', page + ': the JSON is in ' + want['units'])
            browser.load(site_url + page)
            check(browser.value(model.MODEL_JS), want, problems)
            facts = browser.value('''({heads: [...document.querySelectorAll('thead th')].map(t => t.textContent),
                titles: [...document.querySelectorAll('svg title')].map(t => t.textContent),
                ticks: [...document.querySelectorAll('svg text')].map(t => t.textContent),
                note: (document.querySelector('header p.units') || {}).textContent || ''})''')
            for head in heads:
                problems.expect(head in facts['heads'], '%s in metric: no head %r in %r' % (page, head, facts['heads']))
            problems.expect('\u00b0C' in facts['ticks'] and 'mm' in facts['ticks'],
                            '%s in metric: the charts\' axes in %r' % (page, facts['ticks']))
            problems.expect('metric' in facts['note'], '%s in metric: the page does not say so' % page)
            if page == '2025/12.html':
                # December's lows run from -12.2 C (10 F): the axis is in C, with ticks below zero.
                problems.expect(any(t.startswith('-') for t in facts['ticks']), '%s in metric: the axis reads %r' % (page, facts['ticks'][:20]))
        browser.load(site_url + 'index.html')
        index = browser.value('''({h1: document.querySelector('h1').textContent,
            place: (document.querySelector('p.place') || {}).textContent || ''})''')
        problems.expect(index['h1'] == 'Hill Farm', 'the index is headed %r' % index['h1'])
        problems.expect(index['place'] == 'The station: latitude 52.5° N, longitude 1.25° W, elevation 120 m.',
                        'the index gives the place as %r' % index['place'])
    finally:
        os.remove(os.path.join(station, 'station.toml'))


# Where a chart's marks are on the page: the svg's box and viewBox, and each kind's path.
CHART_BOX_JS = r'''(t => { const svg = [...document.querySelectorAll('svg.pc')].find(s => s.querySelector('title').textContent.startsWith(t));
  if (!svg) return null;
  const r = svg.getBoundingClientRect();
  return {x: r.x + scrollX, y: r.y + scrollY, width: r.width, height: r.height, scale: r.width / svg.viewBox.baseVal.width,
    colours: Object.fromEntries(['bar', 'total', 'bg', 'rec-hi'].map(c => { const e = svg.querySelector('.' + c);
      return [c, e ? getComputedStyle(e)[c === 'total' ? 'stroke' : 'fill'] : null]; }))}; })'''


def colour(css):
    return tuple(int(v) for v in re.findall(r'\d+', css)[:3])


def near(a, b, tolerance):
    return sum(abs(x - y) for x, y in zip(a, b)) <= tolerance


def check_climate(browser, work):
    """A station of twelve years from a formula, so with normals: the range chart's bars over the
    normal band where the daily normals say, the record days marked and named, the rain running
    to the year's total against the normal's, in the DOM and in the screenshot's pixels, light
    and dark; the departures with their sign and number."""
    station = fixture.climate_station(work)
    out = os.path.join(work, 'climate-site')
    subprocess.run([PROGRAM, 'site', '-o', out], cwd=station, check=True, capture_output=True)
    # A page of a month of days at most 40 KB, of a year at most 120 KB.
    for page, most in (('2021/07.html', 40000), ('2021/index.html', 120000)):
        size = os.path.getsize(os.path.join(out, page))
        problems.expect(size <= most, 'climate %s: %d bytes, more than %d' % (page, size, most))
    normals = json_of(station, 'normals')
    by_day = {d['date']: d for d in normals['days']}
    year = json_of(station, 'summary', '2021')
    july = json_of(station, 'summary', '2021-07')
    march = json_of(station, 'summary', '2021-03')
    for width, height, mobile, scheme in WINDOWS:
        browser.window(width, height, mobile)
        browser.media('screen', scheme)
        for page in ('2021/07.html', '2021/index.html'):
            what = 'climate %s at %d %s' % (page, width, scheme)
            browser.load('file://' + out + '/' + page)
            check_charts(browser, what)
            m = browser.value(model.MODEL_JS)
            charts = {c['title'].split(',')[0]: c for c in m['charts']}
            problems.expect(not m['notes'], '%s: says %r' % (what, m['notes']))
            rng = charts.get('Daily temperatures')
            if rng is None:
                problems.append(what + ': no range chart')
                continue
            y = model.scale_of(rng)
            # The normal band's top edge runs through each day's normal high, left to right.
            band = model.path_of(rng, 'normal')
            days = [d['date'] for d in (july['days'] if page.endswith('07.html') else
                                        [{'date': '2021-%02d-%02d' % (mo, dd)} for mo in range(1, 13)
                                         for dd in range(1, calendar.monthrange(2021, mo)[1] + 1)])]
            top = model.points(band)[:len(days)] if band else []
            problems.expect(len(top) == len(days), '%s: the normal band has %d points for %d days' % (what, len(top), len(days)))
            for date, (_, py) in zip(days, top):
                want = by_day[date[5:]]['high']
                problems.expect(abs(py - y(want)) < 0.2, '%s %s: the normal band at %.1f for %s' % (what, date, py, want))
            problems.expect(model.path_of(rng, 'recband') is not None, what + ': no record band')
            highs = (model.path_of(rng, 'rec-hi') or {}).get('keys', '').split()
            problems.expect('2021-07-04' in highs, '%s: 4 July not marked a record high (%r)' % (what, highs[:5]))
            problems.expect('Highest high set: 4 Jul' in rng['desc'], '%s: the record not named: %r' % (what, rng['desc'][:200]))
            if page.endswith('07.html'):
                model.check_range_bars(rng, {d['date']: (d['low'], d['high']) for d in july['days']}, what, problems)
                dep = next(t for t in m['tables'] if t['caption'].startswith('The month against normal'))
                cells = {r['key']: r['cells'] for r in dep['rows']}
                problems.expect(cells['mean_high']['normal']['text'] == '%.1f' % july['summary']['normal']['mean_high'],
                                '%s: the normal %r' % (what, cells['mean_high']['normal']))
            else:
                lows = (model.path_of(rng, 'rec-lo') or {}).get('keys', '').split()
                problems.expect('2021-01-20' in lows, '%s: 20 January not marked a record low' % what)
                acc = charts.get('Rain through the year')
                ay = model.scale_of(acc)
                total, normal = model.points(model.path_of(acc, 'total')), model.points(model.path_of(acc, 'nline'))
                want_normal = sum(mo['rain'] for mo in normals['months'])
                problems.expect(abs(total[-1][1] - ay(year['summary']['rain'])) < 0.3,
                                '%s: the year\'s rain ends at %.1f for %s' % (what, total[-1][1], year['summary']['rain']))
                problems.expect(abs(normal[-1][1] - ay(want_normal)) < 0.3,
                                '%s: the normal rain ends at %.1f for %s' % (what, normal[-1][1], want_normal))
            if width != 1280:
                continue
            # The pixels: 4 July's bar in the bar's colour, the chart's top corner the page's.
            box = browser.value(CHART_BOX_JS + '("Daily temperatures")')
            shot = os.path.join(work, 'climate.png')
            browser.screenshot(shot, (box['x'], box['y'], box['width'], box['height']))
            w, h, px = png_pixels.pixels(shot)
            bars = model.path_of(rng, 'bar')
            x0, top_y, bw, bh = model.rectangles(bars)[bars['keys'].split().index('2021-07-04')]
            at = lambda vx, vy: px[min(h - 1, int(vy * box['scale']))][min(w - 1, int(vx * box['scale']))]
            # A bar of a year's day is a pixel wide: the best of the pixels across it.
            seen = [at(x0 + bw / 2 + dx / box['scale'], top_y + bh * 0.25) for dx in (-1, 0, 1)]
            problems.expect(any(near(p, colour(box['colours']['bar']), 40) for p in seen),
                            '%s: 4 July\'s bar is %r, not %s' % (what, seen, box['colours']['bar']))
            problems.expect(near(at(590, 8), colour(box['colours']['bg']), 6), '%s: the chart\'s corner is %r' % (what, at(590, 8)))
        # Departures: with their sign and number on the index and the year's page, a warm month's
        # in the warm class.
        signed = lambda v: ('+%.1f' % v if v > 0 else '\u00b1%.1f' % v if v == 0 else '%.1f' % v).replace('-', '\u2212')
        browser.load('file://' + out + '/index.html')
        rows = {r['period']: r['cells'] for r in browser.value(model.MODEL_JS)['tables'][0]['rows']}
        problems.expect(rows.get('2021', {}).get('mean_departure', {}).get('text') == signed(year['summary']['departure']['mean']),
                        'climate index: 2021 %r for %r' % (rows.get('2021', {}).get('mean_departure'), year['summary']['departure']['mean']))
        browser.load('file://' + out + '/2021/index.html')
        table = next((t for t in browser.value(model.MODEL_JS)['tables'] if t['caption'] == 'Departures from normal by month'), None)
        rows = {r['period']: r['cells'] for r in table['rows']} if table else {}
        problems.expect(rows.get('2021-03', {}).get('mean_high', {}).get('text') == signed(march['summary']['departure']['mean_high']),
                        'climate 2021: March %r' % rows.get('2021-03', {}).get('mean_high'))
        browser.load('file://' + out + '/2021/03.html')
        dep = browser.value('''[...document.querySelectorAll('table.normals tr[data-key] td[data-key="departure"]')]
            .map(td => [td.parentElement.getAttribute('data-key'), td.textContent, td.querySelector('.dep') ?
                        td.querySelector('.dep').className : ''])''')
        got = {k: (t, c) for k, t, c in dep}
        want = march['summary']['departure']['mean_high']
        problems.expect(got.get('mean_high', ('', ''))[0] == ('+%.1f' % want if want > 0 else '%.1f' % want).replace('-', '\u2212'),
                        'climate 2021-03: mean high departure %r for %r' % (got.get('mean_high'), want))
        problems.expect(got.get('mean_high', ('', ''))[1] == ('dep warm' if want > 0 else 'dep cool' if want < 0 else 'dep'),
                        'climate 2021-03: the departure\'s class %r' % (got.get('mean_high'),))


def main():
    work = tempfile.mkdtemp(prefix='nimbo-site-browser-')
    browser = None
    try:
        station = fixture.make_station(work)
        out = os.path.join(work, 'site')
        subprocess.run([PROGRAM, 'site', '-o', out], cwd=station, check=True, capture_output=True)
        # A page with a stored text as markup is not opened: its script would run.
        problems.extend(fixture.unescaped(out))
        if problems:
            return problems.report()
        pages = sorted(os.path.relpath(os.path.join(t, n), out) for t, _, ns in os.walk(out) for n in ns if n.endswith('.html'))
        expected = {}
        for page in pages:
            if re.fullmatch(r'\d{4}/\d\d\.html', page):
                expected[page] = json_of(station, 'summary', page[:4] + '-' + page[5:7])
            elif re.fullmatch(r'\d{4}/index\.html', page):
                expected[page] = json_of(station, 'summary', page[:4])
        expected['records.html'] = json_of(station, 'records')
        years = {p[:4]: j for p, j in expected.items() if p.endswith('/index.html')}

        browser = Browser()
        shots = os.path.join(work, 'shots')
        os.mkdir(shots)
        site_url = 'file://' + out + '/'
        for width, height, mobile, scheme in WINDOWS:
            browser.window(width, height, mobile)
            browser.media('screen', scheme)
            for page in pages:
                what = '%s at %dx%d %s' % (page, width, height, scheme)
                browser.load(site_url + page)
                outside = [u for u in browser.requests() if not u.startswith(site_url)]
                problems.expect(not outside, what + ': asked for ' + repr(outside))
                facts = browser.value('''({scripts: document.querySelectorAll('script').length,
                    handlers: [...document.querySelectorAll('*')].filter(e => [...e.attributes].some(a => a.name.startsWith('on'))).length,
                    width: document.documentElement.scrollWidth, window: window.innerWidth,
                    styled: getComputedStyle(document.body).maxWidth,
                    rows: [...document.querySelectorAll('table.fold tbody tr')].map(r => getComputedStyle(r).display)})''')
                problems.expect(facts['scripts'] == 0 and facts['handlers'] == 0, what + ': a script')
                problems.expect(facts['width'] <= width and facts['window'] == width,
                                '%s: the page is %d wide in a window of %d' % (what, facts['width'], width))
                problems.expect(facts['styled'] == '1152px', what + ': the stylesheet is not applied')
                # Wide tables fold into cards on the phone and stay tables on the desktop.
                want = 'grid' if mobile else 'table-row'
                problems.expect(all(d == want for d in facts['rows']), '%s: rows shown as %s' % (what, set(facts['rows'])))
                check_charts(browser, what)
                contrast = browser.value(CONTRAST_JS)
                problems.expect(contrast['least'] >= 4.5, '%s: contrast %.1f for %s' % (what, contrast['least'], contrast['where']))
                m = browser.value(model.MODEL_JS)
                if re.fullmatch(r'\d{4}/\d\d\.html', page):
                    model.check_month(m, expected[page], problems)
                elif page.endswith('/index.html'):
                    model.check_year(m, expected[page], problems)
                elif page == 'index.html':
                    model.check_index(m, years, problems)
                elif page == 'records.html':
                    model.check_records(m, expected[page], problems)
                suffix = '' if scheme == 'light' else '-' + scheme
                shot = os.path.join(shots, '%s-%dx%d%s.png' % (page.replace('/', '-')[:-5], width, height, suffix))
                browser.screenshot(shot)
                problems.expect(png_size(shot) == (width, height), '%s: a screenshot of %s' % (what, png_size(shot)))
                if page == KEPT:
                    check_layout(browser, what, mobile)
                    os.makedirs(ARTIFACTS, exist_ok=True)
                    shutil.copy(shot, os.path.join(ARTIFACTS, 'site-month-%dx%d%s.png' % (width, height, suffix)))
        check_metric(browser, station, work)
        check_climate(browser, work)
        # In print: an A4 page's width of 794 CSS pixels holds every page, the charts black on white.
        browser.window(794, 1123, False)
        browser.media('print')
        for page in pages:
            browser.load(site_url + page)
            facts = browser.value('''({width: document.documentElement.scrollWidth,
                backgrounds: [...document.querySelectorAll('svg rect.bg')].map(r => getComputedStyle(r).fill)})''')
            problems.expect(facts['width'] <= 794, '%s in print: %d wide' % (page, facts['width']))
            problems.expect(all(f == 'rgb(255, 255, 255)' for f in facts['backgrounds']), page + ': charts not white in print')
            # No heading left alone at a page's foot.
            loose = browser.value('''[...document.querySelectorAll('h1, h2, caption')]
                .filter(h => getComputedStyle(h).breakAfter !== 'avoid').map(h => h.textContent)''')
            problems.expect(not loose, '%s in print: headings that may end a page: %r' % (page, loose[:3]))
        browser.media('screen')
        browser.load(site_url + KEPT)
        for name, w, h in (('A4', 8.27, 11.69), ('Letter', 8.5, 11)):
            pdf = browser.call('Page.printToPDF', session=True, paperWidth=w, paperHeight=h, printBackground=False)
            problems.expect(len(pdf.get('data', '')) > 1000, KEPT + ': no PDF on ' + name)
    finally:
        if browser:
            browser.close()
        shutil.rmtree(work, ignore_errors=True)
    return problems.report()


if __name__ == '__main__':
    sys.exit(main())
