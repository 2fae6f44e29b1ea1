// The engine's calls as values: every refused option and every odd input is
// a result (gauss4's message and status, or outcome "error"), never a thrown
// exception; and no call leaves anything behind for the next: the same
// requests give the same results in any order, on one engine or on a fresh
// one.
//
//   node calls_test.mjs build-web/web/engine/gauss4.mjs build/bin/gauss4
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { run } from './native.mjs';

const [modulePath, nativeGauss4Given] = process.argv.slice(2);
const nativeGauss4 = resolve(nativeGauss4Given);
const { default: createGauss4 } = await import(pathToFileURL(modulePath));
const gauss4 = await createGauss4();
const folder = mkdtempSync(join(tmpdir(), 'gauss4-calls-'));
process.on('exit', () => rmSync(folder, { recursive: true, force: true }));

const example = [
  ['-1', '1', '3', '2', '10'],
  ['3', '2', '1', '-1', '0'],
  ['2', '3', '-1', '1', '0'],
  ['1', '-1', '2', '3', '15'],
];
const exampleText = example.map((row) => row.join('\t')).join('\n') + '\n';

// The example's work as a student writes it: the system, the three stages
// of the elimination, the solution and the determinant. The slip: 4 in
// place of 5 in the first stage's second row (3 + 3 * -1 ... 2 + 3 * 1 = 5).
const work =
  '-1\t1\t3\t2\t10\n3\t2\t1\t-1\t0\n2\t3\t-1\t1\t0\n1\t-1\t2\t3\t15\n\n' +
  '-1\t1\t3\t2\t10\n0\t5\t10\t5\t30\n0\t5\t5\t5\t20\n0\t0\t5\t5\t25\n\n' +
  '-1\t1\t3\t2\t10\n0\t5\t10\t5\t30\n0\t0\t-5\t0\t-10\n0\t0\t5\t5\t25\n\n' +
  '-1\t1\t3\t2\t10\n0\t5\t10\t5\t30\n0\t0\t-5\t0\t-10\n0\t0\t0\t5\t15\n\n' +
  '1\t-1\t2\t3\n\n125\n';
const slip = work.replace('0\t5\t10\t5\t30\n0\t5\t5', '0\t4\t10\t5\t30\n0\t5\t5');

test('refused options are gauss4\'s message and status, as values', () => {
  // Each: the API's call, and gauss4's command line on the same standard
  // input.
  const cases = [
    [() => gauss4.report(exampleText, { separator: '5' }), ['--separator', '5', '-'], exampleText],
    [() => gauss4.report(exampleText, { separator: ';', input: 'csv' }), ['--separator', ';', '--input', 'csv', '-'], exampleText],
    [() => gauss4.report(exampleText, { variant: 'bogus' }), ['--variant', 'bogus', '-'], exampleText],
    [() => gauss4.report(exampleText, { input: 'xml' }), ['--input', 'xml', '-'], exampleText],
    [() => gauss4.report(exampleText, { delimiter: '|' }), ['--delimiter', '|', '-'], exampleText],
    [() => gauss4.generate({ count: 'abc' }), ['generate', '--count', 'abc']],
    [() => gauss4.generate({ count: 0 }), ['generate', '--count', '0']],
    [() => gauss4.generate({ solution: 'irrational' }), ['generate', '--solution', 'irrational']],
    [() => gauss4.generate({ exchange: 'thrice' }), ['generate', '--exchange', 'thrice']],
    [() => gauss4.generate({ seed: '-1' }), ['generate', '--seed', '-1']],
    [() => gauss4.generate({ key: true, sheet: true }), ['generate', '--key', '--sheet']],
    [() => gauss4.generate({ delimiter: '|' }), ['generate', '--delimiter', '|']],
    [() => gauss4.generate({ output: 'csv', delimiter: ';', separator: ';' }), ['generate', '--output', 'csv', '--delimiter', ';', '--separator', ';']],
    [() => gauss4.check('no work at all\n'), ['check', '-'], 'no work at all\n'],
    [() => gauss4.check([]), ['check']],
  ];
  for (const [call, args, input] of cases) {
    const expected = run(nativeGauss4, args, { input });
    assert.notEqual(expected.status, 0, args.join(' '));
    assert.deepEqual(call(), expected, args.join(' '));
  }
});

test('solve() and protocol() give a refused option or an unreadable cell as outcome "error"', () => {
  // The separator and the variant as gauss4 refuses them, told as its
  // message without the program's name.
  for (const [run, message] of [
    [{ separator: '5' }, '--separator: a digit cannot be the decimal separator'],
    [{ separator: '..' }, '--separator: must be exactly one character'],
    [{ variant: 'kivo' }, '--variant: kivo not in {kivo-pro,ternova}'],
  ]) {
    for (const call of [gauss4.solve, gauss4.protocol]) {
      assert.deepEqual(call(example, run), { outcome: 'error', stage: 'input', message }, JSON.stringify(run));
    }
  }
  // Cells that are not texts are read as their texts; what is no number
  // (nothing, an object, a lone surrogate, a NUL) is the error box at the
  // input, as an empty grid cell is; a cell of five million digits too.
  const odd = [undefined, null, {}, [], '\uD800', 'a\u0000', '1'.repeat(5e6)];
  for (const cell of odd) {
    const cells = example.map((row) => [...row]);
    cells[2][3] = cell;
    for (const call of [gauss4.solve, gauss4.protocol]) {
      const got = call(cells);
      assert.equal(got.outcome, 'error', String(cell).slice(0, 20));
      assert.equal(got.stage, 'input', String(cell).slice(0, 20));
      assert.equal(typeof got.message, 'string');
    }
  }
  // Numbers are read as their texts: the example given as numbers.
  assert.deepEqual(gauss4.solve(example.map((row) => row.map(Number))), gauss4.solve(example));
  // No grid at all, or one of the wrong shape: every missing cell is empty.
  for (const cells of [undefined, null, [], [['1']], 'text']) {
    const got = gauss4.solve(cells);
    assert.equal(got.outcome, 'error', JSON.stringify(cells));
    assert.equal(got.stage, 'input', JSON.stringify(cells));
  }
});

test('generate() takes the options of gauss4 generate: the key, the points, the CSV delimiter', () => {
  const points = join(folder, 'points.txt');
  writeFileSync(points, 'krok1 = 2\nkrok2 = 3\nreseni = 4\n');
  const cases = [
    [{ seed: 3, count: 2, key: true }, ['--seed', '3', '--count', '2', '--key']],
    [{ seed: 3, count: 2, sheet: true, points: 'krok1 = 2\nkrok2 = 3\nreseni = 4\n' },
     ['--seed', '3', '--count', '2', '--sheet', '--points', points]],
    [{ seed: 4, count: 3, output: 'csv', delimiter: ';', separator: ',', solution: 'decimal' },
     ['--seed', '4', '--count', '3', '--output', 'csv', '--delimiter', ';', '--separator', ',', '--solution', 'decimal']],
    [{ seed: '007', count: 1 }, ['--seed', '007', '--count', '1']],
  ];
  for (const [options, args] of cases) {
    const expected = run(nativeGauss4, ['generate', ...args]);
    assert.equal(expected.status, 0, args.join(' '));
    assert.deepEqual(gauss4.generate(options), expected, args.join(' '));
  }
  // A points file with a line that is no points: gauss4's message, which
  // names the file (the API's is "points").
  const bad = gauss4.generate({ count: 1, points: 'krok9 = x\n' });
  assert.equal(bad.status, 2);
  assert.equal(bad.output, '');
  assert.match(bad.errors, /^gauss4 generate: points:1: /);
});

test('no call leaves anything for the next: the same results in any order and on a fresh engine', async () => {
  const decimals = [
    ['0,5', '1,25', '-3', '2', '1,5'],
    ['3', '2,5', '1', '-1', '0'],
    ['2', '3', '-1,75', '1', '0,125'],
    ['1', '-1', '2', '3', '15'],
  ];
  const singular = [example[0], example[0], example[2], example[3]];
  // Each request on an engine e.
  const requests = [
    (e) => e.solve(example),
    (e) => e.solve(decimals, { separator: ',' }),
    (e) => e.solve(decimals),
    (e) => e.solve(singular, { variant: 'ternova' }),
    (e) => e.solve(singular),
    (e) => e.solve(example, { separator: '5' }),
    (e) => e.protocol(example),
    (e) => e.protocol(decimals, { separator: ',', variant: 'ternova' }),
    (e) => e.protocol(singular),
    (e) => e.protocolHtml(decimals, { separator: ',' }),
    (e) => e.report(exampleText, { format: 'json', steps: true, exact: true }),
    (e) => e.report('1;2;3;4;5\n', { input: 'csv', separator: ',' }),
    (e) => e.generate({ seed: 5, count: 3, solution: 'fraction', hand: true }),
    (e) => e.generate({ seed: 5, count: 3, separator: ',' }),
    (e) => e.generate({ seed: 6, count: 2, sheet: true }),
    (e) => e.check(work),
    (e) => e.check(slip, { format: 'json' }),
    (e) => e.check([{ name: 'a/b/work.tsv', text: slip }]),
    (e) => e.check([{ name: 'a/b/work.tsv', text: work }]),
    (e) => e.check([{ name: 'work.tsv', text: work }, { name: 'a/work.tsv', text: slip }], { format: 'html' }),
    (e) => e.check([{ name: 'a/b/missing.tsv', text: work }, { name: '-', text: slip }]),
  ];
  const forward = requests.map((call) => call(gauss4));
  const backward = [...requests].reverse().map((call) => call(gauss4)).reverse();
  forward.forEach((result, i) => assert.deepEqual(backward[i], result, `request ${i}, the other order`));
  // As the first call of a fresh engine (a sample: each compiles the module).
  for (const i of [0, 2, 7, 13, 17, 18]) {
    const fresh = await createGauss4();
    assert.deepEqual(requests[i](fresh), forward[i], `request ${i} on a fresh engine`);
  }
  // The same name with the slip, then without: the second call reads its
  // own text, not a file the first left; each as gauss4 check on that file.
  const sheet = join(folder, 'a', 'b');
  for (const [index, text] of [[17, slip], [18, work]]) {
    rmSync(join(folder, 'a'), { recursive: true, force: true });
    execFileSync('mkdir', ['-p', sheet]);
    writeFileSync(join(sheet, 'work.tsv'), text);
    assert.deepEqual(forward[index], run(nativeGauss4, ['check', 'a/b/work.tsv'], { cwd: folder }), `request ${index}`);
  }
  assert.notEqual(forward[17].status, forward[18].status);
});
