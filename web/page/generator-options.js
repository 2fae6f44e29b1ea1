// The options of gauss4 generate as a form: the same names and defaults as
// the command's long options, so that a seed given by the teacher makes the
// same systems here and in gauss4.
let formCount = 0;

function Field(id, label, control) {
  const wrap = document.createElement('div');
  wrap.className = 'field';
  const l = document.createElement('label');
  l.htmlFor = id;
  l.textContent = label;
  control.id = id;
  wrap.append(l, control);
  return wrap;
}

function NumberInput(value, min, max) {
  const input = document.createElement('input');
  input.type = 'number';
  input.inputMode = 'numeric';
  input.min = String(min);
  input.max = String(max);
  input.step = '1';
  input.value = String(value);
  input.required = true;
  return input;
}

function Select(choices, value) {
  const select = document.createElement('select');
  for (const [v, text] of choices) {
    const option = document.createElement('option');
    option.value = v;
    option.textContent = text;
    select.append(option);
  }
  select.value = value;
  return select;
}

function Check(label, id) {
  const wrap = document.createElement('div');
  wrap.className = 'field check';
  const input = document.createElement('input');
  input.type = 'checkbox';
  input.id = id;
  const l = document.createElement('label');
  l.htmlFor = id;
  l.textContent = label;
  wrap.append(input, l);
  return { wrap, input };
}

export const kSeedMax = 4294967295;

// Builds the fields into container; count: the number of systems to ask for
// (absent: one system, no field).
export function GeneratorOptions(container, { count } = {}) {
  const n = ++formCount;
  const id = (name) => `gen${n}-${name}`;
  const seed = NumberInput(1, 0, kSeedMax);
  const countInput = count ? NumberInput(count, 1, 100) : null;
  const solution = Select(
    [
      ['integer', 'celá čísla'],
      ['fraction', 'zlomky (jmenovatel do 12)'],
      ['decimal', 'desetinná čísla (nejvýše 2 místa)'],
    ],
    'integer',
  );
  const range = NumberInput(9, 1, 99);
  const coefficients = NumberInput(9, 1, 99);
  const exchange = Select(
    [
      ['', 'jak vyjde'],
      ['never', 'žádná'],
      ['once', 'jedna'],
      ['twice', 'dvě'],
    ],
    '',
  );
  const hand = Check('na ruku: násobitele a mezivýsledky celé nebo zlomky do 12', id('hand'));
  hand.input.checked = true;
  const singular = Check('singulární matice (výpočet se zastaví)', id('singular'));
  container.append(Field(id('seed'), 'Semínko', seed));
  if (countInput) container.append(Field(id('count'), 'Počet soustav', countInput));
  container.append(
    Field(id('solution'), 'Řešení', solution),
    Field(id('range'), 'Neznámé v rozsahu ±', range),
    Field(id('coefficients'), 'Koeficienty v rozsahu ±', coefficients),
    Field(id('exchange'), 'Výměny řádků', exchange),
    hand.wrap,
    singular.wrap,
  );
  // Singular systems have no promised exchanges.
  const Sync = () => {
    exchange.disabled = singular.input.checked;
  };
  singular.input.addEventListener('change', Sync);

  return {
    seedInput: seed,
    // The options of engine.generate, camelCase long options of the command.
    Options(settings) {
      const o = {
        seed: String(Math.trunc(Number(seed.value))),
        count: countInput ? Math.trunc(Number(countInput.value)) : 1,
        solution: solution.value,
        range: Math.trunc(Number(range.value)),
        coefficients: Math.trunc(Number(coefficients.value)),
        variant: settings.variant,
        separator: settings.separator,
      };
      if (exchange.value && !singular.input.checked) o.exchange = exchange.value;
      if (hand.input.checked) o.hand = true;
      if (singular.input.checked) o.singular = true;
      return o;
    },
    Set(o) {
      if (o.seed !== undefined) seed.value = String(o.seed);
      if (countInput && o.count !== undefined) countInput.value = String(o.count);
      if (o.solution) solution.value = o.solution;
      if (o.range) range.value = String(o.range);
      if (o.coefficients) coefficients.value = String(o.coefficients);
      exchange.value = o.exchange || '';
      hand.input.checked = !!o.hand;
      singular.input.checked = !!o.singular;
      Sync();
    },
  };
}

// The options in words, as the seed line shows them.
export function DescribeOptions(o) {
  const parts = [`semínko ${o.seed}`];
  parts.push({ integer: 'celočíselné řešení', fraction: 'řešení ve zlomcích', decimal: 'desetinné řešení' }[o.solution] || o.solution);
  parts.push(`neznámé ±${o.range}, koeficienty ±${o.coefficients}`);
  if (o.exchange) parts.push({ never: 'bez výměny řádků', once: 'jedna výměna řádků', twice: 'dvě výměny řádků' }[o.exchange]);
  if (o.hand) parts.push('na ruku');
  if (o.singular) parts.push('singulární');
  parts.push(o.variant === 'ternova' ? 'Ternova' : 'Kivo_Pro');
  return parts.join(', ');
}

// The same request as a gauss4 command line.
export function CommandLine(o, extra = []) {
  const kebab = (k) => k.replace(/[A-Z]/g, (c) => '-' + c.toLowerCase());
  const words = ['gauss4', 'generate'];
  for (const [k, v] of Object.entries(o)) {
    if (v === false || v === undefined) continue;
    words.push('--' + kebab(k));
    if (v !== true) words.push(/^[\w.+-]+$/.test(String(v)) ? String(v) : `'${String(v)}'`);
  }
  return [...words, ...extra].join(' ');
}
