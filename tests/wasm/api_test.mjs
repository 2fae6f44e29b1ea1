// The engine's JavaScript API under Node: the window's example system by
// hand, and each call beside native gauss4 on the same input, byte for byte.
//
//   node api_test.mjs build-web/web/engine/gauss4.mjs build/bin/gauss4 tests/batch/fixtures
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { reportOptions, run } from './native.mjs';

const [modulePath, nativeGauss4, fixtures] = process.argv.slice(2);
const { default: createGauss4 } = await import(pathToFileURL(modulePath));
const gauss4 = await createGauss4();

const example = [
  ['-1', '1', '3', '2', '10'],
  ['3', '2', '1', '-1', '0'],
  ['2', '3', '-1', '1', '0'],
  ['1', '-1', '2', '3', '15'],
];

test('the example system solves as worked out by hand', () => {
  // Column 1: rows 2..4 minus -3, -2, -1 times row 1; column 2: row 3 minus
  // row 2; column 3: row 4 minus -1 times row 3. x = (1, -1, 2, 3), and the
  // determinant is the product of the pivots: -1 * 5 * -5 * 5 = 125.
  assert.deepEqual(gauss4.solve(example), {
    outcome: 'completed',
    eliminated: {
      matrix: [['-1', '1', '3', '2'], ['0', '5', '10', '5'], ['0', '0', '-5', '0'], ['0', '0', '0', '5']],
      rightSide: ['10', '30', '-10', '15'],
    },
    solution: ['1', '-1', '2', '3'],
    determinant: '125',
  });
});

const inputs = readdirSync(fixtures).filter((name) => /\.(tsv|csv)$/.test(name));

test('report() on each fixture equals gauss4 on that file', () => {
  for (const name of inputs) {
    const bytes = readFileSync(join(fixtures, name));
    const text = bytes.toString('utf8');
    // As a text where the file is UTF-8, else as its bytes.
    const input = Buffer.from(text, 'utf8').equals(bytes) ? text : new Uint8Array(bytes);
    for (const args of [
      ['--separator', '.'],
      ['--json', '--separator', '.'],
      ['--json', '--variant', 'ternova', '--separator', ','],
      ['--steps', '--exact', '--separator', ','],
      ['--html', '--separator', '.'],
      ['--csv', '--separator', '.'],
      ['--csv', '--variant', 'ternova', '--separator', ','],
    ]) {
      const expected = run(nativeGauss4, [...args, name], { cwd: fixtures });
      const got = gauss4.report(input, { ...reportOptions(args), name });
      assert.deepEqual(got, expected, `${name} ${args.join(' ')}`);
    }
  }
});

test('cells at the end of ASCII and of the two-byte forms reach the engine as UTF-8, as gauss4 reads them', () => {
  // The same system through gauss4's standard input: its record, without
  // "system" and "input", is what solve() gives; report() on the text is
  // gauss4's output byte for byte.
  for (const character of ['\u007f', '\u0080', '\u0081', '\u07ff', '\u0800']) {
    const cells = example.map((row) => [...row]);
    cells[1][2] = `1${character}`;
    cells[3][4] = character;
    const text = cells.map((row) => row.join('\t')).join('\n') + '\n';
    const args = ['--json', '--separator', '.'];
    const native = run(nativeGauss4, args, { input: text });
    const record = JSON.parse(native.output);
    delete record.system;
    delete record.input;
    const name = `U+${character.codePointAt(0).toString(16).toUpperCase().padStart(4, '0')}`;
    assert.deepEqual(gauss4.solve(cells, { separator: '.' }), record, name);
    assert.deepEqual(gauss4.report(text, { ...reportOptions(args), name: '-' }), native, name);
  }
});
