// The locale's decimal separator for core/decimal_separator.cpp, where the
// program runs in WebAssembly: gauss4 for Node asks the machine's C library
// through its `locale` program (so LOCPATH and the installed locales count
// as they do for gauss4 itself); a page has no locales.
mergeInto(LibraryManager.library, {
  gauss_host_decimal_separator: function (name, out, size) {
    if (!ENVIRONMENT_IS_NODE || typeof require !== 'function') return -1;
    const env = { LC_ALL: UTF8ToString(name) };
    for (const variable of ['PATH', 'LOCPATH', 'LOCALE_ARCHIVE'])
      if (process.env[variable] !== undefined) env[variable] = process.env[variable];
    const program = require('fs').existsSync('/usr/bin/locale') ? '/usr/bin/locale' : 'locale';
    const run = require('child_process').spawnSync(program, ['-k', 'decimal_point', 'charmap'],
                                                   { env, encoding: 'latin1' });
    if (run.error || run.status !== 0 || /Cannot set LC_ALL/.test(run.stderr)) return -1;
    const point = /^decimal_point="(.*)"$/m.exec(run.stdout);
    const charmap = /^charmap="(.*)"$/m.exec(run.stdout);
    if (!point) return -1;
    const bytes = Uint8Array.from(point[1], (c) => c.charCodeAt(0));
    let text;
    try {
      text = new TextDecoder(charmap ? charmap[1] : 'utf-8', { fatal: true }).decode(bytes);
    } catch (e) {
      text = bytes.every((b) => b < 0x80) ? point[1] : '';
    }
    const utf8 = new TextEncoder().encode(text);
    if (utf8.length > size) return 0;
    HEAPU8.set(utf8, out);
    return utf8.length;
  },
});
