// The typings of gauss4.mjs, the browser engine of gauss4: the same texts as
// gauss4 on the desktop, byte for byte.

export type Variant = 'kivo-pro' | 'ternova';

export interface RunOptions {
  /** The program whose press of "Řešit" is run; 'kivo-pro' by default. */
  variant?: Variant;
  /** The decimal separator, one character; '.' by default. Refused as gauss4 refuses it. */
  separator?: string;
}

/** 4 rows of 5 texts as typed: the 4 coefficients of the equation, then its right side. */
export type Cells = string[][];

/**
 * Exactly the members of one `gauss4 --json` record (same names, same texts,
 * same absence rules), without "system". Options that gauss4 refuses give
 * outcome 'error', stage 'input' and gauss4's message (as "--separator: a
 * digit cannot be the decimal separator").
 */
export interface SolveResult {
  outcome: 'completed' | 'stopped' | 'error';
  stage?: 'input' | 'elimination' | 'back-substitution' | 'determinant';
  /** The error box's text, or "Neumim resit" (Ternova's stop). */
  message?: string;
  eliminated?: { matrix: string[][]; rightSide: string[] };
  solution?: string[];
  determinant?: string;
}

export interface ProtocolStep {
  column: number;
  pivotRow: number | null;
  exchangedWith: number | null;
  multipliers: string[];
  matrix: string[][];
  rightSide: string[];
}

export interface ExactPart {
  inputExact: boolean[][];
  rank: number;
  regular: boolean;
  determinant: string;
  solution: string[] | null;
  solutionDigits: number[] | null;
  determinantDigits: number | null;
  conditionNumber: string;
  diagnosis: string | null;
}

/** What gauss4 writes and ends with. */
export interface Output {
  /** Standard output. */
  output: string;
  /** Standard error. */
  errors: string;
  /** gauss4's exit status: 0, 1 (a system ended in an error, or the work has a mistake), 2 (bad usage or input), 4 (out of memory). */
  status: number;
}

export interface ReportOptions extends RunOptions {
  /** gauss4's report, --json, --html, or --csv (one row per system after a header row). */
  format?: 'text' | 'json' | 'html' | 'csv';
  steps?: boolean;
  exact?: boolean;
  input?: 'auto' | 'tsv' | 'csv';
  delimiter?: ';' | ',';
  /** The first line of the input is a header (`--header`). */
  header?: boolean;
  /** The input's name in the report's "(name:line)" and in messages; "-" (shown as "<stdin>") by default. */
  name?: string;
}

export interface Gauss4 {
  /** The project's version, as `gauss4 --version` prints it after the name. */
  version: string;
  /** One press of "Řešit": as `gauss4 --json` for this one system. */
  solve(cells: Cells, options?: RunOptions): SolveResult;
  /** As `gauss4 --steps --exact --json` for this one system. */
  protocol(
    cells: Cells,
    options?: RunOptions,
  ): SolveResult & { steps?: ProtocolStep[]; backSubstitution?: string[]; exact?: ExactPart };
  /** As `gauss4 --html` for this one system read from standard input: a whole page. The empty text for options gauss4 refuses. */
  protocolHtml(cells: Cells, options?: RunOptions): string;
  /** As gauss4 on a file holding text (a string, written as UTF-8, or the file's bytes). */
  report(text: string | Uint8Array, options?: ReportOptions): Output;
  /**
   * As `gauss4 generate` with these options, named as the command's long
   * options in camelCase: { seed: '42', count: 6, solution: 'fraction',
   * hand: true, exchange: 'once', sheet: false, key: false, output: 'tsv',
   * delimiter: ',' }; points is the text of a points file (--points).
   */
  generate(options: Record<string, string | number | boolean>): Output;
  /**
   * As `gauss4 check` on one work file (its text or bytes; read as standard
   * input, "<stdin>"), or on several ({ name, text } each, named as given:
   * the class); options as the command's: format 'text' | 'json' | 'html'
   * for --json and --html, separator, and points, the text of a points
   * file (--points).
   */
  check(
    work: string | Uint8Array | { name: string; text: string | Uint8Array }[],
    options?: { format?: 'text' | 'json' | 'html'; separator?: string; points?: string },
  ): Output;
}

/** Loads and compiles the engine; rejects only when the module cannot be loaded. */
export default function createGauss4(options?: { wasmUrl?: string | URL }): Promise<Gauss4>;
