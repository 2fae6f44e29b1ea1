// The engine's JavaScript API (gauss4.d.ts describes it). Appended to
// Emscripten's loader, whose factory createGauss4Engine it calls; together
// they are the ES module gauss4.mjs. Every call writes its request into the
// module's memory, runs one C function (web/engine/bindings.cpp) and reads
// the whole result back: nothing is kept between calls.

const kCommands = {
  version: 0,
  solve: 1,
  protocol: 2,
  protocolHtml: 3,
  report: 4,
  generate: 5,
  check: 6,
};

const kNoMemory = 'gauss4: out of memory\n';

function isNode() {
  return typeof process === 'object' && process.versions != null && process.versions.node != null;
}

// The bytes of the .wasm: read from the disk under Node (whose fetch cannot
// read a file), fetched elsewhere.
async function compileEngine(url) {
  if (isNode() && (!(url instanceof URL) || url.protocol === 'file:')) {
    const { readFile } = await import('node:fs/promises');
    const path = typeof url === 'string' && url.startsWith('file:') ? new URL(url) : url;
    return WebAssembly.compile(await readFile(path));
  }
  const response = await fetch(url);
  if (!response.ok) throw new Error(`gauss4: cannot load ${url}: ${response.status}`);
  return WebAssembly.compile(await response.arrayBuffer());
}

// An instance of the compiled engine, made at once: Emscripten's loader is
// handed the instance through instantiateWasm, so its exports are ready when
// the factory returns.
function instantiate(compiled) {
  const settings = {
    instantiateWasm(imports, receive) {
      const instance = new WebAssembly.Instance(compiled, imports);
      receive(instance, compiled);
      return instance.exports;
    },
    print() {},
    printErr() {},
  };
  createGauss4Engine(settings);
  return settings;
}

const encoder = new TextEncoder();
const decoder = new TextDecoder('utf-8');

function text(value) {
  return value === undefined || value === null ? '' : String(value);
}

// An input as it is given: a text (written as UTF-8), or the bytes of a file.
function input(value) {
  return value instanceof Uint8Array ? value : text(value);
}

export default async function createGauss4(options = {}) {
  const url = options.wasmUrl ?? new URL('gauss4.wasm', import.meta.url);
  const compiled = await compileEngine(url);
  let engine = instantiate(compiled);

  // Runs one call; fields are [name, value] pairs of texts. A trap (which
  // the engine never means to raise) leaves that instance unusable: the next
  // call gets a fresh one, and this call reports it as gauss4 would report
  // an end it did not plan for.
  function call(command, fields) {
    const texts = [];
    for (const [name, value] of fields)
      texts.push(encoder.encode(name), value instanceof Uint8Array ? value : encoder.encode(value));
    let size = 0;
    for (const t of texts) size += t.length;
    let bytes = 0;
    let lengths = 0;
    let result = 0;
    try {
      bytes = engine._malloc(Math.max(size, 1));
      lengths = engine._malloc(Math.max(texts.length, 1) * 4);
      if (bytes === 0 || lengths === 0) return { output: '', errors: kNoMemory, status: 4 };
      let at = bytes;
      texts.forEach((t, i) => {
        engine.HEAPU8.set(t, at);
        at += t.length;
        engine.HEAPU32[(lengths >>> 2) + i] = t.length;
      });
      result = engine._gauss4_call(command, bytes, lengths, texts.length);
      if (result === 0) return { output: '', errors: kNoMemory, status: 4 };
      const read = (pointer, length) =>
        decoder.decode(engine.HEAPU8.subarray(pointer, pointer + length));
      return {
        output: read(engine._gauss4_output(result), engine._gauss4_output_size(result)),
        errors: read(engine._gauss4_errors(result), engine._gauss4_errors_size(result)),
        status: engine._gauss4_status(result),
      };
    } catch (trap) {
      engine = instantiate(compiled);
      result = 0;
      bytes = 0;
      lengths = 0;
      const noMemory = trap instanceof RangeError || /memory/i.test(String(trap && trap.message));
      return {
        output: '',
        errors: noMemory ? kNoMemory : `gauss4: internal error: ${trap && trap.message}\n`,
        status: 4,
      };
    } finally {
      if (result !== 0) engine._gauss4_free(result);
      if (bytes !== 0) engine._free(bytes);
      if (lengths !== 0) engine._free(lengths);
    }
  }

  function runFields(run) {
    const fields = [];
    if (run && run.variant !== undefined) fields.push(['variant', text(run.variant)]);
    if (run && run.separator !== undefined) fields.push(['separator', text(run.separator)]);
    return fields;
  }

  function cellFields(cells) {
    const fields = [];
    for (let row = 0; row < 4; ++row)
      for (let column = 0; column < 5; ++column)
        fields.push(['cell', text(cells && cells[row] && cells[row][column])]);
    return fields;
  }

  // gauss4's usage message without its name and the hint after it.
  function usageMessage(errors) {
    return errors.replace(/^gauss4: /, '').replace(/\nRun 'gauss4 --help'[^\n]*\n$/, '');
  }

  function record(command, cells, run) {
    const result = call(command, [...runFields(run), ...cellFields(cells)]);
    if (result.output === '') {
      return {
        outcome: 'error',
        stage: 'input',
        message: result.status === 2 ? usageMessage(result.errors) : result.errors.trim(),
      };
    }
    const value = JSON.parse(result.output);
    // One system of the caller's: no number and no input line of a run.
    delete value.system;
    delete value.input;
    return value;
  }

  // Options named as the command's long options in camelCase, as fields
  // named as the options themselves ("exchange", "hand" ...).
  function optionFields(values, skip = []) {
    const fields = [];
    for (const [key, value] of Object.entries(values || {})) {
      if (value === undefined || skip.includes(key)) continue;
      fields.push([key.replace(/[A-Z]/g, (c) => '-' + c.toLowerCase()), text(value)]);
    }
    return fields;
  }

  const version = call(kCommands.version, []).output;

  return {
    version,
    solve(cells, run) {
      return record(kCommands.solve, cells, run);
    },
    protocol(cells, run) {
      return record(kCommands.protocol, cells, run);
    },
    protocolHtml(cells, run) {
      return call(kCommands.protocolHtml, [...runFields(run), ...cellFields(cells)]).output;
    },
    report(source, run) {
      return call(kCommands.report, [...optionFields(run), ['text', input(source)]]);
    },
    generate(values) {
      return call(kCommands.generate, optionFields(values));
    },
    check(work, run) {
      const works =
        typeof work === 'string' || work instanceof Uint8Array ? [{ name: '-', text: work }] : work || [];
      const fields = optionFields(run);
      for (const w of works) fields.push(['name', text(w.name)], ['text', input(w.text)]);
      return call(kCommands.check, fields);
    },
  };
}
