// The WebAssembly build against native gauss4 on generated systems: with the
// separator SEPARATOR ("." or ","), COUNT systems of every cell shape the reader
// accepts and some it rejects (bench/generate-systems.sh --every-shape, seeded),
// in both variants. gauss4 for Node must write the same bytes as native
// gauss4 (JSON and the report, with the same exit status), and the API's
// solve() of each system the same record as native gauss4's JSON line.
//
//   node identity_test.mjs gauss4.mjs NATIVE_GAUSS4 GAUSS4_WASM GENERATE_SYSTEMS_SH SEPARATOR COUNT SEED
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { run } from './native.mjs';

const [modulePath, nativeGauss4, wasmGauss4, generator, separator, countText, seed] =
  process.argv.slice(2);
const count = Number(countText);
const { default: createGauss4 } = await import(pathToFileURL(modulePath));
const gauss4 = await createGauss4();
const folder = mkdtempSync(join(tmpdir(), 'gauss4-identity-'));
process.on('exit', () => rmSync(folder, { recursive: true, force: true }));

// The systems of a generated file, each as its 4 rows of 5 cells.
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

{
  const path = join(folder, 'systems.tsv');
  const text = execFileSync('bash', [generator, '--every-shape', separator, String(count), seed], {
    maxBuffer: 1 << 30,
  }).toString('utf8');
  writeFileSync(path, text);
  const systems = systemsOf(text);

  test(`${count} systems with "${separator}" (seed ${seed}): the file read as a whole`, () => {
    assert.equal(systems.length, count);
    for (const variant of ['kivo-pro', 'ternova']) {
      for (const format of [['--json'], []]) {
        const args = [...format, '--variant', variant, '--separator', separator, path];
        const expected = run(nativeGauss4, args);
        const got = run(wasmGauss4, args);
        assert.equal(got.status, expected.status, args.join(' '));
        assert.equal(got.errors, expected.errors, args.join(' '));
        assert.ok(got.output === expected.output, `${args.join(' ')}: the outputs differ`);
      }
    }
  });

  test(`${count} systems with "${separator}" (seed ${seed}): solve() of each system`, () => {
    for (const variant of ['kivo-pro', 'ternova']) {
      const lines = run(nativeGauss4, ['--json', '--variant', variant, '--separator', separator, path])
        .output.split('\n')
        .filter((line) => line !== '');
      assert.equal(lines.length, systems.length);
      let differences = 0;
      let first = null;
      systems.forEach((cells, i) => {
        const expected = JSON.parse(lines[i]);
        // solve() is one system of the caller's: no number, no input line.
        delete expected.system;
        delete expected.input;
        const got = gauss4.solve(cells, { variant, separator });
        try {
          assert.deepEqual(got, expected);
        } catch (e) {
          ++differences;
          first = first ?? `system ${i + 1}: ${e.message}`;
        }
      });
      assert.equal(differences, 0, `${variant}: ${differences} systems differ; the first: ${first}`);
    }
  });
}
