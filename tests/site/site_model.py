"""What a page of the site says, read from its markup (html5lib's tree) or from a browser's DOM
(the same reading in JavaScript), and the checks of it against the program's JSON summaries
and records."""
import math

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
    bars: [...s.querySelectorAll('rect.bar')].map(b => ({label: b.getAttribute('data-label'),
      value: b.getAttribute('data-value'), height: b.getBoundingClientRect().height}))}));
  return {tables, charts};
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
                       'bars': [{'label': b.get('data-label'), 'value': b.get('data-value'),
                                 'height': float(b.get('height'))}
                                for b in s.iter(SVG + 'rect') if 'bar' in b.get('class', '').split()]})
    return {'tables': tables, 'charts': charts}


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
CHART_DAY_KEYS = ('high', 'low', 'humidity', 'rain', 'snow')


def check_bars(chart, values, what, problems):
    """values: label -> the JSON's value (None: no record). A column for every value but zero,
    its data-value the value, its height in proportion to it."""
    bars = {b['label']: b for b in chart['bars']}
    want = {k: v for k, v in values.items() if v is not None and v != 0}
    problems.expect(set(bars) == set(want), '%s: columns for %s, values for %s' % (what, sorted(bars), sorted(want)))
    scale = None
    for label, v in want.items():
        b = bars.get(label)
        if not b:
            continue
        problems.expect(abs(float(b['value']) - v) < 1e-6, '%s %s: column of %s, value %r' % (what, label, b['value'], v))
        if scale is None:
            biggest = max(want.values(), key=abs)
            scale = bars[max(want, key=lambda k: abs(want[k]))]['height'] / abs(biggest) if biggest else 0
        problems.expect(abs(b['height'] - abs(v) * scale) <= 1.0 + 0.01 * b['height'],
                        '%s %s: a column %.1f high for %r' % (what, label, b['height'], v))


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
    problems.expect(len(model['charts']) == 5, '%s: %d charts' % (what, len(model['charts'])))
    for chart, key in zip(model['charts'], CHART_DAY_KEYS):
        values = {str(int(d['date'][8:])): d[key] for d in month_json['days']}
        check_bars(chart, values, '%s %s chart' % (what, key), problems)


YEAR_CHART_KEYS = ('mean_high', 'mean_low', 'rain', 'snow')
MONTH_LABELS = ('Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec')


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
    problems.expect(len(model['charts']) == 4, '%s: %d charts' % (year_json['period'], len(model['charts'])))
    for chart, key in zip(model['charts'], YEAR_CHART_KEYS):
        values = {MONTH_LABELS[i]: m[key] for i, m in enumerate(year_json['months'])}
        check_bars(chart, values, '%s %s chart' % (year_json['period'], key), problems)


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
