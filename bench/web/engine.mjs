// The browser engine's speed and size under Node, each figure beside its
// native peer measured in the same run (bench/web/engine_peer.cpp of the
// everyday build):
//   - solve() of one system through the API against native RunSolve (the
//     window's press) and against the same run natively (RunSystem and its
//     JSON line), and, where the MPFR build (build-mpfr/) has the peer too,
//     against the same run on the MPFR backend natively, which is the
//     backend the WebAssembly build runs;
//   - protocol() (the steps and the exact reference) against the same run
//     natively;
//   - the module's first load and compile in a fresh Node process (the
//     ES module imported, gauss4.wasm read and compiled, the instance made),
//     beside a fresh Node process that does nothing else;
//   - the sizes of gauss4.wasm and gauss4.mjs, raw and gzipped (level 9).
// Both on the window's example system and on COUNT generated systems
// (bench/generate-systems.sh: small integers and decimals, some singular,
// some with a cell that is not a number), Kivo_Pro, separator ".".
//
//   node bench/web/engine.mjs [BUILD_WEB] [NATIVE_BUILD] [COUNT] [ROUNDS] [LOADS] [MPFR_BUILD]
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { cpus, tmpdir } from 'node:os';
import path from 'node:path';
import { performance } from 'node:perf_hooks';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const root = new URL('../..', import.meta.url).pathname;
const buildWeb = path.resolve(process.argv[2] || path.join(root, 'build-web'));
const nativeBuild = path.resolve(process.argv[3] || path.join(root, 'build'));
const count = Number(process.argv[4] || 2000);
const rounds = Number(process.argv[5] || 15);
const loads = Number(process.argv[6] || 15);
const engineFolder = path.join(buildWeb, 'web/engine');
const modulePath = path.join(engineFolder, 'gauss4.mjs');
const peer = path.join(nativeBuild, 'bin/web_engine_peer');
const mpfrPeer = path.join(path.resolve(process.argv[7] || path.join(root, 'build-mpfr')), 'bin/web_engine_peer');

const folder = mkdtempSync(path.join(tmpdir(), 'gauss4-engine-bench-'));
process.on('exit', () => rmSync(folder, { recursive: true, force: true }));

const example = [
  ['-1', '1', '3', '2', '10'],
  ['3', '2', '1', '-1', '0'],
  ['2', '3', '-1', '1', '0'],
  ['1', '-1', '2', '3', '15'],
];
const inputs = {
  example: example.map((row) => row.join('\t')).join('\n') + '\n',
  generated: execFileSync('bash', [path.join(root, 'bench/generate-systems.sh'), String(count), '7'], {
    maxBuffer: 1 << 30,
  }).toString('utf8'),
};

function systemsOf(text) {
  const systems = [];
  let rows = [];
  for (const line of text.split('\n')) {
    if (line === '') continue;
    rows.push(line.split('\t'));
    if (rows.length === 4) {
      systems.push(rows);
      rows = [];
    }
  }
  return systems;
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
}

// The native peer on a file: ns per system of each of its runs.
function native(program, name, text, timesOver) {
  const file = path.join(folder, `${name}.tsv`);
  writeFileSync(file, text.repeat(timesOver));
  const out = execFileSync(program, [file, String(rounds), '.']).toString();
  return Object.fromEntries(out.trim().split('\n').map((l) => l.split(' ')).map(([k, v]) => [k, Number(v)]));
}

const { default: createGauss4 } = await import(pathToFileURL(modulePath));
const gauss4 = await createGauss4();

// ns per system of call over systems, the fastest of rounds after warming up
// (the round least disturbed by the machine's other work; the peer takes its
// fastest too)
// (V8 compiles the hot functions again, optimised, as they are called).
function timed(systems, call) {
  let sink = 0;
  for (let w = 0; w < 3; ++w) for (const cells of systems) sink += call(cells).outcome.length;
  const times = [];
  for (let r = 0; r < rounds; ++r) {
    const begin = performance.now();
    for (const cells of systems) sink += call(cells).outcome.length;
    times.push(((performance.now() - begin) * 1e6) / systems.length);
  }
  if (sink === 0) throw new Error('nothing was solved');
  return Math.min(...times);
}

const rows = [];
for (const [name, text] of Object.entries(inputs)) {
  // The example alone is too short a round for the clock: 2000 copies.
  const copies = name === 'example' ? 2000 : 1;
  const systems = systemsOf(text.repeat(copies));
  const peerTimes = native(peer, name, text, copies);
  const mpfrTimes = existsSync(mpfrPeer) ? native(mpfrPeer, name, text, copies) : null;
  const solve = timed(systems, (cells) => gauss4.solve(cells, { separator: '.' }));
  const protocol = timed(systems, (cells) => gauss4.protocol(cells, { separator: '.' }));
  rows.push({ name, systems: systems.length / copies, solve, protocol, peer: peerTimes, mpfr: mpfrTimes });
}

// The first load in a fresh process, and a fresh process alone.
const loader = path.join(folder, 'load.mjs');
writeFileSync(
  loader,
  `import { performance } from 'node:perf_hooks';
const begin = performance.now();
const { default: create } = await import(${JSON.stringify(pathToFileURL(modulePath).href)});
const engine = await create();
const end = performance.now();
if (!engine.version) process.exit(1);
console.log(JSON.stringify({ load: end - begin, process: begin }));
`,
);
const empty = path.join(folder, 'empty.mjs');
writeFileSync(empty, `import { performance } from 'node:perf_hooks';\nconsole.log(JSON.stringify({ process: performance.now() }));\n`);
function fresh(script) {
  const wall = [];
  const measured = [];
  for (let i = 0; i < loads; ++i) {
    const begin = performance.now();
    const run = spawnSync(process.execPath, ['--no-experimental-fetch', script]);
    wall.push(performance.now() - begin);
    if (run.status !== 0) throw new Error(`${script}: ${run.stderr}`);
    measured.push(JSON.parse(run.stdout.toString()));
  }
  return { wall: median(wall), measured };
}
const load = fresh(loader);
const bare = fresh(empty);
const loadMedian = median(load.measured.map((m) => m.load));

const sizes = ['gauss4.wasm', 'gauss4.mjs'].map((file) => {
  const bytes = readFileSync(path.join(engineFolder, file));
  return { file, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
});

const f = (x, d = 2) => x.toFixed(d);
console.log(`Machine: ${cpus()[0].model}, ${cpus().length} CPUs; Node ${process.version}; ${buildWeb} against ${nativeBuild}`);
console.log('');
console.log('| call, ns per system (fastest of rounds) | WebAssembly | native RunSolve | ratio | native same run | ratio | native same run, MPFR backend | ratio |');
console.log('|---|---|---|---|---|---|---|---|');
for (const r of rows) {
  const label = r.name === 'example' ? 'the example' : `${r.systems} generated systems`;
  const m = (key) => (r.mpfr ? `${f(r.mpfr[key], 0)} | ${f(r[key] / r.mpfr[key])}` : '(no build-mpfr peer) |');
  console.log(`| solve(), ${label} | ${f(r.solve, 0)} | ${f(r.peer['run-solve'], 0)} | ${f(r.solve / r.peer['run-solve'])} | ${f(r.peer.solve, 0)} | ${f(r.solve / r.peer.solve)} | ${m('solve')} |`);
  console.log(`| protocol() with the exact part, ${label} | ${f(r.protocol, 0)} | | | ${f(r.peer.protocol, 0)} | ${f(r.protocol / r.peer.protocol)} | ${m('protocol')} |`);
}
console.log('');
console.log(`| first load, ms (${loads} fresh processes, median) | value |`);
console.log('|---|---|');
console.log(`| import of gauss4.mjs to an engine ready (read, compile, instantiate) | ${f(loadMedian)} |`);
console.log(`| whole process with the load, wall | ${f(load.wall)} |`);
console.log(`| whole process without it (peer), wall | ${f(bare.wall)} |`);
console.log('');
console.log('| file | bytes | gzip -9 |');
console.log('|---|---|---|');
for (const s of sizes) console.log(`| ${s.file} | ${s.raw} | ${s.gzip} |`);
console.log(`| together | ${sizes.reduce((a, s) => a + s.raw, 0)} | ${sizes.reduce((a, s) => a + s.gzip, 0)} |`);
