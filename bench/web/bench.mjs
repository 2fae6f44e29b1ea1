// The browser edition's speed, in Debian's Chromium headless: "Řešit" to the
// results painted (median and 95th percentile; the frame after the texts, so
// it includes the wait for the browser's next frame) and to the texts
// written, first load to interactive
// from 127.0.0.1, and the bytes transferred; each beside its peer measured in
// the same run: engine.solve alone for the press, a bare page that only loads
// the engine for the load.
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

// Presses of "Řešit" on the example and on a system of decimals, as a user
// clicks; the page reports each from the click to the frame painted after.
const context = await browser.newContext();
const page = await context.newPage();
await page.goto(`${base}site/index.html?bez-offline`);
await page.waitForSelector('html[data-ready="true"]');
await page.evaluate(() => {
  window.benchPainted = [];
  document.addEventListener('gauss-painted', (e) => window.benchPainted.push(e.detail));
});
for (let i = 0; i < presses; ++i) {
  await page.click('#Button1');
  await page.waitForFunction((n) => window.benchPainted.length >= n, i + 1);
}
const painted = await page.evaluate(() => window.benchPainted.map((p) => p.milliseconds));
const written = await page.evaluate(() => window.benchPainted.map((p) => p.written));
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
console.log(`| "Řešit" to painted, ms (${presses} presses) | ${f(Quantile(painted, 0.5))} | ${f(Quantile(painted, 0.95))} | ${g(Quantile(solveAlone, 0.5))} (engine.solve alone) | ${f(Quantile(painted, 0.5) / Quantile(solveAlone, 0.5))} |`);
console.log(`| "Řešit" to the texts written, ms | ${g(Quantile(written, 0.5))} | ${g(Quantile(written, 0.95))} | ${g(Quantile(solveAlone, 0.5))} (engine.solve alone) | ${f(Quantile(written, 0.5) / Quantile(solveAlone, 0.5))} |`);
console.log(`| first load to interactive, ms (${loads} loads) | ${f(readyMedian)} | ${f(Quantile(pageLoads.map((l) => l.ready), 0.95))} | ${f(peerReadyMedian)} (a page loading the engine only) | ${f(readyMedian / peerReadyMedian)} |`);
const bytes = pageLoads[0].bytes;
const peerBytes = peerLoads[0].bytes;
console.log(`| transfer size, bytes | ${bytes} | | ${peerBytes} (the engine's page) | ${f(bytes / peerBytes)} |`);
console.log('');
console.log('Files of the first load (bytes):');
for (const [name, size] of pageLoads[0].files) console.log(`  ${name}: ${size}`);
