// "Procvičování": an exercise from the generator, worked step by step. After
// each step the student writes the augmented matrix; the whole work so far
// goes to the engine's check, which judges the new step against the
// student's own previous matrix (follow-through) and names the slip. Then the
// solution and the determinant. The work is kept in this browser only and
// can be saved as a work file for the teacher and loaded again.
import { StringGrid, SplitBlock } from './grid.js';
import { GeneratorOptions, DescribeOptions, CommandLine, kSeedMax } from './generator-options.js';
import { WriteWork, ReadWork, ReportParts } from './workfile.js';
import { Download } from './embed.js';

const kStorageKey = 'gauss4.procvicovani';
const kWorkName = 'prace.tsv';

function Load() {
  try {
    const state = JSON.parse(localStorage.getItem(kStorageKey));
    return state && Array.isArray(state.system) ? state : null;
  } catch {
    return null;
  }
}

function Save(state) {
  try {
    if (state) localStorage.setItem(kStorageKey, JSON.stringify(state));
    else localStorage.removeItem(kStorageKey);
  } catch {
    // storage refused: the work lasts for this visit; saving a file keeps it
  }
}

// A heading line of the check report without its "(prace.tsv:12)".
function Plain(line) {
  return line.replace(/ \([^()]*:\d+\)/, '');
}

// A read-only matrix: 4 rows of 5 texts, the fifth after a bar; the cell at
// wrong (row, column from 1) marked.
function MatrixTable(rows, label, wrong) {
  const table = document.createElement('table');
  table.className = 'matrix';
  table.setAttribute('aria-label', label);
  const head = document.createElement('tr');
  for (const h of ['x1', 'x2', 'x3', 'x4', 'pravá strana']) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = h;
    if (h === 'pravá strana') th.className = 'rhs';
    head.append(th);
  }
  table.append(head);
  rows.forEach((row, r) => {
    const tr = document.createElement('tr');
    row.forEach((text, c) => {
      const td = document.createElement('td');
      td.textContent = text;
      if (c === 4) td.classList.add('rhs');
      if (wrong && wrong.row === r + 1 && wrong.column === c + 1) {
        td.classList.add('wrong');
        td.setAttribute('aria-description', 'chybná buňka');
      }
      tr.append(td);
    });
    table.append(tr);
  });
  return table;
}

function Lines(parent, lines, className) {
  const box = document.createElement('div');
  box.className = className;
  for (const line of lines) {
    const p = document.createElement('p');
    p.textContent = line.trim();
    if (/^\s/.test(line)) p.className = 'detail';
    box.append(p);
  }
  parent.append(box);
  return box;
}

export function InitProcvicovani(page) {
  const { engine, settings } = page;
  const form = document.getElementById('practice-options');
  const options = GeneratorOptions(form.querySelector('[data-generator-options]'));
  const work = document.getElementById('practice-work');
  const seedLine = document.getElementById('practice-seed');
  const nameInput = document.getElementById('practice-name');
  const systemBox = document.getElementById('practice-system');
  const stepsList = document.getElementById('practice-steps');
  const entry = document.getElementById('practice-entry');
  const entryTitle = document.getElementById('practice-entry-title');
  const finalBox = document.getElementById('practice-final');
  const verdict = document.getElementById('practice-verdict');
  const detInput = document.getElementById('practice-det');

  const grid = new StringGrid({ name: 'rozšířená matice', cols: 5, rows: 4, input: true, onChange: () => Persist() });
  document.getElementById('practice-grid').append(grid.element);
  grid.onPaste = (col, row, rows) => grid.FillBlock(col, row, rows);
  const solutionGrid = new StringGrid({ name: 'řešení', cols: 4, rows: 1, input: true, onChange: () => Persist() });
  document.getElementById('practice-solution').append(solutionGrid.element);
  solutionGrid.onPaste = (col, row, rows) => solutionGrid.FillBlock(col, row, rows);

  // state: { options, system, steps: [{ cells, correct, error, lines }],
  // phase: 'steps' | 'final', draft, solution, determinant, name, final }
  let state = null;
  let rendering = false;

  function Persist() {
    if (!state || rendering) return;
    state.name = nameInput.value;
    state.draft = grid.cells.map((r) => [...r]);
    state.solution = [...solutionGrid.cells[0]];
    state.determinant = detInput.value;
    Save(state);
  }
  nameInput.addEventListener('input', Persist);
  detInput.addEventListener('input', Persist);

  const Run = () => ({ separator: settings.separator });

  // The work file: the first comment names the student and the exercise
  // (its seed) as gauss4 check reads them ("Jana Nováková, příklad
  // 42"); the second the options and the command that makes the same system.
  function Work(steps, withFinal) {
    const comment = [];
    const name = nameInput.value.trim() || 'bez jména';
    comment.push(state.options ? `${name}, příklad ${state.options.seed}` : name);
    if (state.options) comment.push(`${DescribeOptions(state.options)}; ${CommandLine(state.options)}`);
    return WriteWork({
      comment,
      system: state.system,
      steps,
      solution: withFinal ? solutionGrid.cells[0] : null,
      determinant: withFinal ? detInput.value : null,
    });
  }

  // The engine's check of a work text: its JSON, and the parts of its
  // report by heading.
  function Check(text) {
    const files = [{ name: kWorkName, text }];
    const json = engine.check(files, { ...Run(), format: 'json' });
    const report = engine.check(files, { ...Run(), format: 'text' });
    if (json.status === 2 || !json.output.trim()) return { failure: (json.errors || report.errors || '').trim() };
    return { result: JSON.parse(json.output.trim().split('\n')[0]), parts: ReportParts(report.output) };
  }

  // The judgement of the step whose block begins at line: its stage and the
  // part of the report that names "(prace.tsv:line)".
  // Where the checker read the block together with the one before it (an
  // exchange written as a block of its own), the stage that begins nearest
  // before it.
  function StepAt(checked, line) {
    const written = checked.result.stages.filter((s) => typeof s.line === 'number' && s.line <= line);
    const stage = written.length ? written.reduce((a, b) => (b.line > a.line ? b : a)) : null;
    const at = stage ? stage.line : line;
    const part = checked.parts.find((p) => p[0].startsWith('Krok') && p[0].includes(`${kWorkName}:${at})`)) || null;
    return { stage, lines: part };
  }

  // The parts about the solution, the determinant and the whole.
  function FinalParts(checked) {
    return checked.parts.filter((p) => /^(Řešení|Determinant|Body|Výsledek)/.test(p[0]));
  }

  function ShowFailure(message) {
    verdict.replaceChildren();
    verdict.className = 'verdict wrong';
    Lines(verdict, ['Práci nelze přečíst:', '  ' + message], 'report');
  }

  function Render() {
    rendering = true;
    try {
      RenderState();
    } finally {
      rendering = false;
    }
  }

  function RenderState() {
    if (!state) {
      work.hidden = true;
      return;
    }
    work.hidden = false;
    seedLine.replaceChildren();
    if (state.options) {
      const b = document.createElement('strong');
      b.textContent = `Cvičení: ${DescribeOptions(state.options)}.`;
      const code = document.createElement('code');
      code.textContent = CommandLine(state.options);
      seedLine.append(b, ' Stejné zadání dá ', code, '.');
    } else {
      seedLine.textContent = 'Načtená práce.';
    }
    nameInput.value = state.name || '';
    systemBox.replaceChildren(MatrixTable(state.system, 'zadaná soustava'));
    stepsList.replaceChildren();
    state.steps.forEach((step, i) => {
      const li = document.createElement('li');
      li.className = step.correct ? 'right' : 'wrong';
      const h = document.createElement('h4');
      h.textContent = step.lines && step.lines.length ? Plain(step.lines[0]) : `Krok ${i + 1}`;
      li.append(h, MatrixTable(step.cells, `matice po kroku ${i + 1}`, step.error));
      if (step.lines) Lines(li, step.lines.slice(1), 'report');
      stepsList.append(li);
    });
    const final = state.phase === 'final';
    entry.hidden = final;
    finalBox.hidden = !final;
    const n = state.steps.length + 1;
    entryTitle.textContent = `Krok ${n}: rozšířená matice po ${n}. kroku`;
    const draft = state.draft || (state.steps.length ? state.steps[state.steps.length - 1].cells : state.system);
    for (let r = 0; r < 4; ++r) for (let c = 0; c < 5; ++c) grid.SetCell(c, r, draft[r][c]);
    const solution = state.solution || ['', '', '', ''];
    for (let c = 0; c < 4; ++c) solutionGrid.SetCell(c, 0, solution[c] || '');
    detInput.value = state.determinant || '';
    document.getElementById('practice-undo').disabled = state.steps.length === 0;
    verdict.replaceChildren();
    verdict.className = 'verdict';
    if (state.final) ShowFinal(state.final);
  }

  function ShowFinal(final) {
    verdict.replaceChildren();
    verdict.className = `verdict ${final.correct ? 'right' : 'wrong'}`;
    Lines(verdict, final.lines.map(Plain), 'report');
  }

  function NewExercise(o) {
    const out = engine.generate(o);
    if (out.status !== 0) {
      ShowFailureOptions(out.errors.trim() || 'Generátor nic nevrátil.');
      return;
    }
    const system = SplitBlock(out.output.trim());
    state = { options: o, system, steps: [], phase: 'steps', draft: null, solution: null, determinant: '', name: nameInput.value, final: null };
    Save(state);
    Render();
    grid.Focus();
  }

  function ShowFailureOptions(message) {
    work.hidden = false;
    verdict.replaceChildren();
    verdict.className = 'verdict wrong';
    Lines(verdict, ['Takové cvičení nelze vytvořit:', '  ' + message], 'report');
  }

  form.addEventListener('submit', (e) => {
    e.preventDefault();
    if (!form.reportValidity()) return;
    NewExercise(options.Options(settings));
  });
  document.getElementById('practice-random-seed').addEventListener('click', () => {
    const seed = crypto.getRandomValues(new Uint32Array(1))[0] % kSeedMax;
    options.Set({ ...options.Options(settings), seed });
    NewExercise(options.Options(settings));
  });

  // Judges the matrix in the entry grid as the next step.
  document.getElementById('practice-check').addEventListener('click', () => {
    grid.EndEditing(false);
    const cells = grid.cells.map((r) => r.map((t) => t.trim()));
    for (let r = 0; r < 4; ++r)
      for (let c = 0; c < 5; ++c)
        if (cells[r][c] === '') {
          verdict.replaceChildren();
          verdict.className = 'verdict wrong';
          Lines(verdict, [`Vyplňte všechny buňky: prázdná je řádek ${r + 1}, sloupec ${c + 1}.`], 'report');
          return;
        }
    const steps = [...state.steps.map((s) => s.cells), cells];
    const work = Work(steps, false);
    const checked = Check(work.text);
    if (checked.failure !== undefined) {
      ShowFailure(checked.failure);
      return;
    }
    const { stage, lines } = StepAt(checked, work.lines.steps[steps.length - 1]);
    const correct = !!(stage && stage.correct);
    state.steps.push({ cells, correct, error: stage && stage.error, lines: lines || [`Krok ${steps.length}`] });
    state.draft = null;
    // The elimination is done after the third column.
    if (correct && stage.column === 3) state.phase = 'final';
    Save(state);
    Render();
    verdict.className = `verdict ${correct ? 'right' : 'wrong'}`;
    Lines(verdict, (lines || []).map(Plain), 'report');
    if (state.phase === 'final') solutionGrid.Focus();
    else grid.Focus();
  });

  document.getElementById('practice-undo').addEventListener('click', () => {
    if (!state.steps.length) return;
    const last = state.steps.pop();
    state.draft = last.cells;
    state.phase = 'steps';
    state.final = null;
    Save(state);
    Render();
    grid.Focus();
  });
  document.getElementById('practice-to-solution').addEventListener('click', () => {
    Persist();
    state.phase = 'final';
    Save(state);
    Render();
    solutionGrid.Focus();
  });
  document.getElementById('practice-back-to-steps').addEventListener('click', () => {
    Persist();
    state.phase = 'steps';
    state.final = null;
    Save(state);
    Render();
    grid.Focus();
  });

  document.getElementById('practice-check-final').addEventListener('click', () => {
    solutionGrid.EndEditing(false);
    Persist();
    const checked = Check(Work(state.steps.map((s) => s.cells), true).text);
    if (checked.failure !== undefined) {
      ShowFailure(checked.failure);
      return;
    }
    state.final = { correct: !!checked.result.correct, lines: FinalParts(checked).flat() };
    Save(state);
    ShowFinal(state.final);
  });

  document.getElementById('practice-export').addEventListener('click', () => {
    Persist();
    const name = (nameInput.value.trim() || 'prace').replace(/[^\p{L}\p{N}_-]+/gu, '-');
    const seed = state.options ? `-seminko-${state.options.seed}` : '';
    Download(`${name}${seed}.tsv`, Work(state.steps.map((s) => s.cells), true).text, 'text/tab-separated-values;charset=utf-8');
  });

  document.getElementById('practice-import').addEventListener('change', async (e) => {
    const file = e.target.files[0];
    e.target.value = '';
    if (!file) return;
    Import(new Uint8Array(await file.arrayBuffer()));
  });

  // Loads a saved work file and judges it whole, as the teacher will: the
  // checker reads its bytes as they are, the page the text they decode to.
  function Import(bytes) {
    const text = typeof bytes === 'string' ? bytes : new TextDecoder().decode(bytes);
    const read = ReadWork(text);
    if (!read.system) {
      ShowFailure('soubor nemá zadanou soustavu (4 řádky po 5 buňkách)');
      return;
    }
    const seedMatch = read.comment.join(' ').match(/gauss4 generate (.*)$/);
    const o = seedMatch ? ParseCommand(seedMatch[1]) : null;
    state = { options: o, system: read.system, steps: [], phase: 'steps', draft: null, solution: read.solution, determinant: read.determinant || '', name: '', final: null };
    const checked = Check(bytes);
    if (checked.failure !== undefined) {
      state.steps = read.steps.map((cells) => ({ cells, correct: false, error: null, lines: null }));
      Render();
      ShowFailure(checked.failure);
      return;
    }
    // The student as the checker reads the first comment.
    state.name = checked.result.student && checked.result.student !== 'bez jména' ? checked.result.student : '';
    state.steps = read.steps.map((cells, i) => {
      const { stage, lines } = StepAt(checked, read.stepLines[i]);
      return { cells, correct: !!(stage && stage.correct), error: stage && stage.error, lines };
    });
    if (read.solution || read.determinant) {
      state.phase = 'final';
      state.final = { correct: !!checked.result.correct, lines: FinalParts(checked).flat() };
    }
    Save(state);
    Render();
  }

  // The options back from the command line a saved work names.
  function ParseCommand(text) {
    const o = {};
    const words = text.trim().split(/\s+/);
    for (let i = 0; i < words.length; ++i) {
      const m = words[i].match(/^--([a-z-]+)$/);
      if (!m) continue;
      const key = m[1].replace(/-([a-z])/g, (_, c) => c.toUpperCase());
      const value = words[i + 1] && !words[i + 1].startsWith('--') ? words[++i].replace(/^'(.*)'$/, '$1') : true;
      o[key] = ['count', 'range', 'coefficients'].includes(key) ? Number(value) : value;
    }
    return o.seed !== undefined ? o : null;
  }

  document.getElementById('practice-clear').addEventListener('click', () => {
    state = null;
    Save(null);
    Render();
    form.querySelector('button[type="submit"]').focus();
  });

  state = Load();
  if (state && state.options) options.Set(state.options);
  Render();
  return { Import };
}
