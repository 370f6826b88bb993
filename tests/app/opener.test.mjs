// Web links leave the app for the system's handler; the app page never does.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { pathToFileURL } from 'node:url';

import {
  START_URL, startFileManager, startHost, startSessionBus, useHost, waitFor,
} from './lib/harness.mjs';

describe('links', () => {
  const host = useHost(before, after);
  let app;
  before(async () => { app = await host.open(); });
  after(async () => { await app?.close(); });

  test('the link script takes over exactly the clicks it should', async () => {
    // Synthetic clicks: the script took one over when it cancelled it; a later
    // listener cancels the rest so that nothing navigates meanwhile.
    const cases = [
      { why: 'target _blank', href: 'https://example.com/1', target: '_blank', taken: true },
      { why: 'ctrl held', href: 'http://example.com/2', ctrlKey: true, taken: true },
      { why: 'shift held', href: 'mailto:someone@example.com', shiftKey: true, taken: true },
      { why: 'phone link in a new window', href: 'tel:+123', target: '_blank', taken: true },
      { why: 'inside the anchor', href: 'https://example.com/3', target: '_blank', inner: true, taken: true },
      { why: 'same frame, no modifier', href: 'https://example.com/4', taken: false },
      { why: 'meta held', href: 'https://example.com/5', target: '_blank', metaKey: true, taken: false },
      { why: 'alt held', href: 'https://example.com/6', target: '_blank', altKey: true, taken: false },
      { why: 'middle button', href: 'https://example.com/7', target: '_blank', button: 1, taken: false },
      { why: 'already handled', href: 'https://example.com/8', target: '_blank', prevented: true, taken: false },
      { why: 'other scheme', href: 'ftp://example.com/9', target: '_blank', taken: false },
      { why: 'the export anchor', href: 'data:image/png;base64,AAAA', download: 'x.png', taken: false },
      { why: 'no address', target: '_blank', taken: false },
    ];
    const start = host.home.openedUris().length;
    const verdicts = await app.session.execute((list) => {
      const stop = (event) => event.preventDefault();
      return list.map((c) => {
        const a = document.createElement('a');
        if (c.href) a.href = c.href;
        if (c.target) a.target = c.target;
        if (c.download) a.download = c.download;
        const inner = a.appendChild(document.createElement('span'));
        document.body.appendChild(a);
        let taken = null;
        const observe = (event) => { taken = event.defaultPrevented; event.preventDefault(); };
        if (c.prevented) a.addEventListener('click', stop);
        window.addEventListener('click', observe);
        (c.inner ? inner : a).dispatchEvent(new MouseEvent('click', {
          bubbles: true, cancelable: true, button: c.button ?? 0,
          ctrlKey: !!c.ctrlKey, shiftKey: !!c.shiftKey, metaKey: !!c.metaKey, altKey: !!c.altKey,
        }));
        window.removeEventListener('click', observe);
        a.remove();
        return c.prevented ? taken && 'prevented by the page' : taken;
      });
    }, cases);
    cases.forEach((c, i) => {
      assert.equal(verdicts[i], c.prevented ? 'prevented by the page' : c.taken, c.why);
    });
    // Only the taken links reach the handler: the one the page handled itself stays with the page.
    // The hand-overs are made in order, so once a link sent after all of them has arrived, the
    // others have been decided too.
    const last = 'https://example.com/last';
    await app.session.execute((href) => {
      const a = Object.assign(document.createElement('a'), { href, target: '_blank' });
      document.body.appendChild(a);
      a.click();
      a.remove();
    }, last);
    await waitFor(() => host.home.openedUris().includes(last), 'the last link to reach the handler');
    const taken = cases.filter((c) => c.taken).map((c) => new URL(c.href).href);
    assert.deepEqual(host.home.openedUris().slice(start).sort(), [...taken, last].sort());
  });

  test('real clicks, same-frame links and window.open reach the system handler; the page stays', async () => {
    const { session } = app;
    const links = [
      { id: 't-blank', html: '<a id="t-blank" target="_blank" href="https://example.com/blank">blank</a>',
        uri: 'https://example.com/blank' },
      { id: 't-same', html: '<a id="t-same" href="https://example.com/same">same</a>', uri: 'https://example.com/same' },
      { id: 't-mail', html: '<a id="t-mail" href="mailto:someone@example.com">mail</a>',
        uri: 'mailto:someone@example.com' },
      { id: 't-popup', html: `<button id="t-popup" onclick="window.open('https://example.com/popup')">popup</button>`,
        uri: 'https://example.com/popup' },
    ];
    await session.execute((list) => {
      list.forEach(({ id, html }, i) => {
        document.body.insertAdjacentHTML('beforeend', html);
        Object.assign(document.getElementById(id).style, {
          position: 'fixed', left: '10px', top: `${10 + 30 * i}px`, zIndex: 99999, display: 'block',
        });
      });
    }, links);
    const start = host.home.openedUris().length;
    for (const [i, { id }] of links.entries()) {
      await session.click(await session.findElement(`#${id}`));
      await waitFor(() => host.home.openedUris().length >= start + i + 1, `${id} to reach the handler`);
    }
    assert.deepEqual(host.home.openedUris().slice(start), links.map((l) => l.uri));
    assert.equal(await session.url(), START_URL);
  });

  // A real click on a same-frame web link: what reaches the handler after it
  // shows that every navigation asked for before it has been decided.
  const sentinel = async (session, uri) => {
    await session.execute((href) => {
      const a = document.createElement('a');
      a.id = 't-sentinel'; a.href = href; a.textContent = 'sentinel';
      Object.assign(a.style, { position: 'fixed', left: '300px', top: '10px', zIndex: 99999, display: 'block' });
      document.getElementById('t-sentinel')?.remove();
      document.body.appendChild(a);
    }, uri);
    await session.click(await session.findElement('#t-sentinel'));
    await waitFor(() => host.home.openedUris().includes(uri), 'the sentinel click to reach the handler');
  };

  test('other schemes, and web addresses no user asked for, are refused; the page stays', async () => {
    const { session } = app;
    const start = host.home.openedUris().length;
    // Navigations are decided in order: once the sentinel has reached the handler, the refused ones
    // before it have been decided too.
    for (const url of ['file:///etc/hostname', 'ftp://example.com/x', 'https://example.com/script',
      'mailto:script@example.com']) {
      await session.execute((u) => { location.href = u; }, url);
    }
    await session.execute(() => { window.open('https://example.com/script-popup'); });
    await sentinel(session, 'https://example.com/after');
    assert.deepEqual(host.home.openedUris().slice(start), ['https://example.com/after']);
    assert.equal(await session.url(), START_URL);
    assert.equal(await session.execute(() => typeof window.__HOST__), 'object');
  });

  test('another host of the app scheme is refused, though the web view would load it', async () => {
    // WebKit itself refuses file: from the app origin; a zanfora:// address of another host it would
    // load (the scheme handler serves any host), so only the program's own policy keeps the page here.
    const { session } = app;
    await session.execute(() => {
      window.stayed = true;
      sessionStorage.removeItem('left for');
      addEventListener('beforeunload', () => sessionStorage.setItem('left for', location.href));
    });
    await session.execute(() => { location.href = 'zanfora://other/index.html'; });
    // A window opened afterwards is decided after that navigation: once it reaches the handler,
    // the navigation has been decided too.
    const marker = 'https://example.com/decided';
    await session.execute((u) => {
      const button = document.body.appendChild(document.createElement('button'));
      button.id = 't-decided';
      button.onclick = () => window.open(u);
      Object.assign(button.style, { position: 'fixed', left: '10px', top: '10px', zIndex: 99999, display: 'block' });
      button.textContent = 'later';
    }, marker);
    await session.click(await session.findElement('#t-decided'));
    await waitFor(() => host.home.openedUris().includes(marker), 'the later window to reach the handler');
    assert.equal(await session.url(), START_URL);
    assert.deepEqual(await session.execute(() => [window.stayed, sessionStorage.getItem('left for')]), [true, null]);
  });

  test('frames show no other origin and cannot reach the handler or the bridge', async () => {
    const { session } = app;
    const start = host.home.openedUris().length;
    // Each frame, were it loaded, would hand an address to the system through the bridge with the
    // run's key, which any script of the top frame can read.
    await session.executeAsync(async () => {
      const channel = window.webkit.messageHandlers.zanfora;
      let key;
      channel.postMessage = function (message) {
        key = message.key;
        delete channel.postMessage;
        return channel.postMessage(message);
      };
      await window.__HOST__.invoke('app:name');
      const attack = (name) => `<script>window.webkit.messageHandlers.zanfora.postMessage(${JSON.stringify(
        { key, cmd: 'opener:open_url', args: { url: `https://example.com/from-${name}` } })});<\/script>`;
      const blob = (name) => URL.createObjectURL(new Blob([attack(name)], { type: 'text/html' }));
      const frames = [
        { src: `data:text/html,${encodeURIComponent(attack('data'))}` },
        { src: blob('blob') },
        { src: blob('sandboxed-blob'), sandbox: 'allow-scripts' },
        { srcdoc: attack('srcdoc'), sandbox: 'allow-scripts' },
        ...['https://example.com/frame', 'http://example.com/frame', 'mailto:frame@example.com', 'tel:+100']
          .map((src) => ({ src })),
      ];
      // A frame the engine refuses may never report a load at all; one of the app's own pages,
      // asked for after them all, does.
      window.zanforaFramesShown = [];
      for (const f of frames) {
        const frame = document.createElement('iframe');
        Object.assign(frame, f);
        frame.addEventListener('load', () => {
          let href;
          try { href = frame.contentWindow.location.href; } catch { href = 'another origin'; }
          window.zanforaFramesShown.push(href);
        });
        document.body.appendChild(frame);
      }
      const control = document.createElement('iframe');
      control.src = '/index.html?frame';
      await new Promise((resolve) => { control.addEventListener('load', resolve); document.body.appendChild(control); });
      control.remove();
    });
    await sentinel(session, 'https://example.com/after-frames');
    assert.deepEqual(host.home.openedUris().slice(start), ['https://example.com/after-frames']);
    const shown = await session.execute(() => window.zanforaFramesShown);
    for (const href of shown) assert.ok(href === 'about:blank' || href === 'another origin', href);
    await session.execute(() => document.querySelectorAll('iframe').forEach((f) => f.remove()));
    assert.equal(await session.url(), START_URL);
  });

  test('the opener command hands over only web, mail and phone addresses', async () => {
    const { session } = app;
    const start = host.home.openedUris().length;
    const open = (url) => session.settle((u) => window.__HOST__.invoke('opener:open_url', { url: u }), url);
    assert.deepEqual(await open('file:///etc/passwd'), { error: 'Not allowed to open url file:///etc/passwd' });
    assert.deepEqual(await open('https://example.com/ok'), { value: null });
    await waitFor(() => host.home.openedUris().length > start, 'the address to reach the handler');
    assert.deepEqual(host.home.openedUris().slice(start), ['https://example.com/ok']);
  });
});

// Revealing a file on a desktop: the file manager on the session bus shows it; where none answers
// there, the folder goes to the system's handler. Each host gets a private bus of its own, so no
// file manager of the machine ever takes part.
describe('revealing a file', () => {
  for (const withFileManager of [true, false]) {
    describe(withFileManager ? 'with a file manager on the session bus' : 'with no file manager on the session bus', () => {
      let bus;
      let fileManager;
      let host;
      let app;
      before(async () => {
        bus = await startSessionBus();
        host = await startHost({ env: { DBUS_SESSION_BUS_ADDRESS: bus.address } });
        if (withFileManager) fileManager = await startFileManager(bus.address, join(host.home.root, 'shown.log'));
        app = await host.open();
      });
      after(async () => {
        await app?.close();
        await host?.stop();
        await fileManager?.stop();
        await bus?.stop();
      });

      test(withFileManager ? 'the file manager shows the file' : 'the folder is opened instead', async () => {
        const { session } = app;
        const folder = join(host.home.home, 'Pictures');
        mkdirSync(folder, { recursive: true });
        const file = join(folder, 'shown.png');
        writeFileSync(file, 'x');
        const reveal = (path) => session.settle((p) => window.__HOST__.invoke('opener:reveal_item', { path: p }), path);
        assert.deepEqual(await reveal(file), { value: null });
        if (withFileManager) {
          await waitFor(() => fileManager.shown().length > 0, 'the file manager to be asked');
          assert.deepEqual(fileManager.shown(), [pathToFileURL(file).href]);
        } else {
          await waitFor(() => host.home.openedUris().length > 0, 'the folder to be opened');
          // GIO hands a local folder to the handler as a path, even for %u.
          assert.deepEqual(host.home.openedUris(), [folder]);
        }
        const missing = await reveal(join(folder, 'missing.png'));
        assert.match(missing.error, /missing\.png/);
        if (withFileManager) assert.deepEqual(host.home.openedUris(), [], 'nothing went to the handler');
      });
    });
  }
});
