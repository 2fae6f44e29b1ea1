// gauss4 as a process (the native build, or the WebAssembly one for Node),
// with what it wrote and its exit status.
import { spawnSync } from 'node:child_process';

// Runs program with args and input on standard input, in cwd; the outputs
// as UTF-8 texts, as the API hands them over.
export function run(program, args, { input = '', cwd, env } = {}) {
  const result = spawnSync(program, args, {
    input,
    cwd,
    env: env ?? { PATH: process.env.PATH, LANG: 'C.UTF-8' },
    maxBuffer: 1 << 30,
  });
  // EPIPE: the program ended before it read all of its input (a refused
  // option ends it at once), which is no failure of the run; its outputs and
  // status are there.
  if (result.error && result.error.code !== 'EPIPE') throw result.error;
  return {
    output: result.stdout.toString('utf8'),
    errors: result.stderr.toString('utf8'),
    status: result.status,
  };
}

// The report() options for a command line of gauss4's main command.
export function reportOptions(args) {
  const options = {};
  for (let i = 0; i < args.length; ++i) {
    const name = args[i].slice(2);
    if (name === 'json' || name === 'html' || name === 'csv') options.format = name;
    else if (name === 'steps' || name === 'exact' || name === 'header') options[name] = true;
    else options[name] = args[++i];
  }
  return options;
}
