// gauss4 for Node sees the process as gauss4 would: the environment Node was
// started with (LC_ALL, LC_NUMERIC and LANG name the locale) instead of
// Emscripten's defaults, and its arguments' bytes as they were given. Node
// hands the arguments over as texts, in which bytes that are not UTF-8 have
// become U+FFFD; they are read again from /proc/self/cmdline where they
// differ, and main gets them as they are.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (const name of ['USER', 'LOGNAME', 'PATH', 'PWD', 'HOME', 'LANG', '_']) ENV[name] = undefined;
  Object.assign(ENV, process.env);

  let words;
  try {
    words = require('fs').readFileSync('/proc/self/cmdline');
  } catch (e) {
    return;
  }
  const all = [];
  for (let begin = 0; begin < words.length; ) {
    const end = words.indexOf(0, begin);
    all.push(words.subarray(begin, end < 0 ? words.length : end));
    begin = end < 0 ? words.length : end + 1;
  }
  const count = process.argv.length - 2;
  if (count <= 0 || all.length < count) return;
  const raw = all.slice(all.length - count);
  const same = raw.every((bytes, i) => Buffer.from(process.argv[i + 2], 'utf8').equals(bytes));
  if (same) return;
  // callMain writes the program's name, then each argument, through this.
  const original = allocateUTF8OnStack;
  let call = 0;
  allocateUTF8OnStack = function (text) {
    const index = call++ - 1;
    if (index < 0 || index >= raw.length) return original(text);
    if (call > raw.length) allocateUTF8OnStack = original;
    const bytes = raw[index];
    const at = stackAlloc(bytes.length + 1);
    HEAPU8.set(bytes, at);
    HEAPU8[at + bytes.length] = 0;
    return at;
  };
});
