// The classroom through the engine's API against native gauss4, on the
// classroom suites' own inputs: every option combination of the generator's
// check (tests/classroom/check_exercises.py), each generated set run as the
// protocol (--steps, --exact, JSON and the HTML answer key), and every work
// sheet that the checker's suite (check_work_sheets.py) writes, checked one
// by one in each format and as a class. The same bytes, status and messages.
//
//   node classroom_test.mjs gauss4.mjs NATIVE_GAUSS4 PYTHON3 TESTS_CLASSROOM_DIR [COUNT]
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { reportOptions, run } from './native.mjs';

const [modulePath, nativeGauss4, python, classroom, countText = '40'] = process.argv.slice(2);
const { default: createGauss4 } = await import(pathToFileURL(modulePath));
const gauss4 = await createGauss4();
const folder = mkdtempSync(join(tmpdir(), 'gauss4-classroom-'));
process.on('exit', () => rmSync(folder, { recursive: true, force: true }));

// The API's options for a command line of long options ("--hand" a flag).
function optionsOf(args) {
  const options = {};
  for (let i = 0; i < args.length; ++i) {
    const name = args[i].slice(2).replace(/-([a-z])/g, (_, c) => c.toUpperCase());
    if (i + 1 < args.length && !args[i + 1].startsWith('--')) options[name] = args[++i];
    else options[name] = true;
  }
  return options;
}

test('the generator and the protocol of its systems, for each combination of check_exercises.py', () => {
  const listing = execFileSync(python, ['-c', `
import json, sys
sys.path.insert(0, ${JSON.stringify(classroom)})
import check_exercises as c
print(json.dumps([[c.arguments(combo, ${Number(countText)}, 20261222 + i), combo["variant"]]
                  for i, combo in enumerate(c.combinations())]))
`]).toString();
  const combinations = JSON.parse(listing);
  assert.ok(combinations.length > 10);
  for (const [args, variant] of combinations) {
    assert.equal(args[0], 'generate');
    const expected = run(nativeGauss4, args);
    const got = gauss4.generate(optionsOf(args.slice(1)));
    assert.deepEqual(got, expected, args.join(' '));
    assert.equal(expected.status, 0, args.join(' '));
    for (const protocol of [
      ['--json', '--steps'],
      ['--steps', '--exact', '--json'],
      ['--html'],
    ]) {
      const line = [...protocol, '--separator', '.', '--variant', variant];
      const native = run(nativeGauss4, line, { input: expected.output });
      const report = gauss4.report(expected.output, reportOptions(line));
      assert.deepEqual(report, native, `${args.join(' ')} | gauss4 ${line.join(' ')}`);
    }
  }
});

test('the checker on every work sheet of check_work_sheets.py, and on the class', () => {
  const sheets = join(folder, 'sheets');
  execFileSync(python, [join(classroom, 'check_work_sheets.py'), nativeGauss4, sheets], {
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  // Names that are not UTF-8 are left out: the API names a work by a text.
  const names = readdirSync(sheets).filter(
    (name) => !name.includes('\uFFFD') && statSync(join(sheets, name)).isFile(),
  );
  assert.ok(names.length > 100, `${names.length} sheets`);
  let compared = 0;
  for (const name of names) {
    const text = new Uint8Array(readFileSync(join(sheets, name)));
    for (const format of ['text', 'json', 'html']) {
      const flags = format === 'text' ? [] : [`--${format}`];
      const expected = run(nativeGauss4, ['check', ...flags, '--separator', ',', name], { cwd: sheets });
      const got = gauss4.check([{ name, text }], { format, separator: ',' });
      assert.deepEqual(got, expected, `check ${flags.join(' ')} ${name}`);
      ++compared;
    }
  }
  const klass = join(sheets, 'class');
  const works = readdirSync(klass).sort();
  for (const format of ['text', 'html']) {
    const flags = format === 'text' ? [] : ['--html'];
    const expected = run(nativeGauss4, ['check', ...flags, '--separator', ',', ...works.map((w) => join('class', w))], { cwd: sheets });
    const got = gauss4.check(
      works.map((w) => ({ name: join('class', w), text: new Uint8Array(readFileSync(join(klass, w))) })),
      { format, separator: ',' },
    );
    assert.deepEqual(got, expected, `the class, ${format}`);
  }
  console.log(`# ${compared} checks of single sheets and the class of ${works.length} compared`);
});
