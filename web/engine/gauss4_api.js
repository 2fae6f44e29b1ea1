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

  // Runs one call; fields are [name, value] pairs of texts (or bytes). The
  // request is written straight into the module's memory: the size of each
  // text as a 32-bit word, then the texts. A trap (which
  // the engine never means to raise) leaves that instance unusable: the next
  // call gets a fresh one, and this call reports it as gauss4 would report
  // an end it did not plan for.
  function call(command, fields) {
    // Room for every text: a UTF-16 unit takes at most 3 bytes of UTF-8.
    const count = fields.length * 2;
    let room = count * 4;
    for (const [name, value] of fields) room += 3 * name.length + (value instanceof Uint8Array ? value.length : 3 * value.length);
    let request = 0;
    let view = 0;
    try {
      request = engine._malloc(Math.max(room, 4));
      if (request === 0) return { output: '', errors: kNoMemory, status: 4 };
      const heap = engine.HEAPU8;
      const words = engine.HEAPU32;
      let at = request + count * 4;
      let slot = request >>> 2;
      const put = (value) => {
        let written = 0;
        if (value instanceof Uint8Array) {
          heap.set(value, at);
          written = value.length;
        } else {
          // ASCII byte by byte (the usual short cell), anything else by the encoder.
          const length = value.length;
          let i = 0;
          for (; i < length; ++i) {
            const unit = value.charCodeAt(i);
            if (unit >= 0x80) break;
            heap[at + i] = unit;
          }
          written = i === length ? length : encoder.encodeInto(value, heap.subarray(at, at + 3 * length)).written;
        }
        words[slot++] = written;
        at += written;
      };
      for (const [name, value] of fields) {
        put(name);
        put(value);
      }
      view = engine._gauss4_call(command, request, count, request + count * 4);
      if (view === 0) return { output: '', errors: kNoMemory, status: 4 };
      const result = engine.HEAPU32.subarray(view >>> 2, (view >>> 2) + 5);
      const bytes = engine.HEAPU8;
      return {
        output: decoder.decode(bytes.subarray(result[1], result[1] + result[2])),
        errors: result[4] === 0 ? '' : decoder.decode(bytes.subarray(result[3], result[3] + result[4])),
        status: result[0],
      };
    } catch (trap) {
      engine = instantiate(compiled);
      request = 0;
      view = 0;
      const noMemory = trap instanceof RangeError || /memory/i.test(String(trap && trap.message));
      return {
        output: '',
        errors: noMemory ? kNoMemory : `gauss4: internal error: ${trap && trap.message}\n`,
        status: 4,
      };
    } finally {
      if (view !== 0) engine._gauss4_free(view);
      if (request !== 0) engine._free(request);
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
    // The record without its first member, "system", and without "input":
    // one system of the caller's is no line of a run's input.
    const value = JSON.parse('{' + result.output.slice(result.output.indexOf(',') + 1));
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
