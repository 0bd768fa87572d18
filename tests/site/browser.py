"""Debian's headless chromium driven through the DevTools protocol on a pipe (no port is
opened): load pages, read their DOM with expressions, see every request they make, take
screenshots."""
import base64
import json
import os
import shutil
import subprocess
import tempfile


class Browser:
    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix='nimbo-chromium-')
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        exe = shutil.which('chromium') or '/usr/bin/chromium'
        args = [exe, '--headless', '--remote-debugging-pipe', '--no-sandbox', '--disable-gpu',
                '--no-first-run', '--no-default-browser-check', '--disable-extensions', '--disable-sync',
                '--disable-background-networking', '--disable-component-update', '--hide-scrollbars',
                '--mute-audio', '--user-data-dir=' + self.profile, 'about:blank']
        # The browser reads commands on fd 3 and writes answers and events on fd 4.
        self.proc = subprocess.Popen(
            ['bash', '-c', 'exec 10<&%d 11>&%d; exec %d<&- %d>&-; exec 3<&10 4>&11 10<&- 11>&-; exec "$@"'
             % (to_browser_r, from_browser_w, to_browser_r, from_browser_w), 'chromium'] + args,
            pass_fds=(to_browser_r, from_browser_w), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=open(os.environ.get("NIMBO_BROWSER_LOG", os.devnull), "wb"))
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._buffer = b''
        self._next_id = 0
        self.events = []
        target = self.call('Target.createTarget', url='about:blank')['targetId']
        self.session = self.call('Target.attachToTarget', targetId=target, flatten=True)['sessionId']
        for domain in ('Page', 'Network', 'Runtime'):
            self.call(domain + '.enable', session=True)

    def _read(self):
        while b'\0' not in self._buffer:
            chunk = os.read(self._from_browser, 1 << 20)
            if not chunk:
                raise RuntimeError('chromium ended')
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b'\0', 1)
        return json.loads(message)

    def call(self, method, session=False, **params):
        self._next_id += 1
        message = {'id': self._next_id, 'method': method, 'params': params}
        if session:
            message['sessionId'] = self.session
        os.write(self._to_browser, json.dumps(message).encode() + b'\0')
        while True:
            answer = self._read()
            if answer.get('id') == self._next_id:
                if 'error' in answer:
                    raise RuntimeError('%s: %s' % (method, answer['error']))
                return answer.get('result', {})
            self.events.append(answer)

    def wait_for(self, method):
        for i, e in enumerate(self.events):
            if e.get('method') == method:
                del self.events[:i + 1]
                return e
        while True:
            e = self._read()
            if e.get('method') == method:
                return e
            self.events.append(e)

    def requests(self):
        """The URLs of the requests seen so far."""
        return [e['params']['request']['url'] for e in self.events if e.get('method') == 'Network.requestWillBeSent']

    def window(self, width, height, mobile=False):
        self.call('Emulation.setDeviceMetricsOverride', session=True, width=width, height=height,
                  deviceScaleFactor=1, mobile=mobile)

    def media(self, media, scheme='light'):
        self.call('Emulation.setEmulatedMedia', session=True, media=media,
                  features=[{'name': 'prefers-color-scheme', 'value': scheme}])

    def load(self, url):
        self.events.clear()
        self.call('Page.navigate', session=True, url=url)
        self.wait_for('Page.loadEventFired')

    def value(self, expression):
        got = self.call('Runtime.evaluate', session=True, expression=expression, returnByValue=True)
        if 'exceptionDetails' in got:
            raise RuntimeError('%s: %s' % (expression[:60], got['exceptionDetails']))
        return got['result'].get('value')

    def screenshot(self, path, clip=None):
        """clip: (x, y, width, height) of the page in CSS pixels, else the window."""
        extra = {'clip': dict(zip(('x', 'y', 'width', 'height'), clip), scale=1), 'captureBeyondViewport': True} if clip else {}
        data = self.call('Page.captureScreenshot', session=True, format='png', **extra)['data']
        with open(path, 'wb') as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            self.call('Browser.close')
        except (RuntimeError, OSError):
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)
        shutil.rmtree(self.profile, ignore_errors=True)
