// A string grid as the desktop window has it: cells addressed by column and
// row from 0, a current cell and a marked block from an anchor to it.
//
// Browsing, the moving keys change the current cell (Shift stretches the
// marked block from its anchor). In an input grid Enter, F2, a printable
// character, Backspace or a click on the current cell open the cell editor;
// while it is open the caret keys belong to it and only the row keys (Up,
// Down and the page keys) move, ending the edit. Tab and Shift+Tab cycle
// through the cells of an input grid and never leave it; Ctrl+Enter and
// Ctrl+Shift+Enter leave any grid for the next or previous control. Nothing
// ever restores an old text: the editor writes every change into the cell as
// it happens.

const kTabbable =
  'a[href], button:not([disabled]), input:not([disabled]):not([type="hidden"]), select:not([disabled]), ' +
  'textarea:not([disabled]), [tabindex="0"], summary';

function Visible(element) {
  return element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
}

// The controls that Tab reaches, in document order.
export function TabbableControls(root = document) {
  return [...root.querySelectorAll(kTabbable)].filter(
    (e) => Visible(e) && !e.closest('[inert]') && !e.closest('[hidden]'),
  );
}

// A key that types a character: one character, and neither Control nor Alt
// alone held (both together are AltGr on some systems).
function TypesACharacter(event) {
  return [...event.key].length === 1 && event.ctrlKey === event.altKey && !event.metaKey;
}

function Plain(event) {
  return !event.ctrlKey && !event.altKey && !event.metaKey;
}

function ControlOnly(event) {
  return event.ctrlKey && !event.altKey && !event.metaKey;
}

function IsRowKey(key) {
  return key === 'ArrowUp' || key === 'ArrowDown' || key === 'PageUp' || key === 'PageDown';
}

// Cuts a block copied from a spreadsheet into rows of cells: TAB between
// cells, a line end (LF, CRLF or CR) between rows, the last line end ignored.
export function SplitBlock(text) {
  const lines = text.replace(/\r\n?/g, '\n').split('\n');
  if (lines.length > 1 && lines[lines.length - 1] === '') lines.pop();
  return lines.map((line) => line.split('\t'));
}

// Focuses a cell and scrolls it into view only where it is not wholly in
// view already (in its scrolling box and in the window): a plain focus()
// would lay out the page for scrolling on every key.
function FocusInView(td) {
  td.focus({ preventScroll: true });
  const r = td.getBoundingClientRect();
  const box = td.closest('.scroller');
  const b = box ? box.getBoundingClientRect() : { left: 0, right: innerWidth };
  if (r.top < 0 || r.bottom > innerHeight || r.left < Math.max(0, b.left) || r.right > Math.min(innerWidth, b.right))
    td.scrollIntoView({ block: 'nearest', inline: 'nearest' });
}

export class StringGrid {
  // name: the grid's accessible name ("matice soustavy"); input: the user
  // can type into it; onPaste(row, col, rows): a block pasted into it.
  constructor({ name, cols, rows, input, onPaste, onChange }) {
    this.name = name;
    this.cols = cols;
    this.rows = rows;
    this.input = input;
    this.onPaste = onPaste;
    this.onChange = onChange;
    this.cells = Array.from({ length: rows }, () => Array(cols).fill(''));
    this.current = { col: 0, row: 0 };
    this.anchor = { col: 0, row: 0 };
    this.editor = null;
    this.dragging = false;

    const table = document.createElement('table');
    table.className = 'grid';
    table.setAttribute('role', 'grid');
    table.setAttribute('aria-label', name);
    table.setAttribute('aria-rowcount', String(rows));
    table.setAttribute('aria-colcount', String(cols));
    if (!input) table.setAttribute('aria-readonly', 'true');
    table.classList.add(input ? 'input' : 'output');
    const body = document.createElement('tbody');
    this.tds = [];
    for (let r = 0; r < rows; ++r) {
      const tr = document.createElement('tr');
      tr.setAttribute('role', 'row');
      tr.setAttribute('aria-rowindex', String(r + 1));
      const line = [];
      for (let c = 0; c < cols; ++c) {
        const td = document.createElement('td');
        td.setAttribute('role', 'gridcell');
        td.setAttribute('aria-colindex', String(c + 1));
        td.setAttribute('aria-description', this.CellName(c, r));
        td.tabIndex = -1;
        td.dataset.col = String(c);
        td.dataset.row = String(r);
        const text = document.createElement('span');
        text.className = 'text';
        td.append(text);
        tr.append(td);
        line.push(td);
      }
      body.append(tr);
      this.tds.push(line);
    }
    table.append(body);
    this.element = table;

    table.addEventListener('keydown', (e) => this.KeyDown(e));
    table.addEventListener('mousedown', (e) => this.MouseDown(e));
    table.addEventListener('mousemove', (e) => this.MouseMove(e));
    document.addEventListener('mouseup', () => {
      this.dragging = false;
    });
    table.addEventListener('paste', (e) => this.Paste(e));
    table.addEventListener('focusin', () => this.Render());
    table.addEventListener('focusout', () => queueMicrotask(() => this.Render()));
    this.Render();
  }

  // "matice soustavy, řádek 2, sloupec 3", as the desktop names a cell.
  CellName(col, row) {
    return `${this.name}, řádek ${row + 1}, sloupec ${col + 1}`;
  }

  Cell(col, row) {
    return this.cells[row][col];
  }

  SetCell(col, row, text) {
    this.cells[row][col] = text;
    if (this.editor && this.editor.col === col && this.editor.row === row) {
      if (this.editor.input.value !== text) this.editor.input.value = text;
    } else {
      this.tds[row][col].firstChild.textContent = text;
    }
    if (this.onChange) this.onChange(col, row);
  }

  IsEditing() {
    return this.editor !== null;
  }

  HasFocus() {
    return this.element.contains(document.activeElement);
  }

  Focus() {
    if (this.editor) this.editor.input.focus();
    else this.tds[this.current.row][this.current.col].focus();
  }

  Render() {
    const focused = this.HasFocus();
    const c0 = Math.min(this.anchor.col, this.current.col);
    const c1 = Math.max(this.anchor.col, this.current.col);
    const r0 = Math.min(this.anchor.row, this.current.row);
    const r1 = Math.max(this.anchor.row, this.current.row);
    for (let r = 0; r < this.rows; ++r) {
      for (let c = 0; c < this.cols; ++c) {
        const td = this.tds[r][c];
        const isCurrent = r === this.current.row && c === this.current.col;
        const marked = c >= c0 && c <= c1 && r >= r0 && r <= r1;
        // The current cell of the grid that has the focus keeps the normal
        // colours inside the focus frame; elsewhere the marked block shows.
        const state = (isCurrent ? 1 : 0) | (marked ? 2 : 0) | (marked && !(isCurrent && focused) ? 4 : 0);
        if (td.gridState === state) continue; // only what changed is touched
        td.gridState = state;
        td.tabIndex = isCurrent ? 0 : -1;
        td.setAttribute('aria-selected', marked ? 'true' : 'false');
        td.classList.toggle('marked', (state & 4) !== 0);
        td.classList.toggle('current', isCurrent);
      }
    }
  }

  // The cell a key moves to, or null when the key does not move;
  // caretKeysMove: Left, Right, Home and End move (browsing) or belong to
  // the editor's caret (editing).
  MoveTarget(event, caretKeysMove) {
    if (event.altKey || event.metaKey) return null;
    const plain = !event.ctrlKey;
    const at = this.current;
    const lastCol = this.cols - 1;
    const lastRow = this.rows - 1;
    switch (event.key) {
      case 'ArrowUp':
        return plain ? { col: at.col, row: Math.max(at.row - 1, 0) } : null;
      case 'ArrowDown':
        return plain ? { col: at.col, row: Math.min(at.row + 1, lastRow) } : null;
      case 'PageUp':
        return { col: at.col, row: 0 };
      case 'PageDown':
        return { col: at.col, row: lastRow };
      case 'ArrowLeft':
        if (!caretKeysMove) return null;
        return plain ? { col: Math.max(at.col - 1, 0), row: at.row } : { col: 0, row: at.row };
      case 'ArrowRight':
        if (!caretKeysMove) return null;
        return plain ? { col: Math.min(at.col + 1, lastCol), row: at.row } : { col: lastCol, row: at.row };
      case 'Home':
        if (!caretKeysMove) return null;
        return plain ? { col: 0, row: at.row } : { col: 0, row: 0 };
      case 'End':
        if (!caretKeysMove) return null;
        return plain ? { col: lastCol, row: at.row } : { col: lastCol, row: lastRow };
      default:
        return null;
    }
  }

  // focus: the new current cell takes the focus (by default when the grid
  // has it).
  MoveTo(target, extend = false, focus = this.HasFocus()) {
    this.current = { ...target };
    if (!extend) this.anchor = { ...target };
    this.Render();
    if (focus && !this.editor) FocusInView(this.tds[target.row][target.col]);
  }

  // mode 'select': the whole text selected; 'end': the caret after the
  // last character.
  StartEditing(mode) {
    if (!this.input || this.editor) return;
    const { col, row } = this.current;
    const td = this.tds[row][col];
    const input = document.createElement('input');
    input.type = 'text';
    input.className = 'cell-editor';
    input.spellcheck = false;
    input.autocomplete = 'off';
    input.setAttribute('aria-label', this.CellName(col, row));
    input.value = this.cells[row][col];
    // The editor lies over the cell, which keeps its size while it is open.
    td.append(input);
    td.classList.add('editing-cell');
    this.editor = { input, col, row };
    td.tabIndex = -1;
    input.addEventListener('input', () => {
      this.cells[row][col] = input.value;
      if (this.onChange) this.onChange(col, row);
    });
    input.addEventListener('keydown', (e) => this.EditorKeyDown(e));
    input.addEventListener('blur', () => {
      // Switching to another window or tab keeps the edit; the focus moving
      // to another control of the page ends it.
      setTimeout(() => {
        if (this.editor && this.editor.input === input && document.activeElement !== input) this.EndEditing(false);
      });
    });
    input.focus({ preventScroll: true });
    if (mode === 'select') input.select();
    else input.setSelectionRange(input.value.length, input.value.length);
    this.element.classList.add('editing');
  }

  // refocus: the cell takes the focus back from its editor. Returns whether
  // the editor had the focus.
  EndEditing(refocus = true) {
    if (!this.editor) return false;
    const { input, col, row } = this.editor;
    const hadFocus = document.activeElement === input;
    this.editor = null;
    const td = this.tds[row][col];
    // The cell takes the focus before the editor goes, so that it is never
    // left on nothing.
    if (refocus && hadFocus) td.focus({ preventScroll: true });
    input.remove();
    td.classList.remove('editing-cell');
    td.gridState = undefined; // its tab stop is set again below
    td.firstChild.textContent = this.cells[row][col];
    this.element.classList.remove('editing');
    this.Render();
    return hadFocus;
  }

  // Reading order, wrapping from the last cell to the first and back.
  Cycle(next) {
    const focused = this.HasFocus();
    this.EndEditing(false);
    const count = this.cols * this.rows;
    const index = (this.current.row * this.cols + this.current.col + (next ? 1 : count - 1)) % count;
    this.MoveTo({ col: index % this.cols, row: Math.floor(index / this.cols) }, false, focused);
  }

  // The focus to the control after (or before) the grid in tab order.
  Leave(next) {
    this.EndEditing();
    const controls = TabbableControls();
    const own = controls.filter((e) => this.element.contains(e));
    const ownFirst = controls.indexOf(own[0]);
    const ownLast = controls.indexOf(own[own.length - 1]);
    const target = next ? controls[ownLast + 1] || controls[0] : controls[ownFirst - 1] || controls[controls.length - 1];
    if (target && !this.element.contains(target)) target.focus();
  }

  KeyDown(event) {
    if (event.target !== event.currentTarget && event.target.classList.contains('cell-editor')) return;
    if (event.key === 'Enter' && ControlOnly(event)) {
      event.preventDefault();
      this.Leave(!event.shiftKey);
      return;
    }
    if (event.key === 'Tab') {
      if (!this.input) return; // an output grid passes the focus on
      event.preventDefault();
      if (!event.ctrlKey && !event.altKey && !event.metaKey) this.Cycle(!event.shiftKey);
      return;
    }
    const target = this.MoveTarget(event, true);
    if (target) {
      event.preventDefault();
      if (target.col !== this.current.col || target.row !== this.current.row) this.MoveTo(target, event.shiftKey);
      return;
    }
    if (!this.input) {
      if (event.key === 'Enter' || event.key === ' ' || event.key === 'F2') event.preventDefault();
      return;
    }
    if (event.key === 'Enter' && Plain(event)) {
      event.preventDefault();
      this.StartEditing('select');
    } else if (event.key === 'F2' && Plain(event)) {
      event.preventDefault();
      this.StartEditing('end');
    } else if (event.key === 'Backspace' && Plain(event)) {
      event.preventDefault();
      this.StartEditing('select');
      this.editor.input.value = '';
      this.editor.input.dispatchEvent(new Event('input'));
    } else if (TypesACharacter(event)) {
      // The character replaces the whole text.
      event.preventDefault();
      this.StartEditing('select');
      const input = this.editor.input;
      input.value = event.key;
      // The caret after the character, also where the old text was the same.
      input.setSelectionRange(input.value.length, input.value.length);
      input.dispatchEvent(new Event('input'));
    } else if (event.key === ' ') {
      event.preventDefault();
    }
  }

  EditorKeyDown(event) {
    const input = event.currentTarget;
    const key = event.key;
    if (key === 'Enter' && ControlOnly(event)) {
      event.preventDefault();
      this.Leave(!event.shiftKey);
      return;
    }
    if (key === 'Enter' && Plain(event)) {
      event.preventDefault();
      this.EndEditing();
      return;
    }
    if (key === 'F2') {
      event.preventDefault();
      input.setSelectionRange(input.value.length, input.value.length);
      return;
    }
    // Escape keeps the text as typed and the editor open.
    if (key === 'Escape') {
      event.preventDefault();
      return;
    }
    if (key === 'Tab') {
      event.preventDefault();
      if (!event.ctrlKey && !event.altKey && !event.metaKey) this.Cycle(!event.shiftKey);
      return;
    }
    const target = this.MoveTarget(event, false);
    if (target) {
      event.preventDefault();
      if (target.col !== this.current.col || target.row !== this.current.row) {
        const focused = this.EndEditing(false);
        this.MoveTo(target, event.shiftKey, focused);
      }
      return;
    }
    // Row keys with other modifiers do nothing; the editor has no use for them.
    if (IsRowKey(key)) event.preventDefault();
  }

  CellOf(node) {
    const td = node instanceof Element ? node.closest('td[role="gridcell"]') : null;
    if (!td || !this.element.contains(td)) return null;
    return { col: Number(td.dataset.col), row: Number(td.dataset.row) };
  }

  MouseDown(event) {
    if (event.button !== 0) return;
    if (event.target.classList && event.target.classList.contains('cell-editor')) return;
    const cell = this.CellOf(event.target);
    if (!cell) return;
    event.preventDefault();
    this.EndEditing(false);
    const same = cell.col === this.current.col && cell.row === this.current.row;
    this.tds[cell.row][cell.col].focus({ preventScroll: true });
    if (this.input) {
      // The mouse never marks a block in an input grid.
      if (same) this.StartEditing('select');
      else this.MoveTo(cell);
      return;
    }
    this.MoveTo(cell, event.shiftKey);
    this.dragging = true;
  }

  MouseMove(event) {
    if (!this.dragging || !(event.buttons & 1)) return;
    const cell = this.CellOf(event.target);
    if (cell && (cell.col !== this.current.col || cell.row !== this.current.row)) this.MoveTo(cell, true);
  }

  // A block copied from a spreadsheet fills the cells from the current one;
  // a plain text pasted into the open editor is the editor's.
  Paste(event) {
    if (!this.input) return;
    const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    const editing = this.editor && event.target === this.editor.input;
    if (editing && !/[\t\r\n]/.test(text)) return;
    event.preventDefault();
    const rows = SplitBlock(text);
    const { col, row } = this.current;
    this.EndEditing();
    if (this.onPaste) this.onPaste(col, row, rows);
    else this.FillBlock(col, row, rows);
  }

  // Writes rows of texts from (col, row) on, cutting what lies beyond the grid.
  FillBlock(col, row, rows) {
    for (let r = 0; r < rows.length && row + r < this.rows; ++r)
      for (let c = 0; c < rows[r].length && col + c < this.cols; ++c) this.SetCell(col + c, row + r, rows[r][c]);
  }
}
