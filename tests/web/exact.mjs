// Exact fractions of BigInt, and Gaussian elimination by the solver's rule
// (the first usable pivot of the column, rows exchanged), worked in them:
// the tests' own reference for the steps a student writes.
function Gcd(a, b) {
  a = a < 0n ? -a : a;
  b = b < 0n ? -b : b;
  while (b) [a, b] = [b, a % b];
  return a;
}

export class Fraction {
  constructor(n, d = 1n) {
    if (d === 0n) throw new Error('zero denominator');
    if (d < 0n) [n, d] = [-n, -d];
    const g = Gcd(n, d) || 1n;
    this.n = n / g;
    this.d = d / g;
  }

  // "3", "-7/3", "0,5" (with the decimal separator given), "1e2".
  static Parse(text, separator = '.') {
    const t = text.trim().replace(separator, '.');
    const slash = t.match(/^([+-]?\d+)\/(\d+)$/);
    if (slash) return new Fraction(BigInt(slash[1]), BigInt(slash[2]));
    const m = t.match(/^([+-]?)(\d*)(?:\.(\d*))?(?:[eE]([+-]?\d+))?$/);
    if (!m) throw new Error(`not a number: ${text}`);
    const digits = BigInt((m[2] || '0') + (m[3] || ''));
    let exponent = BigInt(m[4] || 0) - BigInt((m[3] || '').length);
    let n = m[1] === '-' ? -digits : digits;
    let d = 1n;
    if (exponent >= 0n) n *= 10n ** exponent;
    else d = 10n ** -exponent;
    return new Fraction(n, d);
  }

  Add(o) {
    return new Fraction(this.n * o.d + o.n * this.d, this.d * o.d);
  }
  Sub(o) {
    return new Fraction(this.n * o.d - o.n * this.d, this.d * o.d);
  }
  Mul(o) {
    return new Fraction(this.n * o.n, this.d * o.d);
  }
  Div(o) {
    return new Fraction(this.n * o.d, this.d * o.n);
  }
  Neg() {
    return new Fraction(-this.n, this.d);
  }
  IsZero() {
    return this.n === 0n;
  }
  toString() {
    return this.d === 1n ? String(this.n) : `${this.n}/${this.d}`;
  }
}

// One step: column k (from 0) of the augmented matrix m (4 rows of 5
// Fractions) eliminated below the first usable pivot, its row exchanged up
// where it is below the diagonal. A new matrix, and whether rows moved.
export function Step(rows, k) {
  const m = rows.map((r) => [...r]);
  let p = k;
  while (p < 4 && m[p][k].IsZero()) ++p;
  if (p === 4) throw new Error(`no pivot in column ${k + 1}`);
  if (p !== k) [m[p], m[k]] = [m[k], m[p]];
  for (let i = k + 1; i < 4; ++i) {
    const f = m[i][k].Div(m[k][k]);
    for (let j = k; j < 5; ++j) m[i][j] = m[i][j].Sub(f.Mul(m[k][j]));
  }
  return { matrix: m, exchanged: p !== k };
}

// rows: 4 rows of 5 Fractions. The augmented matrix after each pivot column
// k = 1..3 (the rows exchanged where the first usable entry is below the
// diagonal), the solution and the determinant.
export function Eliminate(rows) {
  let m = rows.map((r) => [...r]);
  const steps = [];
  let sign = 1n;
  for (let k = 0; k < 3; ++k) {
    const step = Step(m, k);
    m = step.matrix;
    if (step.exchanged) sign = -sign;
    steps.push(m.map((r) => [...r]));
  }
  const x = Array(4);
  for (let i = 3; i >= 0; --i) {
    let s = m[i][4];
    for (let j = i + 1; j < 4; ++j) s = s.Sub(m[i][j].Mul(x[j]));
    x[i] = s.Div(m[i][i]);
  }
  let det = new Fraction(sign);
  for (let i = 0; i < 4; ++i) det = det.Mul(m[i][i]);
  return { steps, solution: x, determinant: det };
}
