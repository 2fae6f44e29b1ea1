// "Pro učitele": the exercise sheet and its exact key for printing, and the
// class table: work files dropped onto the page, each marked by the engine's
// check, in one table that can be saved as CSV.
import { GeneratorOptions } from './generator-options.js';
import { Embed, PrintPart, Download } from './embed.js';
import { Csv } from './workfile.js';

// The stages of the class table's last five columns.
const kStages = ['step1', 'step2', 'step3', 'solution', 'determinant'];

// The class table's column titles as the engine's check writes them: the
// head of the table its HTML report of a class has (two empty works suffice).
function ClassColumns(engine) {
  const html = engine.check(
    [
      { name: 'a.tsv', text: '' },
      { name: 'b.tsv', text: '' },
    ],
    { format: 'html' },
  ).output;
  const head = [...new DOMParser().parseFromString(html, 'text/html').querySelectorAll('table.class thead th')].map((th) => th.textContent);
  return head.length === 5 + kStages.length ? head : ['Student', 'Příklad', 'Soubor', 'Body', 'Max.', 'Krok 1', 'Krok 2', 'Krok 3', 'Řešení', 'Determinant'];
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
  const kColumns = ClassColumns(engine);
  const rows = [];
  const result = document.getElementById('class-result');
  const table = document.getElementById('class-table');
  const reports = document.getElementById('class-reports');

  // One row of the class table from the engine's check of one work: the
  // student and the exercise as the first comment names them, the points,
  // and the first slip of each stage ("správně" where there is none); a
  // work that cannot be read has the reader's message.
  // text: the file's bytes as they are, so that a file that is not UTF-8 is
  // named as gauss4 names it.
  function Mark(name, text) {
    const separator = settings.separator;
    const json = engine.check([{ name, text }], { separator, format: 'json' });
    if (json.status === 2 || !json.output.trim()) {
      const message = (json.errors || '').trim().split('\n')[0].replace(/^gauss4 check: /, '');
      return { name, text, ok: false, cells: ['', '', name, '', '', `nelze přečíst: ${message}`, '', '', '', ''] };
    }
    const r = JSON.parse(json.output.trim().split('\n')[0]);
    const number = (x) => String(x).replace('.', separator);
    const points = r.points || { total: '', max: '', stages: {} };
    const slips = kStages.map((k) => (points.stages[k] && points.stages[k].firstSlip) || 'správně');
    return {
      name,
      text,
      ok: !!r.correct,
      cells: [r.student || '', r.exercise || '', r.work || name, number(points.total), number(points.max), ...slips],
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
        // A work that cannot be read has its message across the stages, as
        // in the engine's class report.
        const unread = row.cells.slice(6).every((t) => t === '') && row.cells[5].startsWith('nelze');
        row.cells.forEach((text, i) => {
          if (unread && i > 5) return;
          const cell = document.createElement(i === 2 ? 'th' : 'td');
          if (i === 2) cell.scope = 'row';
          if (i >= 5) cell.className = text === 'správně' ? 'ok' : text ? 'bad' : '';
          if (unread && i === 5) cell.colSpan = kStages.length;
          cell.textContent = text;
          tr.append(cell);
        });
        return tr;
      }),
    );
    // Every student's report, as gauss4 check --html writes them for the
    // class, to read or print.
    const works = rows.map((r) => ({ name: r.name, text: r.text }));
    Embed(reports, rows.length ? engine.check(works, { separator: settings.separator, format: 'html' }).output : '');
  }

  // Files are marked one after another, in the order they came, also when
  // a drop comes while the files chosen before are still being read.
  let queue = Promise.resolve();
  function AddFiles(files) {
    queue = queue.then(async () => {
      for (const file of files) rows.push(Mark(file.name, new Uint8Array(await file.arrayBuffer())));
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
    Download('trida.csv', Csv([kColumns, ...rows.map((r) => r.cells)], settings.separator), 'text/csv;charset=utf-8');
  });
  document.getElementById('class-clear').addEventListener('click', () => {
    rows.length = 0;
    RenderTable();
  });
  return { AddFiles };
}
