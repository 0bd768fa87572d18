"""What a page of the site says, read from its markup (html5lib's tree) or from a browser's DOM
(the same reading in JavaScript), and the checks of it against the program's JSON summaries
and records."""
import math
import re

SVG = '{http://www.w3.org/2000/svg}'

# The same reading as model_from_tree, in a browser.
MODEL_JS = r'''(() => {
  const cell = td => ({text: td.textContent, v: td.querySelector('.v') ? td.querySelector('.v').textContent : null,
                       time: td.querySelector('time') ? td.querySelector('time').getAttribute('datetime') : null});
  const tables = [...document.querySelectorAll('table')].map(t => ({
    caption: t.caption ? t.caption.textContent : '',
    rows: [...t.tBodies[0].rows].map(r => ({
      key: r.getAttribute('data-key'), period: r.getAttribute('data-period'), date: r.getAttribute('data-date'),
      th: r.cells[0].textContent, blank: !!r.querySelector('td.blank'),
      cells: Object.fromEntries([...r.querySelectorAll('td[data-key]')].map(td => [td.getAttribute('data-key'), cell(td)]))}))}));
  const charts = [...document.querySelectorAll('svg')].map(s => ({
    title: s.querySelector('title').textContent, desc: s.querySelector('desc').textContent,
    scale: s.getAttribute('data-scale'),
    shapes: Object.fromEntries([...s.querySelectorAll('path[class], rect[class]')].map(e => [e.getAttribute('class'), null])),
    paths: [...s.querySelectorAll('path[class]')].map(e => ({cls: e.getAttribute('class'), d: e.getAttribute('d'),
      keys: e.getAttribute('data-keys')})),
    rects: [...s.querySelectorAll('rect[data-date], rect[data-month]')].map(e => ({cls: e.getAttribute('class'),
      key: e.getAttribute('data-date') || e.getAttribute('data-month'), value: e.getAttribute('data-value'),
      y: +e.getAttribute('y'), height: +e.getAttribute('height')}))}));
  const notes = [...document.querySelectorAll('p.nochart')].map(p => p.textContent);
  return {tables, charts, notes};
})()'''


def text_of(e):
    return ''.join(e.itertext())


def model_from_tree(root):
    def cell(td):
        v = td.find(".//*[@class='v']")
        t = td.find('.//time')
        return {'text': text_of(td), 'v': text_of(v) if v is not None else None,
                'time': t.get('datetime') if t is not None else None}
    tables = []
    for t in root.iter('table'):
        cap = t.find('caption')
        rows = []
        for r in t.find('tbody').findall('tr'):
            cells = list(r)
            rows.append({'key': r.get('data-key'), 'period': r.get('data-period'), 'date': r.get('data-date'),
                         'th': text_of(cells[0]), 'blank': any(c.get('class') == 'blank' for c in cells),
                         'cells': {c.get('data-key'): cell(c) for c in cells if c.tag == 'td' and c.get('data-key')}})
        tables.append({'caption': text_of(cap) if cap is not None else '', 'rows': rows})
    charts = []
    for s in root.iter(SVG + 'svg'):
        charts.append({'title': text_of(s.find(SVG + 'title')), 'desc': text_of(s.find(SVG + 'desc')),
                       'scale': s.get('data-scale'),
                       'paths': [{'cls': e.get('class'), 'd': e.get('d'), 'keys': e.get('data-keys')}
                                 for e in s.iter(SVG + 'path') if e.get('class')],
                       'rects': [{'cls': e.get('class'), 'key': e.get('data-date') or e.get('data-month'),
                                  'value': e.get('data-value'), 'y': float(e.get('y')), 'height': float(e.get('height'))}
                                 for e in s.iter(SVG + 'rect') if e.get('data-date') or e.get('data-month')]})
    notes = [text_of(p) for p in root.iter('p') if p.get('class') == 'nochart']
    return {'tables': tables, 'charts': charts, 'notes': notes}


class Problems(list):
    def expect(self, ok, what):
        if not ok:
            self.append(what)

    def report(self):
        """Prints the problems; the exit status."""
        for p in self:
            print('FAIL', p)
        print('%d problems' % len(self))
        return 1 if self else 0


def number(text):
    """The number a figure's text starts with ("98 °F" is 98); None for an empty text."""
    text = text.strip()
    if not text:
        return None
    return float(text.split()[0])


def same(page_text, expected, what, problems):
    """A figure on the page against the JSON's (None: blank on the page)."""
    got = number(page_text) if isinstance(expected, (int, float)) or expected is None else page_text.strip()
    if expected is None:
        problems.expect(page_text.strip() == '', '%s: %r on the page, none in the JSON' % (what, page_text))
    elif isinstance(expected, (int, float)):
        problems.expect(got is not None and abs(got - expected) < 1e-9, '%s: %r on the page, %r in the JSON' % (what, page_text, expected))
    else:
        problems.expect(got == expected, '%s: %r on the page, %r in the JSON' % (what, page_text, expected))


# The summary's comparison with the normals, which the pages do not show yet.
NOT_ON_PAGES = {'normal', 'departure', 'normal_period'}


def check_figures(cells, summary, what, problems, keys=None):
    for key, want in summary.items():
        if (keys is not None and key not in keys) or key in NOT_ON_PAGES:
            continue
        if key not in cells:
            problems.append('%s: no %s' % (what, key))
            continue
        c = cells[key]
        if isinstance(want, dict):
            same(c['v'] or '', want['value'], what + ' ' + key, problems)
            problems.expect(c['time'] == want['date'], '%s %s: date %r, %r in the JSON' % (what, key, c['time'], want['date']))
        else:
            same(c['text'], want, what + ' ' + key, problems)


DAY_KEYS = ('high', 'low', 'mean', 'hdd', 'cdd', 'rain', 'snow', 'barometer', 'humidity', 'wind', 'speed', 'cover')


def scale_of(chart):
    """The chart's value -> y in its viewBox."""
    top, bottom, hi, lo = map(float, chart['scale'].split())
    return lambda v: bottom - (v - lo) / (hi - lo) * (bottom - top)


def rectangles(path):
    """The rectangles of a path of bars, each (x, y, width, height), in the order of its keys."""
    return [tuple(map(float, m)) for m in re.findall(r'M(-?[\d.]+),(-?[\d.]+)h(-?[\d.]+)v(-?[\d.]+)h-?[\d.]+z', path['d'])]


def points(path):
    """A path's points (x, y) of its M and L commands."""
    return [tuple(map(float, m)) for m in re.findall(r'[ML](-?[\d.]+),(-?[\d.]+)', path['d'])]


def path_of(chart, cls):
    return next((p for p in chart['paths'] if p['cls'] == cls), None)


def check_range_bars(chart, days, what, problems):
    """days: date -> (low, high) of each day with a record: a bar for each, from its low to its high
    on the chart's scale, none for a day without a record."""
    y = scale_of(chart)
    bars = path_of(chart, 'bar')
    keys = bars['keys'].split() if bars else []
    problems.expect(sorted(keys) == sorted(days), '%s: bars for %s, days %s' % (what, keys[:5], sorted(days)[:5]))
    for key, (x, top, w, h) in zip(keys, rectangles(bars) if bars else []):
        if key not in days:
            continue
        low, high = days[key]
        want_top, want_h = y(high), y(low) - y(high)
        if want_h < 2:
            want_top, want_h = want_top - (2 - want_h) / 2, 2
        problems.expect(abs(top - want_top) < 0.2 and abs(h - want_h) < 0.2,
                        '%s %s: a bar at %.1f+%.1f for %s to %s' % (what, key, top, h, low, high))


def check_rain_columns(chart, days, what, problems):
    """days: date -> rain (None: no amount or no record). A column up to each day's rain, a flat
    mark for a dry day, nothing for a day without a record: a 0 never looks like a missing day."""
    y = scale_of(chart)
    got = {r['key']: r for r in chart['rects']}
    for date, rain in days.items():
        r = got.get(date)
        if rain is None:
            problems.expect(r is None, '%s %s: a mark for a day without rain recorded' % (what, date))
        elif rain == 0:
            problems.expect(r is not None and r['cls'] == 'dry', '%s %s: a dry day without its mark' % (what, date))
        else:
            problems.expect(r is not None and r['cls'] == 'col' and abs(r['y'] - y(rain)) < 0.2
                            and abs(r['y'] + r['height'] - y(0)) < 0.2, '%s %s: no column for %s' % (what, date, rain))


def check_month(model, month_json, problems):
    """A month page against `summary --format json YYYY-MM`."""
    what = month_json['period']
    days_table = next(t for t in model['tables'] if t['caption'] == 'Each day')
    rows = {r['date']: r for r in days_table['rows']}
    problems.expect(len(rows) == len(month_json['days']), '%s: %d day rows for %d days' % (what, len(rows), len(month_json['days'])))
    for day in month_json['days']:
        r = rows.get(day['date'])
        if r is None:
            problems.append('%s: no row for %s' % (what, day['date']))
            continue
        if day['high'] is None:
            problems.expect(r['blank'] and not r['cells'], '%s: a day without a record shows figures' % day['date'])
            continue
        for key in DAY_KEYS:
            same(r['cells'].get(key, {}).get('text', ''), day[key], day['date'] + ' ' + key, problems)
    figures = next(t for t in model['tables'] if t['caption'] == "The month's figures")
    by_key = {r['key']: r['cells']['value'] for r in figures['rows']}
    check_figures(by_key, month_json['summary'], what, problems)
    charts = {c['title'].split(',')[0]: c for c in model['charts']}
    kept = {d['date']: (d['low'], d['high']) for d in month_json['days'] if d['high'] is not None}
    if 'Daily temperatures' in charts:
        check_range_bars(charts['Daily temperatures'], kept, what, problems)
    else:
        problems.expect(not kept, '%s: no range chart' % what)
    rain = {d['date']: d['rain'] for d in month_json['days']}
    if 'Daily rain' in charts:
        check_rain_columns(charts['Daily rain'], rain, what, problems)
    else:
        problems.expect(all(v is None for v in rain.values()), '%s: no rain chart' % what)




def check_year(model, year_json, problems):
    """A year page against `summary --format json YYYY`."""
    for table in model['tables'][:2]:
        rows = {r['period']: r for r in table['rows']}
        for m in year_json['months']:
            r = rows.get(m['period'])
            if r is None:
                problems.append('%s: no row for %s' % (table['caption'], m['period']))
            elif m['records'] == 0:
                problems.expect(r['blank'], '%s: a month without records shows figures' % m['period'])
            else:
                check_figures(r['cells'], m, m['period'], problems, keys=set(r['cells']))
        total = rows.get(year_json['period'])
        problems.expect(total is not None, '%s: no row for the year' % table['caption'])
        if total:
            check_figures(total['cells'], year_json['summary'], year_json['period'], problems, keys=set(total['cells']))
    charts = {c['title'].split(',')[0]: c for c in model['charts']}
    problems.expect(set(charts) == {'Daily temperatures', 'Rain through the year', 'Mean high and low by month', 'Rain by month'},
                    '%s: charts %s' % (year_json['period'], sorted(charts)))
    if 'Daily temperatures' in charts:
        bars = path_of(charts['Daily temperatures'], 'bar')
        problems.expect(bars is not None and len(bars['keys'].split()) == year_json['summary']['records'],
                        '%s: not a bar for each day with a record' % year_json['period'])
    if 'Mean high and low by month' in charts:
        months = {str(int(m['period'][5:])): (m['mean_low'], m['mean_high']) for m in year_json['months'] if m['records']}
        check_range_bars(charts['Mean high and low by month'], months, year_json['period'] + ' means', problems)


def check_index(model, years_json, problems):
    """The index against each year's JSON."""
    rows = {r['period']: r for r in model['tables'][0]['rows']}
    problems.expect(set(rows) == set(years_json), 'index: rows %s for years %s' % (sorted(rows), sorted(years_json)))
    for year, y in years_json.items():
        if year in rows:
            check_figures(rows[year]['cells'], y['summary'], 'index ' + year, problems, keys=set(rows[year]['cells']))


def check_records(model, records_json, problems):
    """The records page against `records --format json`: all time first, then each month's."""
    sections = [('all', records_json['all'])] + [(m, records_json['months'][m]) for m in sorted(records_json['months'])]
    tables = iter(model['tables'])
    for name, records in sections:
        held = {k: v for k, v in records.items() if v is not None}
        if not held:
            continue
        t = next(tables, None)
        if t is None:
            problems.append('records: no table for %s' % name)
            return
        rows = {r['key']: r['cells'] for r in t['rows']}
        problems.expect(set(rows) == set(held), 'records %s: rows %s for %s' % (name, sorted(rows), sorted(held)))
        for key, want in held.items():
            c = rows.get(key)
            if not c:
                continue
            same(c['value']['text'], want['value'], 'records %s %s' % (name, key), problems)
            when = want.get('date') or want.get('month')
            problems.expect(c['when']['time'] == when, 'records %s %s: %r, %r in the JSON' % (name, key, c['when']['time'], when))
            same(c['ties']['text'], want['ties'], 'records %s %s ties' % (name, key), problems)
