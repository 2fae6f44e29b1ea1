// gauss4 for Node sees the environment Node was started with (LC_ALL,
// LC_NUMERIC and LANG name the locale) instead of Emscripten's defaults.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (const name of ['USER', 'LOGNAME', 'PATH', 'PWD', 'HOME', 'LANG', '_']) ENV[name] = undefined;
  Object.assign(ENV, process.env);
});
