// The browser edition's speed, in Debian's Chromium headless: "Řešit" to the
// results painted (median and 95th percentile; the frame after the texts, so
// it includes the wait for the browser's next frame), its own time in that
// frame (the texts written and the frame rendered, without the wait) and to
// the texts written, first load to interactive
// from 127.0.0.1, and the bytes transferred; each beside its peer measured in
// the same run: a bare page writing one text on a click for the frame,
// engine.solve alone for the texts written, a bare page that only loads the
// engine for the load.
//
//   node bench/web/bench.mjs [SITE] [PRESSES] [LOADS]
import { createRequire } from 'node:module';
import { spawn } from 'node:child_process';
import { mkdtempSync, symlinkSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir, cpus } from 'node:os';
import path from 'node:path';

const require = createRequire(new URL('../../web/package.json', import.meta.url));
const { chromium } = require('playwright-core');
const root = new URL('../..', import.meta.url).pathname;
const site = path.resolve(process.argv[2] || path.join(root, 'build-web/web'));
const presses = Number(process.argv[3] || 300);
const loads = Number(process.argv[4] || 15);
if (!existsSync(path.join(site, 'engine/gauss4.mjs'))) {
  console.error(`bench: no site in ${site} (cmake --preset web && cmake --build --preset web)`);
  process.exit(2);
}

// The site and the peer page side by side in one served folder.
const served = mkdtempSync(path.join(tmpdir(), 'gauss4-web-bench-'));
symlinkSync(site, path.join(served, 'site'));
writeFileSync(
  path.join(served, 'peer.html'),
  `<!DOCTYPE html><html lang="cs"><head><meta charset="utf-8"><title>peer</title>
<script type="module">import create from './site/engine/gauss4.mjs'; await create(); performance.mark('gauss-ready'); document.documentElement.dataset.ready = 'true';</script></head><body></body></html>`,
);

// The frame's peer: a bare page whose button writes one text, timed as the
// page times "Řešit".
writeFileSync(
  path.join(served, 'frame-peer.html'),
  `<!DOCTYPE html><html lang="cs"><head><meta charset="utf-8"><title>frame peer</title></head><body>
<button type="button" id="Button1">Řešit</button> <span id="text"></span>
<script>
let n = 0;
document.getElementById('Button1').addEventListener('click', () => {
  const start = performance.now();
  document.getElementById('text').textContent = String(++n);
  const written = performance.now() - start;
  requestAnimationFrame(() => {
    const frameStart = performance.now();
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      const now = performance.now();
      document.dispatchEvent(new CustomEvent('gauss-painted', { detail: { milliseconds: now - start, written, own: written + (now - frameStart) } }));
    };
    channel.port2.postMessage(null);
  });
});
document.documentElement.dataset.ready = 'true';
</script></body></html>`,
);

const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', served, '0'], { stdio: ['ignore', 'pipe', 'ignore'] });
const port = await new Promise((resolve, reject) => {
  server.stdout.on('data', (d) => {
    const m = String(d).match(/port (\d+)/);
    if (m) resolve(Number(m[1]));
  });
  server.on('exit', () => reject(new Error('the server ended')));
});
const base = `http://127.0.0.1:${port}/`;

// Debian's Chromium, found on PATH; nothing is downloaded.
const executablePath =
  process.env.GAUSS_CHROMIUM || (process.env.PATH || '').split(':').map((d) => path.join(d, 'chromium')).find((p) => existsSync(p));
const args = ['--disable-gpu'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
process.on('exit', () => server.kill());
const browser = await chromium.launch({ executablePath, headless: true, args });
const version = browser.version();

function Quantile(values, q) {
  const v = [...values].sort((a, b) => a - b);
  const i = Math.min(v.length - 1, Math.max(0, Math.ceil(q * v.length) - 1));
  return v[i];
}

// A fresh context each time: nothing cached, no service worker.
async function Load(url) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForSelector('html[data-ready="true"]', { timeout: 30000 });
  const m = await page.evaluate(() => {
    const ready = performance.getEntriesByName('gauss-ready')[0].startTime;
    const entries = [performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')];
    return { ready, bytes: entries.reduce((s, e) => s + e.transferSize, 0), files: entries.map((e) => [e.name.split('/').slice(-2).join('/'), e.transferSize]) };
  });
  await context.close();
  return m;
}

const pageLoads = [];
const peerLoads = [];
for (let i = 0; i < loads; ++i) {
  pageLoads.push(await Load(`${base}site/index.html?bez-offline`));
  peerLoads.push(await Load(`${base}peer.html`));
}

// Presses of "Řešit", as a user clicks, on the example and on a system of
// decimals in turn, so that each press writes new texts; the page reports
// each from the click to the frame painted after. The grids are filled
// before the click, outside the time measured. The bare page's presses in
// blocks between the page's, so that both see the same load.
const context = await browser.newContext({ locale: 'cs-CZ' });
const kSystems = [
  [['-1', '1', '3', '2', '10'], ['3', '2', '1', '-1', '0'], ['2', '3', '-1', '1', '0'], ['1', '-1', '2', '3', '15']],
  [['2,5', '-1,25', '0,75', '3', '1,5'], ['1,2', '3,4', '-0,6', '0,8', '2'], ['-0,3', '1,1', '4,2', '-2,5', '0,9'], ['0,7', '-0,4', '1,9', '5,1', '-3,3']],
];
// The rows into the input grids, as a block pasted from a spreadsheet.
function Fill(rows) {
  const text = rows.map((r) => r.join('\t')).join('\n');
  const data = new DataTransfer();
  data.setData('text/plain', text);
  const grid = document.querySelector('#GridMatSoust table');
  if (!grid) return;
  const first = grid.querySelector('td');
  first.focus();
  first.dispatchEvent(new KeyboardEvent('keydown', { key: 'Home', ctrlKey: true, bubbles: true }));
  grid.querySelector('td[tabindex="0"]').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
}
async function Presser(url) {
  const p = await context.newPage();
  await p.goto(url);
  await p.waitForSelector('html[data-ready="true"]');
  return {
    reports: [],
    // Each press waits for its report with a listener set up before the
    // click: a polling wait would run its own code in every frame and be
    // measured too.
    async Press(count) {
      await p.bringToFront();
      for (let i = 0; i < count; ++i) {
        await p.evaluate(Fill, kSystems[this.reports.length % kSystems.length]);
        const report = p.evaluate(() => new Promise((resolve) => document.addEventListener('gauss-painted', (e) => resolve(e.detail), { once: true })));
        await p.click('#Button1');
        this.reports.push(await report);
      }
    },
  };
}
const solver = await Presser(`${base}site/index.html?bez-offline`);
const bare = await Presser(`${base}frame-peer.html`);
for (let done = 0; done < presses; done += 25) {
  await solver.Press(Math.min(25, presses - done));
  await bare.Press(Math.min(25, presses - done));
}
const page = await context.newPage();
await page.goto(`${base}site/index.html?bez-offline`);
await page.waitForSelector('html[data-ready="true"]');
const painted = solver.reports.map((p) => p.milliseconds);
const written = solver.reports.map((p) => p.written);
const own = solver.reports.map((p) => p.own);
const barePainted = bare.reports.map((p) => p.milliseconds);
const bareOwn = bare.reports.map((p) => p.own);
// The peer: engine.solve on the same texts, alone, timed in blocks of 50
// calls (the page's clock is coarse: 0.1 ms without cross-origin isolation).
const solveAlone = await page.evaluate(async (n) => {
  const engine = await (await import('./engine/gauss4.mjs')).default();
  const cells = [['-1', '1', '3', '2', '10'], ['3', '2', '1', '-1', '0'], ['2', '3', '-1', '1', '0'], ['1', '-1', '2', '3', '15']];
  const times = [];
  for (let i = 0; i < n; ++i) {
    const t = performance.now();
    for (let j = 0; j < 50; ++j) engine.solve(cells, { variant: 'kivo-pro', separator: ',' });
    times.push((performance.now() - t) / 50);
  }
  return times;
}, presses);
await context.close();
await browser.close();
server.kill();

const f = (x) => x.toFixed(2);
const readyMedian = Quantile(pageLoads.map((l) => l.ready), 0.5);
const peerReadyMedian = Quantile(peerLoads.map((l) => l.ready), 0.5);
console.log(`Machine: ${cpus()[0].model}, ${cpus().length} CPUs; Chromium ${version} headless; site ${site}`);
console.log('');
console.log('| figure | median | 95th percentile | peer median | ratio to peer |');
console.log('|---|---|---|---|---|');
const g = (x) => x.toFixed(3);
const bareNote = (v) => `${f(Quantile(v, 0.5))} (95th ${f(Quantile(v, 0.95))}; a bare page writing one text)`;
console.log(`| "Řešit" to painted, ms (${presses} presses) | ${f(Quantile(painted, 0.5))} | ${f(Quantile(painted, 0.95))} | ${bareNote(barePainted)} | ${f(Quantile(painted, 0.5) / Quantile(barePainted, 0.5))} |`);
console.log(`| "Řešit": its own time in the frame (texts written, then that frame rendered), ms | ${f(Quantile(own, 0.5))} | ${f(Quantile(own, 0.95))} | ${bareNote(bareOwn)} | ${f(Quantile(own, 0.5) / Quantile(bareOwn, 0.5))} |`);
console.log(`| "Řešit" to the texts written, ms | ${g(Quantile(written, 0.5))} | ${g(Quantile(written, 0.95))} | ${g(Quantile(solveAlone, 0.5))} (engine.solve alone) | ${f(Quantile(written, 0.5) / Quantile(solveAlone, 0.5))} |`);
console.log(`| first load to interactive, ms (${loads} loads) | ${f(readyMedian)} | ${f(Quantile(pageLoads.map((l) => l.ready), 0.95))} | ${f(peerReadyMedian)} (a page loading the engine only) | ${f(readyMedian / peerReadyMedian)} |`);
const bytes = pageLoads[0].bytes;
const peerBytes = peerLoads[0].bytes;
console.log(`| transfer size, bytes | ${bytes} | | ${peerBytes} (the engine's page) | ${f(bytes / peerBytes)} |`);
console.log('');
console.log('Files of the first load (bytes):');
for (const [name, size] of pageLoads[0].files) console.log(`  ${name}: ${size}`);
