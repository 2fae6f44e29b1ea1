// What the browser tests share: Debian's Chromium driven by playwright-core
// (no browser of its own is ever downloaded), the page's address, native
// gauss4 as the reference, axe-core, and helpers that read the page.
import { createRequire } from 'node:module';
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';

const require = createRequire(new URL('../../web/package.json', import.meta.url));
const { chromium } = require('playwright-core');

export const kBase = process.env.GAUSS_WEB_URL || 'http://127.0.0.1:8000/';
export const kGauss4 = process.env.GAUSS4 || new URL('../../build/bin/gauss4', import.meta.url).pathname;
const kAxe = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

// The seed of the random tests: GAUSS_TEST_SEED replays one.
export const kSeed = Number(process.env.GAUSS_TEST_SEED || Date.now() % 1000000);

function Chromium() {
  if (process.env.GAUSS_CHROMIUM) return process.env.GAUSS_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, 'chromium');
    if (existsSync(candidate)) return candidate;
  }
  throw new Error('chromium not found on PATH (Debian package chromium)');
}

export async function Launch() {
  const args = ['--disable-gpu', '--font-render-hinting=none'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: Chromium(), headless: true, args });
}

// A fresh page of the site in its own context. query: added to the address
// ("bez-offline" keeps the service worker out, so each test sees the files
// as served).
export async function Open(browser, { locale = 'cs-CZ', viewport = { width: 1280, height: 800 }, query = '?bez-offline', hash = '' } = {}) {
  const context = await browser.newContext({ locale, viewport, acceptDownloads: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  await page.goto(kBase + query + hash);
  await page.waitForSelector('html[data-ready="true"]', { timeout: 20000 });
  page.errors = errors;
  return { context, page, errors };
}

// Native gauss4 with args on input; its output, error output and status.
export function Gauss4(args, input = '') {
  const r = spawnSync(kGauss4, args, { input, encoding: 'utf8', maxBuffer: 1 << 28 });
  if (r.error) throw r.error;
  return { output: r.stdout, errors: r.stderr, status: r.status };
}

// Everything the window shows after a press of "Řešit".
export function Screen(page) {
  return page.evaluate(() => {
    const grid = (id) =>
      [...document.querySelectorAll(`#${id} tr`)].map((tr) =>
        [...tr.querySelectorAll('td')].map((td) => (td.querySelector('input') ? td.querySelector('input').value : td.textContent)),
      );
    const dialog = document.getElementById('message');
    return {
      matrix: grid('GridElim'),
      rightSide: grid('GridSlElim').map((r) => r[0]),
      solution: grid('GridReseni').map((r) => r[0]),
      determinant: document.getElementById('EditDeterm').value,
      message: dialog.open
        ? { title: dialog.querySelector('#message-title').textContent, text: dialog.querySelector('#message-text').textContent, role: dialog.getAttribute('role') }
        : null,
    };
  });
}

export function InputCells(page) {
  return page.evaluate(() => {
    const grid = (id) =>
      [...document.querySelectorAll(`#${id} tr`)].map((tr) =>
        [...tr.querySelectorAll('td')].map((td) => (td.querySelector('input') ? td.querySelector('input').value : td.textContent)),
      );
    const m = grid('GridMatSoust');
    const r = grid('GridSlPrStran');
    return m.map((row, i) => [...row, r[i][0]]);
  });
}

// The focused element: its grid, cell and whether its editor is open.
export function Focus(page) {
  return page.evaluate(() => {
    const e = document.activeElement;
    const td = e && e.closest('td[role="gridcell"]');
    const holder = e && e.closest('.scroller[id], [id]');
    return {
      grid: td ? td.closest('.scroller').id : null,
      col: td ? Number(td.dataset.col) : null,
      row: td ? Number(td.dataset.row) : null,
      editing: !!(e && e.classList.contains('cell-editor')),
      id: e ? e.id : null,
      holder: holder ? holder.id : null,
      tag: e ? e.tagName : null,
    };
  });
}

// axe-core on the page as it is now; the violations, each with its nodes.
export async function Axe(page) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.addScriptTag({ content: kAxe });
  return page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    return result.violations.map((v) => ({ id: v.id, impact: v.impact, help: v.help, nodes: v.nodes.map((n) => n.target.join(' ')).slice(0, 5) }));
  });
}

// A small deterministic random source (xorshift32) for the random systems.
export function Random(seed) {
  let s = seed >>> 0 || 1;
  const next = () => {
    s ^= s << 13;
    s >>>= 0;
    s ^= s >>> 17;
    s ^= s << 5;
    s >>>= 0;
    return s / 4294967296;
  };
  return {
    next,
    int: (lo, hi) => lo + Math.floor(next() * (hi - lo + 1)),
    pick: (list) => list[Math.floor(next() * list.length)],
  };
}

// Trusted key events sent through the browser's input pipeline as a
// keyboard sends them, without waiting for each: the events of one system
// are sent at once and arrive in order; Flush waits for all of them.
const kKeys = {
  Tab: 9, Enter: 13, Backspace: 8, Escape: 27, Home: 36, End: 35, PageUp: 33, PageDown: 34,
  ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, F2: 113,
};
const kModifiers = { Alt: 1, Control: 2, Meta: 4, Shift: 8 };

function VirtualKey(ch) {
  if (/[0-9]/.test(ch)) return ch.charCodeAt(0);
  if (/[a-z]/i.test(ch)) return ch.toUpperCase().charCodeAt(0);
  return { ' ': 32, '-': 189, '+': 187, ',': 188, '.': 190, '/': 191 }[ch] || 0;
}

export class KeyPipe {
  constructor(cdp) {
    this.cdp = cdp;
    this.pending = [];
  }

  Send(params) {
    this.pending.push(this.cdp.send('Input.dispatchKeyEvent', params));
  }

  // A named key, with modifiers as in "Control+Shift+Enter".
  Press(combo) {
    const parts = combo.split('+');
    const key = parts.pop();
    const modifiers = parts.reduce((m, p) => m | kModifiers[p], 0);
    const vk = kKeys[key];
    const text = key === 'Enter' && modifiers === 0 ? '\r' : undefined;
    this.Send({ type: text ? 'keyDown' : 'rawKeyDown', key, code: key, windowsVirtualKeyCode: vk, modifiers, text, unmodifiedText: text });
    this.Send({ type: 'keyUp', key, code: key, windowsVirtualKeyCode: vk, modifiers });
  }

  // One printable character, as its key types it.
  Char(ch) {
    const vk = VirtualKey(ch);
    this.Send({ type: 'keyDown', key: ch, windowsVirtualKeyCode: vk, text: ch, unmodifiedText: ch });
    this.Send({ type: 'keyUp', key: ch, windowsVirtualKeyCode: vk });
  }

  // Text as an input method commits it into the focused field.
  Insert(text) {
    this.pending.push(this.cdp.send('Input.insertText', { text }));
  }

  // A cell's text typed key by key on the focused cell of an input grid: the
  // first character opens the editor and replaces the old text, the rest
  // goes into the editor; an empty text is Backspace.
  TypeCell(text) {
    if (text === '') {
      this.Press('Backspace');
      return;
    }
    for (const ch of text) this.Char(ch);
  }

  async Flush() {
    const all = this.pending;
    this.pending = [];
    await Promise.all(all);
  }
}
