// "Okno": the desktop window in the page. The two input grids, "Řešit", the
// eliminated system, the solution and the determinant box; one press of
// "Řešit" is one call of the engine's solve, whose texts are the window's.
import { StringGrid, TabbableControls } from './grid.js';

// The built-in example as the window writes it at start.
const kExample = [
  ['-1', '1', '3', '2', '10'],
  ['3', '2', '1', '-1', '0'],
  ['2', '3', '-1', '1', '0'],
  ['1', '-1', '2', '3', '15'],
];

// Calls done(frameStart) once the browser has painted what was just
// written; frameStart is when the rendering of that frame began.
function AfterPaint(done) {
  requestAnimationFrame(() => {
    const frameStart = performance.now();
    const channel = new MessageChannel();
    channel.port1.onmessage = () => done(frameStart);
    channel.port2.postMessage(null);
  });
}

export function InitOkno(page) {
  const { engine, settings, messages } = page;
  const windowBox = document.getElementById('window');

  const mat = new StringGrid({ name: 'matice soustavy', cols: 4, rows: 4, input: true });
  const rhs = new StringGrid({ name: 'pravé strany', cols: 1, rows: 4, input: true });
  // A block pasted into either input grid fills both as one augmented
  // matrix: four columns of coefficients, the fifth into the right sides.
  const PasteAugmented = (firstCol) => (col, row, rows) => {
    for (let r = 0; r < rows.length && row + r < 4; ++r) {
      for (let c = 0; c < rows[r].length; ++c) {
        const at = firstCol + col + c;
        if (at < 4) mat.SetCell(at, row + r, rows[r][c]);
        else if (at === 4) rhs.SetCell(0, row + r, rows[r][c]);
      }
    }
  };
  mat.onPaste = PasteAugmented(0);
  rhs.onPaste = PasteAugmented(4);
  const elim = new StringGrid({ name: 'soustava po eliminaci, matice soustavy', cols: 4, rows: 4, input: false });
  const slElim = new StringGrid({ name: 'soustava po eliminaci, pravé strany', cols: 1, rows: 4, input: false });
  const reseni = new StringGrid({ name: 'řešení', cols: 1, rows: 4, input: false });
  document.getElementById('GridMatSoust').append(mat.element);
  document.getElementById('GridSlPrStran').append(rhs.element);
  document.getElementById('GridElim').append(elim.element);
  document.getElementById('GridSlElim').append(slElim.element);
  document.getElementById('GridReseni').append(reseni.element);
  mat.element.setAttribute('aria-labelledby', 'cap-matsoust');
  rhs.element.setAttribute('aria-labelledby', 'cap-slprstran');
  const button = document.getElementById('Button1');
  const determinant = document.getElementById('EditDeterm');
  // As on the desktop, the box's whole text is selected when the keyboard
  // brings the focus to it, not when a click does.
  let clicked = false;
  determinant.addEventListener('mousedown', () => {
    clicked = true;
  });
  determinant.addEventListener('focus', () => {
    if (!clicked) determinant.select();
    clicked = false;
  });

  // Zadani: the example into the input grids.
  for (let i = 0; i < 4; ++i) {
    for (let j = 0; j < 4; ++j) mat.SetCell(j, i, kExample[i][j]);
    rhs.SetCell(0, i, kExample[i][4]);
  }

  const ApplyVariant = () => {
    windowBox.classList.toggle('ternova', settings.variant === 'ternova');
    windowBox.classList.toggle('kivo-pro', settings.variant !== 'ternova');
  };
  ApplyVariant();
  settings.addEventListener('change', ApplyVariant);

  // The twenty input texts, equation by equation: four coefficients, then
  // the right side.
  const Cells = () => [0, 1, 2, 3].map((i) => [...mat.cells[i], rhs.cells[i][0]]);

  // Reseni: one press of "Řešit". What the run did not reach keeps its text.
  async function Reseni() {
    const start = performance.now();
    mat.EndEditing(false);
    rhs.EndEditing(false);
    let result;
    try {
      result = engine.solve(Cells(), settings.Run());
    } catch (error) {
      result = { outcome: 'error', message: String(error && error.message ? error.message : error) };
    }
    if (result.eliminated) {
      for (let i = 0; i < 4; ++i) {
        for (let j = 0; j < 4; ++j) elim.SetCell(j, i, result.eliminated.matrix[i][j]);
        slElim.SetCell(0, i, result.eliminated.rightSide[i]);
      }
    }
    if (result.solution) for (let i = 0; i < 4; ++i) reseni.SetCell(0, i, result.solution[i]);
    if (typeof result.determinant === 'string') determinant.value = result.determinant;
    // For the benchmark: the press to the texts written, and to the frame
    // painted after them; the press's own time in it is the writing and the
    // rendering of that frame, without the wait for the frame to begin.
    const written = performance.now() - start;
    AfterPaint((frameStart) => {
      const now = performance.now();
      document.dispatchEvent(new CustomEvent('gauss-painted', { detail: { milliseconds: now - start, written, own: written + (now - frameStart) } }));
    });
    if (typeof result.message === 'string')
      await messages.Show(settings.ApplicationTitle(), result.message, result.outcome === 'error' ? 'error' : 'information');
  }
  button.addEventListener('click', Reseni);

  // A push button: Left and Up to the previous control, Right and Down to
  // the next, as on the desktop.
  button.addEventListener('keydown', (event) => {
    const back = event.key === 'ArrowLeft' || event.key === 'ArrowUp';
    const forth = event.key === 'ArrowRight' || event.key === 'ArrowDown';
    if (!(back || forth) || event.ctrlKey || event.altKey || event.metaKey) return;
    event.preventDefault();
    const controls = TabbableControls(document.getElementById('okno'));
    const i = controls.indexOf(button);
    const next = controls[(i + (forth ? 1 : controls.length - 1)) % controls.length];
    if (next) next.focus();
  });

  return {
    grids: { mat, rhs, elim, slElim, reseni },
    Cells,
    Reseni,
    FocusFirst() {
      mat.Focus();
    },
  };
}
