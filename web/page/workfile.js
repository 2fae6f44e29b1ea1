// The student's work file, as gauss4 check reads it: blocks separated by
// empty lines (the system, the augmented matrix after each step, the
// solution, the determinant), cells separated by TAB, lines beginning with
// "#" are comments.

// A cell as it can stand between TABs: a TAB or a line end inside would cut
// it, so each becomes a space.
function CellText(text) {
  return String(text).replace(/[\t\r\n]/g, ' ');
}

export function Block(rows) {
  return rows.map((row) => row.map(CellText).join('\t')).join('\n');
}

// comment: lines without their "#"; system and steps: 4 rows of 5 texts;
// solution: 4 texts or null; determinant: a text or null. Returns the text
// and the line (from 1) where each block begins, as the check names them.
export function WriteWork({ comment = [], system, steps = [], solution = null, determinant = null }) {
  const lines = comment.map((line) => `# ${line.replace(/[\r\n]+/g, ' ')}`);
  const at = { steps: [], solution: null, determinant: null };
  const add = (rows) => {
    if (at.system !== undefined) lines.push('');
    const first = lines.length + 1;
    lines.push(...Block(rows).split('\n'));
    return first;
  };
  at.system = add(system);
  for (const step of steps) at.steps.push(add(step));
  if (solution && solution.some((s) => s.trim() !== '')) at.solution = add([solution]);
  if (determinant !== null && determinant.trim() !== '') at.determinant = add([[determinant]]);
  return { text: lines.join('\n') + '\n', lines: at };
}

// One line's cells: TAB-separated, or else ";" or "," with quoted cells as a
// spreadsheet saves them.
function SplitLine(line) {
  if (line.includes('\t')) return line.split('\t');
  const delimiter = line.includes(';') ? ';' : ',';
  const cells = [];
  let i = 0;
  for (;;) {
    let cell = '';
    if (line[i] === '"') {
      ++i;
      for (;;) {
        if (i >= line.length) break;
        if (line[i] === '"') {
          if (line[i + 1] === '"') {
            cell += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        cell += line[i++];
      }
      while (i < line.length && line[i] !== delimiter) cell += line[i++];
    } else {
      while (i < line.length && line[i] !== delimiter) cell += line[i++];
    }
    cells.push(cell);
    if (i >= line.length) break;
    ++i;
  }
  return cells;
}

// Reads a work file back into its parts; what does not fit is left to gauss4
// check to name (the page checks every file it loads).
export function ReadWork(text) {
  const lines = text.replace(/^\uFEFF/, '').replace(/\r\n?/g, '\n').split('\n');
  const comment = [];
  const blocks = [];
  let block = [];
  lines.forEach((line, i) => {
    if (line.startsWith('#')) {
      if (blocks.length === 0 && block.length === 0) comment.push(line.replace(/^#\s?/, ''));
      return;
    }
    const cells = SplitLine(line);
    if (line.trim() === '' || cells.every((c) => c.trim() === '')) {
      if (block.length) blocks.push(block);
      block = [];
      return;
    }
    if (!block.length) block.line = i + 1;
    block.push(cells);
  });
  if (block.length) blocks.push(block);
  const work = { comment, system: null, steps: [], stepLines: [], solution: null, determinant: null };
  for (const b of blocks) {
    if (b.length === 4 && b.every((r) => r.length === 5)) {
      if (!work.system) work.system = b;
      else {
        work.steps.push(b);
        work.stepLines.push(b.line);
      }
    } else if (b.length === 1 && b[0].length === 4) {
      work.solution = b[0];
    } else if (b.length === 1 && b[0].length === 1) {
      work.determinant = b[0][0];
    }
  }
  return work;
}

// A table as CSV, as gauss4 check --class writes it: ";" between cells when
// the decimal separator is the comma (a Czech spreadsheet), else ","; a cell
// quoted where it holds the delimiter, a quote or a line end; CRLF line
// ends; a byte-order mark so that the letters with diacritics are read as
// UTF-8.
export function Csv(rows, separator) {
  const delimiter = separator === ',' ? ';' : ',';
  const cell = (v) => {
    const s = String(v ?? '');
    return s.includes(delimiter) || /["\r\n]/.test(s) ? `"${s.replace(/"/g, '""')}"` : s;
  };
  return '\uFEFF' + rows.map((r) => r.map(cell).join(delimiter)).join('\r\n') + '\r\n';
}

// The check report's text cut into its parts: one part per heading line (a
// line that does not begin with a space) with the indented lines under it.
export function ReportParts(text) {
  const parts = [];
  for (const line of text.replace(/\r\n?/g, '\n').split('\n')) {
    if (line === '') continue;
    if (/^\s/.test(line) && parts.length) parts[parts.length - 1].push(line);
    else parts.push([line]);
  }
  return parts;
}
