"""The site of a fixture station, built by the program: every page is valid HTML5 (html5lib's
strict parser, tidy for the HTML and xmllint for the whole page and each chart as XML), holds
the figures of the program's JSON summaries and records, links only to files of the site, and
shows every text of the month files as its characters. Then what a re-run, a changed month,
--force and --prune write, and the errors.
Usage: site_pages_test.py PROGRAM"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from urllib.parse import urlsplit, unquote

import html5lib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import site_fixture as fixture  # noqa: E402
import site_model as model  # noqa: E402

PROGRAM = os.path.abspath(sys.argv[1])
problems = model.Problems()


def run(*args, cwd=None, expect=0):
    got = subprocess.run([PROGRAM] + list(args), cwd=cwd, capture_output=True, stdin=subprocess.DEVNULL)
    if got.returncode != expect:
        problems.append('%s: exit %d, not %d: %s' % (' '.join(args), got.returncode, expect, got.stderr.decode(errors='replace')))
    return got


SOURCES = '.nimbolarium-sources'  # what the pages were made from


def pages(out):
    found = []
    for top, _, names in os.walk(out):
        found += [os.path.relpath(os.path.join(top, n), out) for n in names if not n.startswith('.')]
    return sorted(found)


def versions(out):
    """Each file's identity and time: a file written anew (renamed into place) has another inode."""
    return {p: (os.stat(os.path.join(out, p)).st_ino, os.stat(os.path.join(out, p)).st_mtime_ns)
            for p in pages(out) + [SOURCES]}


def parse(path):
    with open(path, 'rb') as f:
        data = f.read()
    parser = html5lib.HTMLParser(strict=True, tree=html5lib.getTreeBuilder('etree'), namespaceHTMLElements=False)
    try:
        return data, parser.parse(data)
    except html5lib.html5parser.ParseError as e:
        problems.append('%s: not valid HTML5: %s' % (path, e))
        return data, None


def validate(out, page, data, root):
    path = os.path.join(out, page)
    lint = subprocess.run(['xmllint', '--noout', path], capture_output=True)
    problems.expect(lint.returncode == 0, '%s: not well-formed: %s' % (page, lint.stderr.decode()))
    text = data.decode('utf-8')
    for svg in re.findall(r'<svg.*?</svg>', text, re.S):
        got = subprocess.run(['xmllint', '--noout', '-'], input=svg.encode(), capture_output=True)
        problems.expect(got.returncode == 0, '%s: a chart is not well-formed SVG: %s' % (page, got.stderr.decode()))
    # tidy knows HTML5 but not inline SVG: it checks the page with each chart left out.
    without = re.sub(r'<svg.*?</svg>', '<span>chart</span>', text, flags=re.S)
    got = subprocess.run(['tidy', '-q', '-e', '--drop-empty-elements', 'no'], input=without.encode(), capture_output=True)
    problems.expect(got.returncode == 0, '%s: tidy: %s' % (page, got.stderr.decode()))
    if root is None:
        return
    problems.expect(root.get('lang') == 'en', page + ': no lang')
    ids = [e.get('id') for e in root.iter() if e.get('id')]
    problems.expect(len(ids) == len(set(ids)), page + ': repeated ids')
    for e in root.iter():
        tag = e.tag if isinstance(e.tag, str) else ''
        name = tag.split('}')[-1]
        problems.expect(name not in ('script', 'img', 'iframe', 'object', 'embed', 'style', 'form', 'base'),
                        '%s: a <%s> element' % (page, name))
        for attr in e.keys():
            problems.expect(not attr.lower().startswith('on') and attr not in ('style', 'src', 'srcset'),
                            '%s: attribute %s on <%s>' % (page, attr, name))
    for table in root.iter('table'):
        problems.expect(table.find('caption') is not None, page + ': a table without a caption')
        heads = table.findall('thead/tr/th')
        problems.expect(heads and all(h.get('scope') == 'col' for h in heads), page + ': column heads without scope')
        for r in table.findall('tbody/tr'):
            problems.expect(r[0].tag == 'th' and r[0].get('scope') == 'row', page + ': a row without its header cell')
    for svg in root.iter(model.SVG + 'svg'):
        title, desc = svg.find(model.SVG + 'title'), svg.find(model.SVG + 'desc')
        problems.expect(svg.get('role') == 'img' and title is not None and desc is not None and model.text_of(desc),
                        page + ': a chart without role, title or description')
        problems.expect(svg.get('viewBox') and not svg.get('width') and not svg.get('height'),
                        page + ': a chart not sized by its viewBox')
        for ref in svg.get('aria-labelledby', '').split():
            problems.expect(ref in ids, page + ': aria-labelledby names no element')
    # Every link and the stylesheet lead to a file of the site.
    for e in root.iter():
        for attr in ('href', 'src'):
            url = e.get(attr)
            if url is None:
                continue
            parts = urlsplit(url)
            problems.expect(not parts.scheme and not parts.netloc, '%s: a link out of the site: %s' % (page, url))
            target = os.path.normpath(os.path.join(os.path.dirname(path), unquote(parts.path)))
            problems.expect(target.startswith(os.path.abspath(out) + os.sep) and os.path.isfile(target),
                            '%s: %s leads nowhere' % (page, url))


def json_of(station, *args):
    return json.loads(run(*args, '--format', 'json', cwd=station).stdout)


def check_site(station, out):
    bad = fixture.unescaped(out)
    problems.extend(bad)
    roots = {}
    for page in pages(out):
        if any(b.startswith(page + ': ') for b in bad):
            continue
        if page.endswith('.html'):
            data, root = parse(os.path.join(out, page))
            validate(out, page, data, root)
            roots[page] = root
    years = {}
    for page, root in roots.items():
        if root is None:
            continue
        m = model.model_from_tree(root)
        if re.fullmatch(r'\d{4}/\d\d\.html', page):
            model.check_month(m, json_of(station, 'summary', page[:4] + '-' + page[5:7]), problems)
        elif re.fullmatch(r'\d{4}/index\.html', page):
            years[page[:4]] = json_of(station, 'summary', page[:4])
            model.check_year(m, years[page[:4]], problems)
    if roots.get('index.html') is not None:
        model.check_index(model.model_from_tree(roots['index.html']), years, problems)
    if roots.get('records.html') is not None:
        model.check_records(model.model_from_tree(roots['records.html']), json_of(station, 'records'), problems)
    return roots


NEVER_SHOWN = re.compile(r'(?<![A-Za-z])(nan|inf)(?![A-Za-z])|--/--/--', re.I)


def check_words(out):
    """No page says a figure it cannot give as "nan", "inf" or a date of dashes."""
    for page in pages(out):
        if page.endswith('.html'):
            with open(os.path.join(out, page), encoding='utf-8') as f:
                found = NEVER_SHOWN.search(f.read())
            problems.expect(found is None, '%s: says %r' % (page, found and found.group(0)))


def check_month_figures(roots):
    """One set of figures on a month page: the summary's with the report's extremes and their
    days, a quantity never read said in words."""
    for page, key, text, when in (('2025/12.html', 'barometer_lowest', '29.81', '2025-12-01'),
                                  ('2025/12.html', 'barometer_highest', '30.11', '2025-12-31'),
                                  ('2025/12.html', 'snow_most', '1.50', '2025-12-10'),
                                  ('2025/12.html', 'mean_humidity', '66.4', None),
                                  ('2026/01.html', 'barometer_lowest', 'Not recorded', None),
                                  ('2026/01.html', 'barometer_highest', 'Not recorded', None),
                                  ('2026/07.html', 'snow_most', '0.00', None)):
        root = roots.get(page)
        if root is None:
            continue
        m = model.model_from_tree(root)
        figures = next(t for t in m['tables'] if t['caption'] == "The month's figures")
        cell = {r['key']: r['cells']['value'] for r in figures['rows']}.get(key, {})
        shown = cell.get('v') or cell.get('text', '').strip()
        problems.expect((shown, cell.get('time')) == (text, when), '%s %s: %r on %r' % (page, key, shown, cell.get('time')))
        if page == '2026/07.html':
            problems.expect('Daily rain, July 2026: no rain was recorded.' in m['notes'],
                            '%s: a rain chart of no rain (%r)' % (page, m['notes']))
        problems.expect(any(n.startswith('No normals yet: ') and 'at most 1 of any' in n for n in m['notes']),
                        '%s: no word of the normals it lacks (%r)' % (page, m['notes']))
        headings = [model.text_of(h) for h in root.iter('h2')]
        problems.expect('Monthly report' not in headings and len(m['tables']) == 2,
                        '%s: figures besides the summary: %s' % (page, headings))


def check_texts(roots):
    """The month files' texts show as their characters, nowhere as markup."""
    december = roots.get('2025/12.html')
    if december is None:
        return
    days = next(t for t in model.model_from_tree(december)['tables'] if t['caption'] == 'Each day')
    rows = {r['date']: r['cells'] for r in days['rows']}
    for date, key, shown in (('2025-12-01', 'comment', fixture.MARKUP_COMMENT.decode()),
                             ('2025-12-02', 'comment', fixture.ATTRIBUTE_COMMENT.decode()),
                             ('2025-12-03', 'comment', fixture.CP437_SHOWN),
                             ('2025-12-03', 'cloud', 'Cirroü'),
                             ('2025-12-04', 'wind', 'N<E')):
        got = rows.get(date, {}).get(key, {}).get('text')
        problems.expect(got == shown, '%s %s: %r, not %r' % (date, key, got, shown))
    for page, root in roots.items():
        if root is None:
            continue
        home = root.find('.//nav/a')
        problems.expect(home is not None and model.text_of(home) == fixture.STATION_NAME, page + ': the station is not named')
    index = roots.get('index.html')
    if index is not None:
        problems.expect(model.text_of(index.find('.//h1')) == fixture.STATION_NAME, 'index: the heading is not the station')


def check_full_disk(station, work):
    """On a file system that fills while the pages are written (a small tmpfs; root only): one
    line on stderr, exit 1, and no temporary left; a page written whole or not at all."""
    if os.geteuid() != 0 or shutil.which('mount') is None:
        print('full disk: skipped (needs root to mount a tmpfs)')
        return
    full = os.path.join(work, 'full')
    os.mkdir(full)
    if subprocess.run(['mount', '-t', 'tmpfs', '-o', 'size=12k', 'tmpfs', full], capture_output=True).returncode != 0:
        print('full disk: skipped (no tmpfs could be mounted)')
        return
    try:
        out = os.path.join(full, 'out')
        got = run('site', '-o', out, cwd=station, expect=1)
        lines = got.stderr.decode(errors='replace').splitlines()
        problems.expect(len(lines) == 1 and 'No space left on device' in lines[0], 'full disk: said %r' % lines)
        left = [os.path.relpath(os.path.join(top, n), out) for top, _, names in os.walk(out) for n in names]
        for name in left:
            problems.expect(not os.path.basename(name).startswith('.') or name == SOURCES,
                            'full disk: left %s behind' % name)
            if name.endswith('.html'):
                data, _ = parse(os.path.join(out, name))
                problems.expect(data.rstrip().endswith(b'</html>'), 'full disk: %s is cut short' % name)
    finally:
        subprocess.run(['umount', full])


def check_own_files(station, work):
    """The site writes and removes only what it made: a file there that it did not make, a
    directory of month files or a year folder that is a link is refused with one line naming it,
    status 1 and nothing written; a record of pages that is no regular file or too large is
    passed over with one line; --prune keeps what the record does not name or what changed since;
    temporaries a killed build left go with the next build."""
    def tree(where):
        return sorted(os.path.relpath(os.path.join(top, n), where) for top, dirs, names in os.walk(where)
                      for n in names + dirs)

    def refused(out, named, setup):
        shutil.rmtree(out, ignore_errors=True)
        os.mkdir(out)
        setup(out)
        before = tree(out)
        got = run('site', '-o', out + '/', cwd=station, expect=1)
        lines = got.stderr.decode(errors='replace').splitlines()
        problems.expect(len(lines) == 1 and lines[0].startswith('nimbolarium: ' + os.path.join(out, named) + ':')
                        and '//' not in lines[0], '%s: said %r' % (named, lines))
        problems.expect(tree(out) == before, '%s: the build wrote %s' % (named, sorted(set(tree(out)) - set(before))))

    out = os.path.join(work, 'own')
    elsewhere = os.path.join(work, 'elsewhere')
    os.mkdir(elsewhere)
    mine = lambda out, name: open(os.path.join(out, name), 'w').write('mine')
    refused(out, 'index.html', lambda out: mine(out, 'index.html'))
    refused(out, 'style.css', lambda out: shutil.copy(os.path.join(station, 'december'), os.path.join(out, 'style.css')))
    refused(out, '2026', lambda out: (run('site', '-o', out, cwd=station), shutil.rmtree(os.path.join(out, '2026')),
                                      os.symlink(elsewhere, os.path.join(out, '2026'))))
    problems.expect(os.listdir(elsewhere) == [], 'a page was written through a link: %s' % os.listdir(elsewhere))
    before = tree(station)
    got = run('site', '-o', '.', cwd=station, expect=1)
    problems.expect(tree(station) == before and got.stderr.startswith(b'nimbolarium: ') and b'a month file' in got.stderr,
                    'a site in the station\'s directory: %r' % got.stderr)

    # A record of pages that is a FIFO, a link to an endless device or a file too large: one line,
    # and the build goes on as if there were none (within the test's time, within its memory).
    for what, make in (('FIFO', os.mkfifo), ('/dev/zero', lambda p: os.symlink('/dev/zero', p)),
                       ('300 MB', lambda p: os.truncate(open(p, 'w').name, 300 << 20))):
        shutil.rmtree(out, ignore_errors=True)
        os.mkdir(out)
        make(os.path.join(out, SOURCES))
        try:
            got = subprocess.run([PROGRAM, 'site', '-o', out], cwd=station, capture_output=True, timeout=20)
        except subprocess.TimeoutExpired:
            problems.append('a record that is %s: the build hangs' % what)
            continue
        lines = got.stderr.decode(errors='replace').splitlines()
        problems.expect(got.returncode == 0 and len(lines) == 1 and SOURCES in lines[0] and 'ignored' in lines[0],
                        'a record that is %s: exit %d, said %r' % (what, got.returncode, lines))

    # --prune removes the pages it made of a month gone, and nothing else; a killed build's
    # temporaries go with the next build.
    shutil.rmtree(out, ignore_errors=True)
    gone = os.path.join(work, 'station-gone')
    shutil.copytree(station, gone)
    run('site', '-o', out, cwd=gone)
    os.mkdir(os.path.join(out, '2019'))
    for name in ('2019/index.html', '.index.html.backup', '2026/.07.html.draft', '2025/12.html.orig'):
        mine(out, name)
    problems.expect(os.path.exists(os.path.join(out, '2026/01.html')), 'no page of January 2026 to prune')
    for name in ('.index.html.nimbolarium-tmp-0', '2026/.01.html.nimbolarium-tmp-3'):
        open(os.path.join(out, name), 'w').write('<html>half')
    with open(os.path.join(out, '2026', 'index.html'), 'a') as f:
        f.write('<!-- edited -->')
    os.remove(os.path.join(gone, 'january'))
    got = run('site', '-o', out, '--prune', cwd=gone)
    left = tree(out)
    for name in ('2019/index.html', '.index.html.backup', '2026/.07.html.draft', '2025/12.html.orig', '2026/index.html'):
        problems.expect(name in left, '--prune removed %s' % name)
    for name in ('2026/01.html', '.index.html.nimbolarium-tmp-0', '2026/.01.html.nimbolarium-tmp-3'):
        problems.expect(name not in left, '--prune left %s' % name)
    problems.expect(b'2026/index.html: changed since the site wrote it' in got.stderr, '--prune said %r' % got.stderr)


def main():
    work = tempfile.mkdtemp(prefix='nimbo-site-')
    try:
        station = fixture.make_station(work)
        out = os.path.join(work, 'site')
        # OUTDIR is taken where the program starts, the month files in -C DIR.
        got = run('-C', station, 'site', '-o', 'site', cwd=work)
        expected = ['2025/12.html', '2025/index.html', '2026/01.html', '2026/07.html', '2026/index.html',
                    'index.html', 'records.html', 'style.css']
        problems.expect(pages(out) == expected, 'the site holds %s' % pages(out))
        problems.expect(got.stdout == b'8 files: 8 written, 0 unchanged\n', 'first build said %r' % got.stdout)
        problems.expect(got.stderr == b'', 'first build warned %r' % got.stderr)
        roots = check_site(station, out)
        check_texts(roots)
        check_month_figures(roots)
        check_words(out)

        before = versions(out)
        got = run('site', '-o', out, cwd=station)
        problems.expect(versions(out) == before, 'a re-run wrote %s' % [p for p in before if versions(out)[p] != before[p]])
        problems.expect(got.stdout == b'8 files: 0 written, 8 unchanged\n', 're-run said %r' % got.stdout)

        # A new lowest low in January 2026: its page, its year's, the index and the records change,
        # and 2025's page, whose chart draws each calendar day's record range.
        january = fixture.january_2026()
        january[4] = fixture.record('1/5/26', 15, -40, rain=0.01, snow=2.0, humidity=80)
        fixture.write_month(station, 'january', january)
        got = run('site', '-o', out, cwd=station)
        after = versions(out)
        changed = sorted(p for p in after if after[p] != before[p] and p != SOURCES)
        problems.expect(changed == ['2025/index.html', '2026/01.html', '2026/index.html', 'index.html', 'records.html'],
                        'one changed month rewrote %s' % changed)
        check_site(station, out)

        # A month file touched but not changed: its records are what its page was made from, so
        # nothing is made again or written.
        before = versions(out)
        os.utime(os.path.join(station, 'december'))
        got = run('site', '-o', out, cwd=station)
        after = versions(out)
        problems.expect([p for p in after if after[p] != before[p]] == [], 'a touched month file rewrote a page')
        problems.expect(got.stdout == b'8 files: 0 written, 8 unchanged\n', 'a touched month file: said %r' % got.stdout)

        got = run('site', '-o', out, '--force', cwd=station)
        after = versions(out)
        problems.expect(all(after[p][0] != before[p][0] for p in before if p != SOURCES), '--force left pages as they were')

        # July's file gone: its page stays until --prune, which removes it and nothing else.
        os.remove(os.path.join(station, fixture.JULY_FILE))
        with open(os.path.join(out, '2026', 'notes.txt'), 'w') as f:
            f.write('mine')
        run('site', '-o', out, cwd=station)
        problems.expect(os.path.exists(os.path.join(out, '2026/07.html')), 'a page went without --prune')
        got = run('site', '-o', out, '--prune', cwd=station)
        problems.expect(not os.path.exists(os.path.join(out, '2026/07.html')), '--prune kept the page of a month gone')
        problems.expect(os.path.exists(os.path.join(out, '2026/notes.txt')), '--prune removed a file not of the site')
        problems.expect(got.stdout.endswith(b', 1 removed\n'), '--prune said %r' % got.stdout)
        os.remove(os.path.join(out, '2026', 'notes.txt'))
        check_site(station, out)

        # Errors: one line on stderr, exit 1.
        blocker = os.path.join(work, 'a-file')
        open(blocker, 'w').close()
        empty = os.path.join(work, 'empty')
        os.mkdir(empty)
        for args, cwd in ((['site', '-o', blocker], station), (['site', '-o', os.path.join(blocker, 'x')], station),
                          (['site', '-o', os.path.join(work, 'site2')], empty)):
            got = run(*args, cwd=cwd, expect=1)
            lines = got.stderr.decode(errors='replace').splitlines()
            problems.expect(len(lines) == 1 and lines[0].startswith('nimbolarium: '), '%s: said %r' % (args, lines))
            problems.expect(got.stdout == b'', '%s: printed %r' % (args, got.stdout))
        problems.expect(not os.path.exists(os.path.join(work, 'site2')), 'a site was made of no month')
        run('site', cwd=station, expect=2)
        check_own_files(station, work)
        check_full_disk(station, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return problems.report()


if __name__ == '__main__':
    sys.exit(main())
