// 10^3 random systems typed into the grids by keyboard, each solved with
// "Řešit": what the window shows after each press (the output grids, the
// determinant box, the message box with its caption) equals what native
// gauss4 --json reports for the same texts, with what an earlier press left
// where this one wrote nothing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { Launch, Open, Screen, Focus, Gauss4, Random, KeyPipe, kSeed } from './lib.mjs';

const kSystems = Number(process.env.GAUSS_WEB_SYSTEMS || 1000);

let browser;
before(async () => {
  browser = await Launch();
});
after(async () => {
  await browser.close();
});

// A cell text that reads as a number, in every shape the reader takes.
// Each starts with a character that is on the keyboard, so that it can be
// typed.
function NumberText(random, separator) {
  const r = random.next();
  const digits = (n) => Array.from({ length: n }, () => String(random.int(0, 9))).join('');
  const sign = () => random.pick(['', '', '-', '+']);
  if (r < 0.5) return String(random.int(-9, 9));
  if (r < 0.68) return `${sign()}${random.int(0, 99)}${separator}${digits(random.int(1, 3))}`;
  if (r < 0.76) return `${random.int(1, 9)}${random.pick(['e', 'E'])}${random.pick(['', '-', '+'])}${random.int(0, 20)}`;
  if (r < 0.82) return `${random.pick(['', '-'])}${separator}${digits(3)}`;
  if (r < 0.88) return `${random.int(1, 9)}${separator}${digits(18)}`;
  if (r < 0.94) return ` ${random.int(-9, 9)}`; // a leading space
  return `${random.int(-99, 99)}`;
}

// A text that ends the run at input: refused, or beyond the double range.
function BadText(random, separator) {
  return random.pick(['', 'abc', '1x', '--1', `1${separator}2${separator}3`, '1 2', 'e5', 'xě', `1${separator === ',' ? '.' : ','}5`, '1e400', '-2e308']);
}

const Value = (text, separator) => Number(text.replace(separator, '.'));
const Text = (value, separator) => String(value).replace('.', separator);

// Twenty texts. Some systems have one bad cell; some a row that is a
// multiple of another (the elimination stops), some one that is nearly so
// (a last pivot under the threshold: only Ternova stops); some a value too
// small for a double.
function System(random, separator) {
  const rows = Array.from({ length: 4 }, () => Array.from({ length: 5 }, () => NumberText(random, separator)));
  const r = random.next();
  if (r < 0.12) {
    rows[random.int(0, 3)][random.int(0, 4)] = BadText(random, separator);
  } else if (r < 0.3) {
    const a = random.int(0, 3);
    const b = (a + random.int(1, 3)) % 4;
    const k = random.pick([-3, -2, -1, 2, 3]);
    for (let j = 0; j < 4; ++j) rows[a][j] = String(random.int(-9, 9));
    for (let j = 0; j < 4; ++j) rows[b][j] = Text(Value(rows[a][j], separator) * k, separator);
    if (r < 0.2) rows[b][3] = Text(Value(rows[b][3], separator) + 1e-10, separator);
  } else if (r < 0.33) {
    rows[random.int(0, 3)][random.int(0, 4)] = random.pick(['1e-400', Text(4.9e-324, separator)]);
  }
  return rows;
}

// What the window shows, run by run: a run writes what it reached.
function Apply(screen, record, title) {
  const next = { ...screen, message: null };
  if (record.eliminated) {
    next.matrix = record.eliminated.matrix;
    next.rightSide = record.eliminated.rightSide;
  }
  if (record.solution) next.solution = record.solution;
  if (record.determinant !== undefined) next.determinant = record.determinant;
  if (record.message !== undefined) next.message = { title, text: record.message, role: record.outcome === 'error' ? 'alertdialog' : 'dialog' };
  return next;
}

async function Run({ variant, locale, separator, count, seed }) {
  const random = Random(seed);
  const systems = Array.from({ length: count }, () => System(random, separator));
  const dir = mkdtempSync(path.join(tmpdir(), 'gauss4-web-'));
  const file = path.join(dir, 'systems.tsv');
  writeFileSync(file, systems.map((s) => s.map((r) => r.join('\t')).join('\n')).join('\n\n') + '\n');
  const native = Gauss4(['--json', '--input', 'tsv', '--variant', variant, '--separator', separator, file]);
  assert.ok(native.status === 0 || native.status === 1, native.errors);
  const records = native.output.trim().split('\n').map((line) => JSON.parse(line));
  assert.equal(records.length, count);

  const { context, page, errors } = await Open(browser, { locale });
  assert.equal(await page.inputValue('#separator'), separator, 'the separator of the browser language');
  await page.check(`input[name="variant"][value="${variant}"]`);
  const title = variant === 'ternova' ? 'Ternova' : 'Kivo_pro';
  let expected = {
    matrix: Array.from({ length: 4 }, () => ['', '', '', '']),
    rightSide: ['', '', '', ''],
    solution: ['', '', '', ''],
    determinant: '',
    message: null,
  };
  const kinds = { completed: 0, stopped: 0, error: 0 };
  await page.focus('#GridMatSoust td[tabindex="0"]');
  const keys = new KeyPipe(await context.newCDPSession(page));
  for (let s = 0; s < count; ++s) {
    // The matrix cell by cell with Tab, which comes back to the first
    // cell; Ctrl+Enter to the right sides, the same; then on to "Řešit".
    keys.Press('Control+Home');
    for (let i = 0; i < 4; ++i)
      for (let j = 0; j < 4; ++j) {
        keys.TypeCell(systems[s][i][j]);
        keys.Press('Tab');
      }
    keys.Press('Control+Enter');
    keys.Press('Control+Home');
    for (let i = 0; i < 4; ++i) {
      keys.TypeCell(systems[s][i][4]);
      keys.Press('Tab');
    }
    keys.Press('Control+Enter');
    keys.Press('Tab');
    keys.Press('Tab');
    keys.Press('Tab');
    await keys.Flush();
    if (s === 0) assert.equal((await Focus(page)).id, 'Button1');
    keys.Press('Enter');
    await keys.Flush();
    expected = Apply(expected, records[s], title);
    ++kinds[records[s].outcome];
    const shown = await Screen(page);
    assert.deepEqual(shown, expected, `system ${s + 1} (seed ${seed}): ${JSON.stringify(systems[s])}`);
    if (shown.message) keys.Press('Enter');
    // Back to the matrix: Shift+Tab to the right sides, Ctrl+Shift+Enter.
    for (let i = 0; i < 4; ++i) keys.Press('Shift+Tab');
    keys.Press('Control+Shift+Enter');
  }
  await keys.Flush();
  assert.deepEqual(errors, []);
  await context.close();
  return kinds;
}

test(`${kSystems} random systems typed into the grids show native gauss4's texts (seed ${kSeed})`, async () => {
  // Several pages at once (GAUSS_WEB_PAGES, 6): each program with the comma
  // of a Czech browser and the full stop of an English one, in turn.
  const kinds = [
    { variant: 'kivo-pro', locale: 'cs-CZ', separator: ',' },
    { variant: 'ternova', locale: 'en-US', separator: '.' },
    { variant: 'ternova', locale: 'cs-CZ', separator: ',' },
    { variant: 'kivo-pro', locale: 'en-US', separator: '.' },
  ];
  const runs = Array.from({ length: Number(process.env.GAUSS_WEB_PAGES || 6) }, (_, i) => kinds[i % kinds.length]);
  const counts = runs.map((_, i) => Math.floor(kSystems / runs.length) + (i < kSystems % runs.length ? 1 : 0));
  const results = await Promise.all(runs.map((run, i) => Run({ ...run, count: counts[i], seed: kSeed + i })));
  // Every way a run ends came up in each.
  results.forEach((kinds, i) => {
    for (const [kind, n] of Object.entries(kinds)) assert.ok(n > 0, `${JSON.stringify(runs[i])}: no system ended ${kind}: ${JSON.stringify(kinds)}`);
  });
});
