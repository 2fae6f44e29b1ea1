// Procvičování and Pro učitele: an exercise worked step by step with a
// planted slip caught and named, a correct step accepted, the work saved,
// kept and loaded again; the sheet and its key as gauss4 makes them; the
// class table of four work files (one not UTF-8) and its CSV; the protocol printed to PDF.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { Launch, Open, Gauss4, Axe, kGauss4 } from './lib.mjs';
import { Fraction, Eliminate, Step } from './exact.mjs';

let browser;
const dir = mkdtempSync(path.join(tmpdir(), 'gauss4-web-classroom-'));
before(async () => {
  browser = await Launch();
});
after(async () => {
  await browser.close();
});

const kOptions = ['--seed', '42', '--count', '1', '--solution', 'fraction', '--range', '9', '--coefficients', '9', '--exchange', 'once', '--hand'];

// The system the generator writes for the options, from native gauss4.
function NativeSystem() {
  const out = Gauss4(['generate', ...kOptions, '--variant', 'kivo-pro', '--separator', ',']);
  assert.equal(out.status, 0, out.errors);
  return out.output.trim().split('\n').map((line) => line.split('\t'));
}

// Rows of texts into the grid under selector, with the clipboard and
// Ctrl+V, as a block from a spreadsheet.
async function PasteInto(page, selector, rows) {
  await page.click(`${selector} td[data-col="0"][data-row="0"]`);
  await page.evaluate((t) => navigator.clipboard.writeText(t), rows.map((r) => r.join('\t')).join('\n'));
  await page.keyboard.press('Control+V');
}

const Texts = (m) => m.map((r) => r.map(String));
const Verdict = (page) => page.locator('#practice-verdict').innerText();

test('an exercise worked step by step: a slip caught and named, correct steps accepted, the work saved and loaded', async () => {
  const { context, page, errors } = await Open(browser, { hash: '#procvicovani' });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const form = page.locator('#practice-options');
  await form.getByLabel('Semínko').fill('42');
  await form.getByLabel('Řešení').selectOption('fraction');
  await form.getByLabel('Výměny řádků').selectOption('once');
  await form.getByRole('button', { name: 'Vytvořit cvičení' }).click();
  assert.match(await page.locator('#practice-seed').innerText(), /semínko 42/);

  // The system is the generator's.
  const system = NativeSystem();
  const shown = await page.$$eval('#practice-system tr', (trs) => trs.slice(1).map((tr) => [...tr.querySelectorAll('td')].map((td) => td.textContent)));
  assert.deepEqual(shown, system);
  const exact = Eliminate(system.map((r) => r.map((t) => Fraction.Parse(t, ','))));

  // Step 1 with the sign of one entry below the pivot flipped.
  const step1 = Texts(exact.steps[0]);
  let slip = null;
  for (let r = 1; r < 4 && !slip; ++r) for (let c = 1; c < 5 && !slip; ++c) if (!exact.steps[0][r][c].IsZero()) slip = { r, c };
  const wrong = step1.map((row) => [...row]);
  wrong[slip.r][slip.c] = exact.steps[0][slip.r][slip.c].Neg().toString();
  await PasteInto(page, '#practice-grid', wrong);
  await page.click('#practice-check');
  let verdict = await Verdict(page);
  assert.match(verdict, /Krok 1: sloupec 1: chyba/);
  assert.ok(verdict.includes(`řádek ${slip.r + 1}, sloupec ${slip.c + 1}`), verdict);
  assert.ok(verdict.includes(`napsáno „${wrong[slip.r][slip.c]}“, očekáváno ${step1[slip.r][slip.c]}`), verdict);
  assert.match(verdict, /pravděpodobná chyba: znaménková chyba/);
  assert.equal(await page.locator('#practice-steps li.wrong td.wrong').count(), 1);

  // Taken back and written right: accepted; then steps 2 and 3.
  await page.click('#practice-undo');
  assert.equal(await page.locator('#practice-steps li').count(), 0);
  for (let k = 0; k < 3; ++k) {
    // The entry asks for the step that comes next.
    assert.equal(await page.locator('#practice-entry-title').innerText(), `Krok ${k + 1}: rozšířená matice po ${k + 1}. kroku`);
    await PasteInto(page, '#practice-grid', Texts(exact.steps[k]));
    await page.click('#practice-check');
    verdict = await Verdict(page);
    assert.match(verdict, new RegExp(`Krok ${k + 1}: sloupec ${k + 1}: správně`), verdict);
  }
  // The elimination is done: the solution and the determinant.
  assert.equal(await page.locator('#practice-final').isVisible(), true);
  await PasteInto(page, '#practice-solution', [exact.solution.map(String)]);
  await page.fill('#practice-det', exact.determinant.toString());
  await page.click('#practice-check-final');
  verdict = await Verdict(page);
  assert.match(verdict, /Řešení/);
  assert.match(verdict, /Výsledek: vše správně/);

  // Kept in the browser: a reload shows the same work.
  await page.fill('#practice-name', 'Jana Nováková');
  await page.reload();
  await page.waitForSelector('html[data-ready="true"]');
  assert.equal(await page.locator('#practice-steps li.right').count(), 3);
  assert.equal(await page.inputValue('#practice-name'), 'Jana Nováková');
  assert.equal(await page.inputValue('#practice-det'), exact.determinant.toString());

  // Saved as a work file, which native gauss4 check marks right.
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#practice-export')]);
  const file = path.join(dir, download.suggestedFilename());
  await download.saveAs(file);
  assert.match(download.suggestedFilename(), /seminko-42\.tsv$/);
  const work = readFileSync(file, 'utf8');
  assert.match(work, /^# Jana Nováková, příklad 42\n/);
  const native = Gauss4(['check', '--json', '--separator', ',', file]);
  assert.equal(native.status, 0, native.output + native.errors);
  assert.equal(JSON.parse(native.output).stages.length, 3);
  // The blocks are the system, the three steps, the solution, the determinant.
  const blocks = work.split('\n\n').map((b) => b.split('\n').filter((l) => l && !l.startsWith('#')).map((l) => l.split('\t')));
  assert.deepEqual(blocks.slice(0, 4).map((b) => b.length), [4, 4, 4, 4]);
  assert.deepEqual(blocks[0], system);
  assert.deepEqual(blocks[3], Texts(exact.steps[2]));
  assert.deepEqual(blocks[4], [exact.solution.map(String)]);
  assert.deepEqual(blocks[5], [[exact.determinant.toString()]]);

  // Started again, then the file loaded: the same judged steps.
  await page.click('#practice-clear');
  assert.equal(await page.locator('#practice-work').isHidden(), true);
  await page.reload();
  await page.waitForSelector('html[data-ready="true"]');
  assert.equal(await page.locator('#practice-work').isHidden(), true, 'nothing kept after Začít znovu');
  await form.getByRole('button', { name: 'Vytvořit cvičení' }).click();
  await page.setInputFiles('#practice-import', file);
  await page.waitForFunction(() => document.querySelectorAll('#practice-steps li').length > 0);
  assert.equal(await page.locator('#practice-steps li.right').count(), 3);
  assert.match(await Verdict(page), /Výsledek: vše správně/);
  assert.equal(await page.inputValue('#practice-name'), 'Jana Nováková');
  assert.match(await page.locator('#practice-seed').innerText(), /semínko 42/);
  assert.deepEqual(errors, []);
  await context.close();
});

test('follow-through: a slip in step 1 is named, and steps worked rightly from the wrong matrix are accepted', async () => {
  const { context, page, errors } = await Open(browser, { hash: '#procvicovani' });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const form = page.locator('#practice-options');
  await form.getByLabel('Semínko').fill('42');
  await form.getByLabel('Řešení').selectOption('fraction');
  await form.getByLabel('Výměny řádků').selectOption('once');
  await form.getByRole('button', { name: 'Vytvořit cvičení' }).click();
  const system = NativeSystem().map((r) => r.map((t) => Fraction.Parse(t, ',')));
  // Step 1 with the right side of the last row off by one.
  let wrong = Step(system, 0).matrix;
  wrong[3][4] = wrong[3][4].Add(new Fraction(1n));
  await PasteInto(page, '#practice-grid', Texts(wrong));
  await page.click('#practice-check');
  let verdict = await Verdict(page);
  assert.match(verdict, /Krok 1: sloupec 1: chyba/, verdict);
  assert.ok(verdict.includes('řádek 4, sloupec 5'), verdict);
  // Steps 2 and 3 from the student's own wrong matrix, worked exactly here.
  for (let k = 1; k < 3; ++k) {
    wrong = Step(wrong, k).matrix;
    await PasteInto(page, '#practice-grid', Texts(wrong));
    await page.click('#practice-check');
    verdict = await Verdict(page);
    assert.match(verdict, new RegExp(`Krok ${k + 1}: sloupec ${k + 1}: správně`), verdict);
  }
  assert.deepEqual(await page.locator('#practice-steps li').evaluateAll((lis) => lis.map((li) => li.className)), ['wrong', 'right', 'right']);
  assert.deepEqual(errors, []);
  await context.close();
});

// A fraction as a decimal of the given places, rounded half away from zero,
// with the decimal comma.
function Decimal(f, places) {
  const scale = 10n ** BigInt(places);
  const n = f.n < 0n ? -f.n : f.n;
  const q = (2n * n * scale + f.d) / (2n * f.d);
  const digits = String(q).padStart(places + 1, '0');
  return `${f.n < 0n ? '-' : ''}${digits.slice(0, -places)},${digits.slice(-places)}`;
}

test('a step written in decimals: rounded rightly it is accepted, one last digit off is named', async () => {
  const { context, page, errors } = await Open(browser, { hash: '#procvicovani' });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const form = page.locator('#practice-options');
  await form.getByLabel('Semínko').fill('42');
  await form.getByLabel('Řešení').selectOption('fraction');
  await form.getByLabel('Výměny řádků').selectOption('once');
  await form.getByRole('button', { name: 'Vytvořit cvičení' }).click();
  const exact = Eliminate(NativeSystem().map((r) => r.map((t) => Fraction.Parse(t, ','))));
  // Step 1 of this exercise has thirds; each whole number stays as it is.
  const step1 = exact.steps[0];
  const fractional = step1.flatMap((row, r) => row.map((f, c) => ({ r, c, f }))).filter((e) => e.f.d !== 1n);
  assert.ok(fractional.length > 0, 'step 1 has a fraction');
  const decimals = step1.map((row) => row.map((f) => (f.d === 1n ? f.toString() : Decimal(f, 3))));
  // One last digit off in the first fractional cell.
  const off = decimals.map((row) => [...row]);
  const { r, c, f } = fractional[0];
  const q = Decimal(f, 3);
  off[r][c] = q.slice(0, -1) + String((Number(q.slice(-1)) + 1) % 10);
  await PasteInto(page, '#practice-grid', off);
  await page.click('#practice-check');
  let verdict = await Verdict(page);
  assert.match(verdict, /Krok 1: sloupec 1: chyba/, verdict);
  assert.ok(verdict.includes(`řádek ${r + 1}, sloupec ${c + 1}`), verdict);
  assert.ok(verdict.includes(`napsáno „${off[r][c]}“`), verdict);
  await page.click('#practice-undo');
  await PasteInto(page, '#practice-grid', decimals);
  await page.click('#practice-check');
  verdict = await Verdict(page);
  assert.match(verdict, /Krok 1: sloupec 1: správně/, verdict);
  assert.equal(await page.locator('#practice-steps li.right').count(), 1);
  assert.deepEqual(errors, []);
  await context.close();
});

// Three work files for the class table: the README's worked example, the
// same with a slip carried through, and one that cannot be read.
const kSystem = ['-1\t1\t3\t2\t10', '3\t2\t1\t-1\t0', '2\t3\t-1\t1\t0', '1\t-1\t2\t3\t15'];
const kStep1 = ['-1\t1\t3\t2\t10', '0\t5\t10\t5\t30', '0\t5\t5\t5\t20', '0\t0\t5\t5\t25'];
const kStep2 = ['-1\t1\t3\t2\t10', '0\t5\t10\t5\t30', '0\t0\t-5\t0\t-10', '0\t0\t5\t5\t25'];
const kStep3 = ['-1\t1\t3\t2\t10', '0\t5\t10\t5\t30', '0\t0\t-5\t0\t-10', '0\t0\t0\t5\t15'];
const Work = (name, blocks) => `# ${name}\n` + blocks.map((b) => b.join('\n')).join('\n\n') + '\n';
const kWorks = [
  { name: 'jana.tsv', text: Work('Jana Nováková', [kSystem, kStep1, kStep2, kStep3, ['1\t-1\t2\t3'], ['125']]) },
  // Step 2 has -9 for -10 in row 3's right side; step 3 carries it (25 - 9).
  {
    name: 'petr.tsv',
    text: Work('Petr Dvořák', [kSystem, kStep1, kStep2.map((l, i) => (i === 2 ? '0\t0\t-5\t0\t-9' : l)), kStep3.map((l, i) => (i === 2 ? '0\t0\t-5\t0\t-9' : i === 3 ? '0\t0\t0\t5\t16' : l)), ['1\t-1\t2\t3'], ['125']]),
  },
  { name: 'eva.tsv', text: '# Eva Malá\n1\t2\t3\n' },
];
// A fourth, saved in ISO 8859-2 ("á" as one byte 0xE1): not UTF-8, which
// the reader names as gauss4 does for the same bytes.
const kLatin2 = { name: 'iva.tsv', bytes: Buffer.concat([Buffer.from('# Iva Mal'), Buffer.from([0xe1]), Buffer.from('\n' + kSystem.join('\n') + '\n')]) };

test('Pro učitele: the sheet and the key as gauss4 makes them; four works in the class table and its CSV', async () => {
  const { context, page, errors } = await Open(browser, { hash: '#ucitel' });
  const form = page.locator('#sheet-options');
  await form.getByLabel('Semínko').fill('7');
  await form.getByLabel('Počet soustav').fill('3');
  await form.getByRole('button', { name: 'Vytvořit list a klíč' }).click();
  // The text of the embedded page and of gauss4's own, blanks collapsed.
  const body = (id) => page.evaluate((id) => document.getElementById(id).shadowRoot.querySelector('.page').textContent.replace(/\s+/g, ' ').trim(), id);
  const nativeText = (html) =>
    page.evaluate((html) => new DOMParser().parseFromString(html, 'text/html').body.textContent.replace(/\s+/g, ' ').trim(), html);
  const options = ['generate', '--seed', '7', '--count', '3', '--solution', 'integer', '--range', '9', '--coefficients', '9', '--hand', '--variant', 'kivo-pro', '--separator', ','];
  const sheet = Gauss4([...options, '--sheet']);
  assert.equal(await body('sheet-view'), await nativeText(sheet.output));
  const systems = Gauss4(options);
  const systemsFile = path.join(dir, 'cviceni.tsv');
  writeFileSync(systemsFile, systems.output);
  const nativeKey = Gauss4(['--steps', '--exact', '--html', '--variant', 'kivo-pro', '--separator', ',', systemsFile]);
  assert.equal(await body('key-view'), await nativeText(nativeKey.output.replaceAll(systemsFile, 'cviceni.tsv')));

  // Two works chosen, the third dropped onto the page.
  const files = kWorks.map((w) => {
    const p = path.join(dir, w.name);
    writeFileSync(p, w.text);
    return p;
  });
  const latin2 = path.join(dir, kLatin2.name);
  writeFileSync(latin2, kLatin2.bytes);
  await page.setInputFiles("#class-files", files.slice(0, 2));
  await page.evaluate((w) => {
    const data = new DataTransfer();
    data.items.add(new File([w.text], w.name, { type: 'text/plain' }));
    document.getElementById('drop-zone').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  }, kWorks[2]);
  await page.waitForFunction(() => document.querySelectorAll('#class-table tbody tr').length === 3);
  await page.setInputFiles('#class-files', [latin2]);
  await page.waitForFunction(() => document.querySelectorAll('#class-table tbody tr').length === 4);
  const table = await page.$$eval('#class-table tr', (trs) => trs.map((tr) => [...tr.children].map((c) => c.textContent)));
  // By hand: Jana's work is right; Petr's slip is in row 3's right side at
  // step 2 and carried on rightly in step 3; Eva's file cannot be read.
  assert.equal(table[0].length, 10);
  assert.deepEqual(table[0].slice(0, 3), ['Student', 'Příklad', 'Soubor']);
  assert.deepEqual(table[1], ['Jana Nováková', '', 'jana.tsv', '10', '10', 'správně', 'správně', 'správně', 'správně', 'správně']);
  assert.deepEqual(table[2].slice(0, 6), ['Petr Dvořák', '', 'petr.tsv', table[2][3], '10', 'správně']);
  assert.match(table[2][6], /^ř\. 3, sl\. 5\b/);
  assert.equal(table[2][7], 'správně');
  assert.deepEqual(table[3].slice(0, 5), ['', '', 'eva.tsv', '', '']);
  assert.match(table[3][5], /^nelze přečíst: eva\.tsv:2: /);
  // The CSV is the bytes of gauss4 check --class on the same files.
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#class-csv')]);
  const csvFile = path.join(dir, 'trida.csv');
  await download.saveAs(csvFile);
  const nativeCsv = path.join(dir, 'trida-native.csv');
  const native = spawnSync(kGauss4, ['check', '--separator', ',', ...kWorks.map((w) => w.name), kLatin2.name, `--class=${nativeCsv}`], { cwd: dir, encoding: 'utf8' });
  assert.equal(native.status, 2, native.stderr);
  assert.equal(readFileSync(csvFile, 'utf8'), readFileSync(nativeCsv, 'utf8'));
  // Each student's report below the table, as gauss4 check --html has them.
  const reports = await page.evaluate(() => document.getElementById('class-reports').shadowRoot.querySelector('.page').textContent);
  assert.ok(reports.includes('Petr Dvořák') && reports.includes('napsáno „-9“'), reports.slice(0, 300));
  // The filled table and the reports opened pass axe-core.
  await page.click('#class-details summary');
  const violations = await Axe(page);
  assert.deepEqual(violations, [], JSON.stringify(violations, null, 1));
  assert.deepEqual(errors, []);
  await context.close();
});

function PdfPages(file) {
  const r = spawnSync('pdfinfo', [file], { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  return Number(r.stdout.match(/^Pages:\s+(\d+)/m)[1]);
}

function PdfText(file) {
  const r = spawnSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  return r.stdout;
}

test('printed to PDF: the protocol alone, the sheet alone and the key alone, on A4', async () => {
  const { context, page } = await Open(browser);
  await page.click('#tab-protokol');
  await page.emulateMedia({ media: 'print' });
  await page.evaluate(() => {
    document.body.dataset.print = 'protokol';
  });
  const protocolPdf = path.join(dir, 'protokol.pdf');
  await page.pdf({ path: protocolPdf, format: 'A4', preferCSSPageSize: true });
  const text = PdfText(protocolPdf);
  for (const t of ['Protokol Gaussovy eliminační metody', 'Krok 1: sloupec 1', 'Zpětný chod', 'Číslo podmíněnosti']) assert.ok(text.includes(t), `${t} in the printed protocol`);
  for (const t of ['Klávesy v mřížkách', 'Procvičování', 'Přepočítat']) assert.ok(!text.includes(t), `${t} not printed`);
  await page.emulateMedia({ media: 'screen' });
  await page.click('#tab-ucitel');
  const form = page.locator('#sheet-options');
  await form.getByLabel('Semínko').fill('7');
  await form.getByLabel('Počet soustav').fill('6');
  await page.click('#sheet-options button[type="submit"]');
  await page.emulateMedia({ media: 'print' });
  await page.evaluate(() => {
    document.body.dataset.print = 'sheet';
  });
  const sheetPdf = path.join(dir, 'list.pdf');
  await page.pdf({ path: sheetPdf, format: 'A4', preferCSSPageSize: true });
  const sheet = PdfText(sheetPdf);
  assert.ok(sheet.includes('Příklad 1') && sheet.includes('Řešte soustavy'), sheet.slice(0, 300));
  assert.ok(!sheet.includes('Přesné řešení'), 'the key is not printed with the sheet');
  assert.ok(!sheet.includes('Opravení prací třídy'));
  // The key alone: the exact solutions, not the sheet's instructions.
  await page.evaluate(() => {
    document.body.dataset.print = 'key';
  });
  const keyPdf = path.join(dir, 'klic.pdf');
  await page.pdf({ path: keyPdf, format: 'A4', preferCSSPageSize: true });
  const key = PdfText(keyPdf);
  assert.ok(key.includes('Přesné řešení') && key.includes('Krok 1: sloupec 1'), key.slice(0, 300));
  assert.ok(!key.includes('Řešte soustavy'), 'the sheet is not printed with the key');
  assert.ok(!key.includes('Opravení prací třídy'));

  // Each prints on as many pages as gauss4's own page printed by the same
  // browser, the sheet with its page numbers: the embedded page keeps its
  // page rules and none of this page's text style.
  const options = ['generate', '--seed', '7', '--count', '6', '--solution', 'integer', '--range', '9', '--coefficients', '9', '--hand', '--variant', 'kivo-pro', '--separator', ','];
  const systemsFile = path.join(dir, 'cviceni-6.tsv');
  writeFileSync(systemsFile, Gauss4(options).output);
  const natives = {
    sheet: Gauss4([...options, '--sheet']).output,
    key: Gauss4(['--steps', '--exact', '--html', '--variant', 'kivo-pro', '--separator', ',', systemsFile]).output,
  };
  const nativePage = await context.newPage();
  await nativePage.emulateMedia({ media: 'print' });
  const kText = ['fontFamily', 'fontSize', 'lineHeight', 'maxWidth', 'color'];
  for (const [part, pdf] of [['sheet', sheetPdf], ['key', keyPdf]]) {
    await nativePage.setContent(natives[part]);
    // The embedded page's box has the text style of gauss4's own page's body.
    const embedded = await page.evaluate(
      ([id, names]) => {
        const cs = getComputedStyle(document.getElementById(id).shadowRoot.querySelector('.page'));
        return Object.fromEntries(names.map((n) => [n, cs[n]]));
      },
      [`${part}-view`, kText],
    );
    const own = await nativePage.evaluate((names) => {
      const cs = getComputedStyle(document.body);
      return Object.fromEntries(names.map((n) => [n, cs[n]]));
    }, kText);
    assert.deepEqual(embedded, own, `${part}: the text style`);
    const nativePdf = path.join(dir, `native-${part}.pdf`);
    await nativePage.pdf({ path: nativePdf, format: 'A4', preferCSSPageSize: true });
    const pages = PdfPages(pdf);
    assert.equal(pages, PdfPages(nativePdf), `${part}: pages`);
    if (part === 'sheet') for (let n = 1; n <= pages; ++n) assert.ok(sheet.includes(`strana ${n} z ${pages}`), `page ${n} of the sheet numbered`);
  }
  await context.close();
});
