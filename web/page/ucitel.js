// "Pro učitele": the exercise sheet and its exact key for printing, and the
// class table: work files dropped onto the page, each marked by the engine's
// check, in one table that can be saved as CSV.
import { GeneratorOptions } from './generator-options.js';
import { Embed, PrintPart, Download } from './embed.js';
import { ReadWork, Csv } from './workfile.js';

const kColumns = ['Soubor', 'Jméno', 'Kroky správně', 'Řešení', 'Determinant', 'Hodnocení'];

// A verdict of the solution or the determinant: against the system as given,
// or only against the student's own last matrix (a slip carried through).
function Verdict(part) {
  if (!part) return 'chybí';
  if (part.bySystem && part.bySystem.correct) return part.bySystem.roundingOnly ? 'správně (zaokrouhlení)' : 'správně';
  if (part.byTriangle && part.byTriangle.correct) return 'správně z vlastní matice';
  return 'chyba';
}

export function InitUcitel(page) {
  const { engine, settings } = page;
  const form = document.getElementById('sheet-options');
  const options = GeneratorOptions(form.querySelector('[data-generator-options]'), { count: 6 });
  const sheetError = document.getElementById('sheet-error');
  const printSheet = document.getElementById('print-sheet');
  const printKey = document.getElementById('print-key');

  form.addEventListener('submit', (e) => {
    e.preventDefault();
    if (!form.reportValidity()) return;
    const o = options.Options(settings);
    const sheet = engine.generate({ ...o, sheet: true });
    const systems = engine.generate(o);
    sheetError.textContent = '';
    if (sheet.status !== 0 || systems.status !== 0) {
      sheetError.textContent = `Takový list nelze vytvořit: ${(sheet.errors || systems.errors).trim()}`;
      return;
    }
    const key = engine.report(systems.output, {
      variant: o.variant,
      separator: o.separator,
      format: 'html',
      steps: true,
      exact: true,
      name: 'cviceni.tsv',
    });
    Embed(document.getElementById('sheet-view'), sheet.output);
    Embed(document.getElementById('key-view'), key.output);
    for (const id of ['sheet-box', 'key-box']) {
      const box = document.getElementById(id);
      box.hidden = false;
      box.open = true;
    }
    printSheet.disabled = false;
    printKey.disabled = false;
  });
  printSheet.addEventListener('click', () => PrintPart('sheet'));
  printKey.addEventListener('click', () => PrintPart('key'));

  // The class table: one row per work file, in the order they came.
  const rows = [];
  const result = document.getElementById('class-result');
  const table = document.getElementById('class-table');
  const reports = document.getElementById('class-reports');

  function Mark(name, text) {
    const files = [{ name, text }];
    const json = engine.check(files, { separator: settings.separator, format: 'json' });
    const report = engine.check(files, { separator: settings.separator, format: 'text' });
    const read = ReadWork(text);
    const student = read.comment.find((line) => !/gauss4 generate|^semínko /.test(line)) || '';
    if (json.status === 2 || !json.output.trim()) {
      const message = (json.errors || '').trim();
      return { cells: [name, student, '', '', '', `nelze přečíst: ${message}`], report: message, ok: false };
    }
    const parsed = JSON.parse(json.output);
    const r = Array.isArray(parsed) ? parsed[0] : parsed.works ? parsed.works[0] : parsed;
    const stages = r.stages || [];
    const right = stages.filter((s) => s.correct).length;
    return {
      cells: [name, student, `${right} z ${stages.length}`, Verdict(r.solution), Verdict(r.determinant), r.correct ? 'vše správně' : 'v práci jsou chyby'],
      report: report.output,
      ok: !!r.correct,
    };
  }

  function RenderTable() {
    result.hidden = rows.length === 0;
    const head = document.createElement('tr');
    for (const h of kColumns) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = h;
      head.append(th);
    }
    table.tHead.replaceChildren(head);
    table.tBodies[0].replaceChildren(
      ...rows.map((row) => {
        const tr = document.createElement('tr');
        tr.className = row.ok ? 'right' : 'wrong';
        row.cells.forEach((text, i) => {
          const cell = document.createElement(i === 0 ? 'th' : 'td');
          if (i === 0) cell.scope = 'row';
          cell.textContent = text;
          tr.append(cell);
        });
        return tr;
      }),
    );
    reports.replaceChildren(
      ...rows.map((row) => {
        const pre = document.createElement('pre');
        pre.className = 'report';
        pre.textContent = row.report;
        return pre;
      }),
    );
  }

  // Files are marked one after another, in the order they came, also when
  // a drop comes while the files chosen before are still being read.
  let queue = Promise.resolve();
  function AddFiles(files) {
    queue = queue.then(async () => {
      for (const file of files) rows.push(Mark(file.name, await file.text()));
      RenderTable();
    });
    return queue;
  }

  const input = document.getElementById('class-files');
  input.addEventListener('change', async () => {
    await AddFiles([...input.files]);
    input.value = '';
  });
  const zone = document.getElementById('drop-zone');
  const panel = document.getElementById('ucitel');
  panel.addEventListener('dragover', (e) => {
    e.preventDefault();
    zone.classList.add('over');
  });
  panel.addEventListener('dragleave', (e) => {
    if (!panel.contains(e.relatedTarget)) zone.classList.remove('over');
  });
  panel.addEventListener('drop', async (e) => {
    e.preventDefault();
    zone.classList.remove('over');
    await AddFiles([...e.dataTransfer.files]);
  });
  document.getElementById('class-csv').addEventListener('click', () => {
    Download('trida.csv', Csv([kColumns, ...rows.map((r) => r.cells)]), 'text/csv;charset=utf-8');
  });
  document.getElementById('class-clear').addEventListener('click', () => {
    rows.length = 0;
    RenderTable();
  });
  return { AddFiles };
}
