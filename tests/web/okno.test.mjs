// The window in the page: the example, the messages, the keys of the grids,
// a pasted block, the accessible names, axe-core, small screens, offline.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { Launch, Open, Screen, InputCells, Focus, Axe, Gauss4, kBase } from './lib.mjs';

let browser;
before(async () => {
  browser = await Launch();
});
after(async () => {
  await browser.close();
});

const kExample = [
  ['-1', '1', '3', '2', '10'],
  ['3', '2', '1', '-1', '0'],
  ['2', '3', '-1', '1', '0'],
  ['1', '-1', '2', '3', '15'],
];
const kEmpty = { matrix: Array.from({ length: 4 }, () => ['', '', '', '']), rightSide: ['', '', '', ''], solution: ['', '', '', ''], determinant: '', message: null };
// The example after "Řešit", worked by hand: rows 2-4 less -3, -2, -1 times
// row 1, then row 3 less 1 times row 2, row 4 less -1 times row 3.
const kExampleSolved = {
  matrix: [
    ['-1', '1', '3', '2'],
    ['0', '5', '10', '5'],
    ['0', '0', '-5', '0'],
    ['0', '0', '0', '5'],
  ],
  rightSide: ['10', '30', '-10', '15'],
  solution: ['1', '-1', '2', '3'],
  determinant: '125',
  message: null,
};

async function SetVariant(page, variant) {
  await page.check(`input[name="variant"][value="${variant}"]`);
}

// Writes rows of five texts into the input grids through the page's own grid.
async function Fill(page, rows) {
  await page.evaluate((rows) => {
    const text = rows.map((r) => r.join('\t')).join('\n');
    const data = new DataTransfer();
    data.setData('text/plain', text);
    const mat = document.querySelector('#GridMatSoust table');
    const first = mat.querySelector('td');
    first.focus();
    first.dispatchEvent(new KeyboardEvent('keydown', { key: 'Home', ctrlKey: true, bubbles: true }));
    mat.querySelector('td[tabindex="0"]').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, rows);
}

test('the example, solved in both programs, with the same texts and no message', async () => {
  for (const variant of ['kivo-pro', 'ternova']) {
    const { context, page, errors } = await Open(browser);
    await SetVariant(page, variant);
    assert.deepEqual(await InputCells(page), kExample);
    assert.deepEqual(await Screen(page), kEmpty);
    assert.equal(await page.locator('#window').getAttribute('class'), `window ${variant}`);
    await page.click('#Button1');
    assert.deepEqual(await Screen(page), kExampleSolved, variant);
    await page.click('#Button1');
    assert.deepEqual(await Screen(page), kExampleSolved, `${variant}, a second press`);
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test('an error box: the first bad cell in reading order, the caption, nothing written, focus back', async () => {
  const { context, page } = await Open(browser);
  await page.click('#Button1');
  const rows = kExample.map((r) => [...r]);
  rows[0][4] = 'abc'; // the right side of equation 1 is read before
  rows[1][0] = 'xyz'; // a coefficient of equation 2
  await Fill(page, rows);
  await page.click('#Button1');
  const shown = await Screen(page);
  assert.deepEqual(shown.message, { title: 'Kivo_pro', text: "'abc' is not a valid floating point value.", role: 'alertdialog' });
  assert.deepEqual({ ...shown, message: null }, kExampleSolved, 'nothing cleared');
  // The rest of the page is inert while the box is up.
  assert.equal(await page.evaluate(() => document.getElementById('message').matches(':modal')), true);
  await page.keyboard.press('Enter');
  assert.equal((await Screen(page)).message, null);
  assert.equal((await Focus(page)).id, 'Button1');
  // An empty cell, in Ternova, is captioned Ternova.
  await SetVariant(page, 'ternova');
  rows[0][4] = '';
  await Fill(page, rows);
  await page.click('#Button1');
  assert.deepEqual((await Screen(page)).message, { title: 'Ternova', text: "'' is not a valid floating point value.", role: 'alertdialog' });
  await page.keyboard.press('Escape');
  assert.equal((await Screen(page)).message, null);
  // A value beyond the double range: the overflow box.
  rows[0][4] = '1e400';
  await Fill(page, rows);
  await page.click('#Button1');
  assert.equal((await Screen(page)).message.text, 'Floating point overflow.');
  await page.click('#message-ok');
  await context.close();
});

test('"Neumim resit" in Ternova only; the eliminated system of a zero last pivot shown beside the older solution', async () => {
  const noPivot = [
    ['1', '2', '3', '4', '1'],
    ['2', '4', '1', '1', '2'],
    ['3', '6', '2', '2', '3'],
    ['1', '2', '0', '5', '4'],
  ];
  const zeroLast = [
    ['1', '2', '3', '4', '10'],
    ['2', '4', '6', '8', '20'],
    ['1', '0', '1', '0', '2'],
    ['0', '1', '0', '1', '2'],
  ];
  const zeroLastElim = {
    matrix: [
      ['1', '2', '3', '4'],
      ['0', '-2', '-2', '-4'],
      ['0', '0', '-1', '-1'],
      ['0', '0', '0', '0'],
    ],
    rightSide: ['10', '-8', '-2', '0'],
  };
  for (const variant of ['kivo-pro', 'ternova']) {
    const { context, page } = await Open(browser);
    await SetVariant(page, variant);
    await page.click('#Button1');
    await Fill(page, noPivot);
    await page.click('#Button1');
    const stop = { title: 'Ternova', text: 'Neumim resit', role: 'dialog' };
    let shown = await Screen(page);
    assert.deepEqual(shown.message, variant === 'ternova' ? stop : null, variant);
    if (shown.message) await page.keyboard.press('Enter');
    assert.deepEqual(await Screen(page), kExampleSolved, `${variant}: nothing changed`);
    await Fill(page, zeroLast);
    await page.click('#Button1');
    shown = await Screen(page);
    assert.deepEqual(shown.message, variant === 'ternova' ? stop : null, variant);
    assert.deepEqual({ matrix: shown.matrix, rightSide: shown.rightSide }, zeroLastElim);
    assert.deepEqual(shown.solution, kExampleSolved.solution);
    assert.equal(shown.determinant, '125');
    await context.close();
  }
});

test('the keys of the key table, row by row, as on the desktop', async () => {
  const { context, page } = await Open(browser);
  const at = async () => {
    const f = await Focus(page);
    return [f.grid, f.col, f.row, f.editing];
  };
  const cell = (col, row) => page.evaluate(([c, r]) => {
    const td = document.querySelectorAll('#GridMatSoust tr')[r].querySelectorAll('td')[c];
    return td.querySelector('input') ? td.querySelector('input').value : td.textContent;
  }, [col, row]);
  // The table on the page documents each of these keys.
  const documented = await page.locator('#key-table tbody tr th').allTextContents();
  for (const key of ['↑', '←', 'Home', 'Ctrl+Home', 'PgUp', 'Tab', 'Enter', 'F2', 'Backspace', 'Esc', 'Shift', 'Ctrl+V', 'Ctrl+Enter'])
    assert.ok(documented.some((t) => t.replace(/\s/g, '').includes(key)), `key table documents ${key}`);

  // At start the focus is in the first cell of the matrix, nothing edited.
  assert.deepEqual(await at(), ['GridMatSoust', 0, 0, false]);
  // Arrows move and stop at the edges.
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('ArrowLeft');
  assert.deepEqual(await at(), ['GridMatSoust', 0, 0, false]);
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowDown');
  assert.deepEqual(await at(), ['GridMatSoust', 1, 1, false]);
  // Home, End; Ctrl+Home, Ctrl+End; PgDn, PgUp.
  await page.keyboard.press('End');
  assert.deepEqual(await at(), ['GridMatSoust', 3, 1, false]);
  await page.keyboard.press('Home');
  assert.deepEqual(await at(), ['GridMatSoust', 0, 1, false]);
  await page.keyboard.press('Control+End');
  assert.deepEqual(await at(), ['GridMatSoust', 3, 3, false]);
  await page.keyboard.press('PageUp');
  assert.deepEqual(await at(), ['GridMatSoust', 3, 0, false]);
  await page.keyboard.press('PageDown');
  assert.deepEqual(await at(), ['GridMatSoust', 3, 3, false]);
  // Tab from the last cell to the first, Shift+Tab back; the focus stays.
  await page.keyboard.press('Tab');
  assert.deepEqual(await at(), ['GridMatSoust', 0, 0, false]);
  await page.keyboard.press('Shift+Tab');
  assert.deepEqual(await at(), ['GridMatSoust', 3, 3, false]);
  await page.keyboard.press('Control+Home');
  for (let i = 0; i < 5; ++i) await page.keyboard.press('Tab');
  assert.deepEqual(await at(), ['GridMatSoust', 1, 1, false]);
  // Typing "7" on "2" (column 1, row 1) leaves "7"; F2 then "5" appends.
  await page.keyboard.type('7');
  assert.deepEqual(await at(), ['GridMatSoust', 1, 1, true]);
  assert.equal(await cell(1, 1), '7');
  await page.keyboard.press('Enter');
  assert.deepEqual(await at(), ['GridMatSoust', 1, 1, false]);
  await page.keyboard.press('F2');
  await page.keyboard.type('5');
  assert.equal(await cell(1, 1), '75');
  // Escape while editing keeps the editor open and the text.
  await page.keyboard.press('Escape');
  assert.deepEqual(await at(), ['GridMatSoust', 1, 1, true]);
  assert.equal(await cell(1, 1), '75');
  // Enter twice leaves the text as it is.
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  assert.equal(await cell(1, 1), '75');
  // Enter selects the whole text: a character replaces it.
  await page.keyboard.press('Enter');
  await page.keyboard.type('-4');
  assert.equal(await cell(1, 1), '-4');
  // Left and Right move the caret while editing, not the cell.
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.type('9');
  assert.equal(await cell(1, 1), '-94');
  assert.deepEqual(await at(), ['GridMatSoust', 1, 1, true]);
  // Down ends the edit and moves; Up in the first row keeps editing.
  await page.keyboard.press('ArrowDown');
  assert.deepEqual(await at(), ['GridMatSoust', 1, 2, false]);
  await page.keyboard.press('Control+Home');
  await page.keyboard.press('F2');
  await page.keyboard.press('ArrowUp');
  assert.deepEqual(await at(), ['GridMatSoust', 0, 0, true]);
  await page.keyboard.press('Enter');
  // Backspace empties the cell.
  await page.keyboard.press('Backspace');
  assert.equal(await cell(0, 0), '');
  await page.keyboard.press('Tab');
  assert.deepEqual(await at(), ['GridMatSoust', 1, 0, false]);
  // Shift with a moving key marks a block from the anchor.
  await page.keyboard.press('Shift+ArrowDown');
  await page.keyboard.press('Shift+ArrowRight');
  const marked = await page.$$eval('#GridMatSoust td[aria-selected="true"]', (tds) => tds.map((td) => `${td.dataset.col},${td.dataset.row}`));
  assert.deepEqual(marked.sort(), ['1,0', '1,1', '2,0', '2,1']);
  // Ctrl+Enter leaves the grid for the next control, Ctrl+Shift+Enter back.
  await page.keyboard.press('Control+Enter');
  assert.deepEqual(await at(), ['GridSlPrStran', 0, 0, false]);
  // In the right sides Tab goes down a row and from row 3 to row 0.
  for (let i = 0; i < 3; ++i) await page.keyboard.press('Tab');
  assert.deepEqual(await at(), ['GridSlPrStran', 0, 3, false]);
  await page.keyboard.press('Tab');
  assert.deepEqual(await at(), ['GridSlPrStran', 0, 0, false]);
  await page.keyboard.press('Control+Shift+Enter');
  assert.deepEqual(await at(), ['GridMatSoust', 2, 1, false]);
  // Output grids: Tab passes the focus on; typing, Enter and F2 change nothing.
  await page.keyboard.press('Control+Enter');
  await page.keyboard.press('Control+Enter');
  assert.deepEqual(await at(), ['GridElim', 0, 0, false]);
  await page.keyboard.type('8');
  await page.keyboard.press('Enter');
  await page.keyboard.press('F2');
  assert.deepEqual(await at(), ['GridElim', 0, 0, false]);
  assert.equal((await Screen(page)).matrix[0][0], '');
  await page.keyboard.press('Tab');
  assert.deepEqual(await at(), ['GridSlElim', 0, 0, false]);
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  assert.equal((await Focus(page)).id, 'Button1');
  // Enter on the button solves with the texts typed so far.
  await page.keyboard.press('Enter');
  const shown = await Screen(page);
  assert.deepEqual(shown.message, { title: 'Kivo_pro', text: "'' is not a valid floating point value.", role: 'alertdialog' });
  await page.keyboard.press('Enter');
  // A click on "Řešit" while a cell is being edited ends the edit and
  // solves with the text typed so far.
  await page.click('#GridMatSoust td[data-col="0"][data-row="0"]');
  await page.click('#GridMatSoust td[data-col="0"][data-row="0"]');
  assert.deepEqual(await at(), ['GridMatSoust', 0, 0, true]);
  await page.keyboard.insertText('-1');
  await page.click('#GridMatSoust td[data-col="1"][data-row="1"]');
  await page.keyboard.type('2');
  await page.click('#Button1');
  assert.deepEqual(await Screen(page), kExampleSolved);
  await context.close();
});

test('a block pasted from a spreadsheet fills both input grids from the current cell', async () => {
  const { context, page } = await Open(browser);
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  // The whole augmented matrix, CRLF line ends and a last line end, as a
  // spreadsheet copies it, with the real clipboard and Ctrl+V.
  const rows = [
    ['2', '0', '0', '0', '4'],
    ['0', '4', '0', '0', '4'],
    ['0', '0', '0,5', '0', '1'],
    ['0', '0', '0', '-1', '3'],
  ];
  await page.evaluate((t) => navigator.clipboard.writeText(t), rows.map((r) => r.join('\t')).join('\r\n') + '\r\n');
  await page.keyboard.press('Control+V');
  assert.deepEqual(await InputCells(page), rows);
  await page.click('#Button1');
  const shown = await Screen(page);
  assert.deepEqual(shown.solution, ['2', '1', '2', '-3']);
  assert.equal(shown.determinant, '-4');
  // A 2 x 3 block at column 2, row 1: two coefficients and the right side;
  // what lies beyond the grids is dropped.
  await page.click('#GridMatSoust td[data-col="2"][data-row="1"]');
  await page.evaluate((t) => navigator.clipboard.writeText(t), 'a\tb\tc\td\ne\tf\tg\n');
  await page.keyboard.press('Control+V');
  const cells = await InputCells(page);
  assert.deepEqual(cells[1], ['0', '4', 'a', 'b', 'c']);
  assert.deepEqual(cells[2], ['0', '0', 'e', 'f', 'g']);
  assert.deepEqual(cells[3], rows[3]);
  // In the right sides a block fills the column downwards.
  await page.click('#GridSlPrStran td[data-row="2"]');
  await page.evaluate((t) => navigator.clipboard.writeText(t), '7\n8\n9\n');
  await page.keyboard.press('Control+V');
  assert.deepEqual((await InputCells(page)).map((r) => r[4]), ['4', 'c', '7', '8']);
  // A text without TAB or line end pasted into the open editor is the editor's.
  await page.click('#GridMatSoust td[data-col="0"][data-row="0"]');
  await page.keyboard.press('F2');
  await page.evaluate((t) => navigator.clipboard.writeText(t), '5');
  await page.keyboard.press('Control+V');
  assert.equal((await InputCells(page))[0][0], '25');
  await context.close();
});

test('each cell is named as on the desktop; the editor too', async () => {
  const { context, page } = await Open(browser);
  const cdp = await context.newCDPSession(page);
  const ax = async (selector) => {
    const { nodes } = await cdp.send('Accessibility.getPartialAXTree', {
      backendNodeId: (await cdp.send('DOM.describeNode', { objectId: (await cdp.send('Runtime.evaluate', { expression: `document.querySelector(${JSON.stringify(selector)})` })).result.objectId })).node.backendNodeId,
      fetchRelatives: false,
    });
    const n = nodes[0];
    const prop = (name) => (n[name] ? n[name].value : '');
    return { role: prop('role'), name: prop('name'), description: prop('description') };
  };
  assert.deepEqual(await ax('#GridMatSoust td[data-col="2"][data-row="1"]'), { role: 'gridcell', name: '1', description: 'matice soustavy, řádek 2, sloupec 3' });
  assert.deepEqual(await ax('#GridSlPrStran td[data-row="3"]'), { role: 'gridcell', name: '15', description: 'pravé strany, řádek 4, sloupec 1' });
  assert.deepEqual(await ax('#GridElim td[data-col="3"][data-row="0"]'), { role: 'gridcell', name: '', description: 'soustava po eliminaci, matice soustavy, řádek 1, sloupec 4' });
  assert.equal((await ax('#GridReseni td[data-row="1"]')).description, 'řešení, řádek 2, sloupec 1');
  assert.equal((await ax('#GridMatSoust table')).name, 'matice soustavy');
  assert.equal((await ax('#GridMatSoust table')).role, 'grid');
  assert.equal((await ax('#EditDeterm')).name, 'determinant matice soustavy');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('Enter');
  assert.equal((await ax('.cell-editor')).name, 'matice soustavy, řádek 1, sloupec 2');
  await context.close();
});

test('axe-core finds no violation on any tab, in the message box, in Ternova', async () => {
  const { context, page } = await Open(browser);
  const report = (where, v) => assert.deepEqual(v, [], `${where}: ${JSON.stringify(v, null, 1)}`);
  report('Okno', await Axe(page));
  await page.click('#Button1');
  report('Okno, solved', await Axe(page));
  await page.check('input[name="variant"][value="ternova"]');
  await Fill(page, [['x', '0', '0', '0', '1'], ['0', '1', '0', '0', '1'], ['0', '0', '1', '0', '1'], ['0', '0', '0', '1', '1']]);
  await page.click('#Button1');
  report('the error box', await Axe(page));
  await page.keyboard.press('Enter');
  await page.click('#GridMatSoust td');
  await page.keyboard.press('Enter');
  report('a cell being edited', await Axe(page));
  await page.click('#tab-protokol');
  report('Protokol', await Axe(page));
  await page.click('#tab-procvicovani');
  report('Procvičování', await Axe(page));
  await page.click('#practice-options button[type="submit"]');
  await page.click('#practice-check');
  report('Procvičování, a step judged', await Axe(page));
  await page.click('#practice-to-solution');
  report('Procvičování, the solution', await Axe(page));
  await page.click('#tab-ucitel');
  await page.click('#sheet-options button[type="submit"]');
  report('Pro učitele, sheet and key', await Axe(page));
  await context.close();
});

test('readable at 390 px and at 200 % zoom: nothing but the tables scrolls sideways', async () => {
  // 1280 x 800 at 200 % is a viewport of 640 x 400 CSS pixels.
  for (const viewport of [{ width: 390, height: 844 }, { width: 640, height: 400 }]) {
    const { context, page } = await Open(browser, { viewport });
    await page.click('#Button1');
    for (const tab of ['okno', 'protokol', 'procvicovani', 'ucitel']) {
      await page.click(`#tab-${tab}`);
      if (tab === 'procvicovani') await page.click('#practice-options button[type="submit"]');
      if (tab === 'ucitel') await page.click('#sheet-options button[type="submit"]');
      const widths = await page.evaluate(() => ({ page: document.documentElement.scrollWidth, view: document.documentElement.clientWidth }));
      assert.ok(widths.page <= widths.view, `${tab} at ${viewport.width}px: ${widths.page} > ${widths.view}`);
    }
    // The body text keeps at least the reader's 16 px.
    assert.ok((await page.evaluate(() => parseFloat(getComputedStyle(document.body).fontSize))) >= 16);
    await context.close();
  }
});

test('offline once loaded: the service worker serves the page and the engine', async () => {
  const { context, page } = await Open(browser, { query: '' });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await context.setOffline(true);
  await page.reload();
  await page.waitForSelector('html[data-ready="true"]', { timeout: 20000 });
  await page.click('#Button1');
  assert.equal((await Screen(page)).determinant, '125');
  await context.setOffline(false);
  await context.close();
});

test('the page fetches nothing from another host', async () => {
  const { context, page } = await Open(browser, { query: "?bez-offline" });
  const hosts = new Set();
  page.on('request', (r) => hosts.add(new URL(r.url()).host));
  await page.reload();
  await page.waitForSelector('html[data-ready="true"]');
  await page.click('#Button1');
  for (const h of hosts) assert.equal(h, new URL(kBase).host);
  await context.close();
});

test('Protokol: the system in the window as gauss4 --steps --exact --html writes it, for the program and separator chosen', async () => {
  const { context, page } = await Open(browser);
  const singular = [
    ['1', '2', '3', '4', '1'],
    ['2', '4', '1', '1', '2'],
    ['3', '6', '2', '2', '3'],
    ['1', '2', '0', '5', '4'],
  ];
  const text = (html) => page.evaluate((html) => new DOMParser().parseFromString(html, 'text/html').body.textContent.replace(/\s+/g, ' ').trim(), html);
  const shown = () => page.evaluate(() => document.getElementById('protokol-view').shadowRoot.querySelector('.page').textContent.replace(/\s+/g, ' ').trim());
  const tsv = (rows) => rows.map((r) => r.join('\t')).join('\n') + '\n';
  for (const [variant, rows] of [['kivo-pro', kExample], ['ternova', singular], ['kivo-pro', [['0,1', '0', '0', '0', '1'], ...kExample.slice(1)]]]) {
    await page.click('#tab-okno');
    await SetVariant(page, variant);
    await Fill(page, rows);
    await page.click('#tab-protokol');
    const native = Gauss4(['--steps', '--exact', '--html', '--variant', variant, '--separator', ',', '-'], tsv(rows));
    assert.equal(await shown(), await text(native.output), `${variant}: ${JSON.stringify(rows)}`);
  }
  // The stop is explained: the diagnosis of the singular matrix.
  assert.match(await shown(), /Přesné řešení|hodnost/);
  await context.close();
});

test('the decimal separator: the browser language gives it, the switch changes it, a reload keeps it', async () => {
  // x1 = 1/2 and x3 = 0.5/4 = 0.125, worked by hand.
  const rows = (sep) => [
    ['2', '0', '0', '0', '1'],
    ['0', '1', '0', '0', '0'],
    ['0', '0', '4', '0', `0${sep}5`],
    ['0', '0', '0', '1', '0'],
  ];
  for (const [locale, first] of [['cs-CZ', ','], ['en-US', '.']]) {
    const { context, page, errors } = await Open(browser, { locale });
    assert.equal(await page.inputValue('#separator'), first, locale);
    const other = first === ',' ? '.' : ',';
    // The language's separator reads the cells and writes the results.
    await Fill(page, rows(first));
    await page.click('#Button1');
    let shown = await Screen(page);
    assert.deepEqual(shown.solution, [`0${first}5`, '0', `0${first}125`, '0'], locale);
    assert.equal(shown.message, null);
    // The cells with the language's separator are refused once the other one is chosen.
    await page.selectOption('#separator', other);
    await page.click('#Button1');
    assert.deepEqual((await Screen(page)).message, { title: 'Kivo_pro', text: `'0${first}5' is not a valid floating point value.`, role: 'alertdialog' });
    await page.keyboard.press('Enter');
    await Fill(page, rows(other));
    await page.click('#Button1');
    shown = await Screen(page);
    assert.equal(shown.message, null);
    assert.deepEqual(shown.solution, [`0${other}5`, '0', `0${other}125`, '0']);
    assert.deepEqual(shown.rightSide, ['1', '0', `0${other}5`, '0']);
    // The choice is the browser's to keep.
    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    assert.equal(await page.inputValue('#separator'), other, `${locale}: kept across a reload`);
    assert.deepEqual(errors, []);
    await context.close();
  }
});
