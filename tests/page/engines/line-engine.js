'use strict';
// A program that runs the scripts it is sent, one a line on standard input,
// and tells on standard output, a line each: "ready" first, "answer " and
// {"ok": ...} or {"error": why} for each script in turn, and whatever else
// it has to tell, each kind of line named by its first word.
const { spawn } = require('node:child_process');
const path = require('node:path');
const readline = require('node:readline');
const { ROOT } = require('../support/built');
const { answerOf } = require('./page-call');

const WITH_XVFB = path.join(ROOT, 'tests', 'support', 'with-xvfb');
const STDERR_KEPT = 4096;

const kindOf = (line) => line.split(' ', 1)[0];

// name: what its failures call the program; engine: what a script's errors
// call where they were thrown; script(fn, arg): the line that calls fn with
// arg; inXServer: run it in a private X server. Resolves once it is ready.
async function launchLineEngine({ name, engine, program, args = [], script, inXServer = false }) {
  const [command, ...rest] = inXServer ? [WITH_XVFB, program, ...args] : [program, ...args];
  const child = spawn(command, rest, { stdio: ['pipe', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => {
    stderr = (stderr + chunk).slice(-STDERR_KEPT);
  });
  const told = [];
  const waiting = [];
  let ended = null;
  // Each waiter takes the earliest line of its kind; none are left once it has ended.
  const settle = () => {
    for (const waiter of waiting.splice(0)) {
      const at = told.findIndex((line) => kindOf(line) === waiter.kind);
      if (at >= 0) waiter.resolve(told.splice(at, 1)[0].slice(waiter.kind.length + 1));
      else if (ended) waiter.reject(ended);
      else waiting.push(waiter);
    }
  };
  const fail = (why) => {
    ended = new Error(`${name} ${why}; it printed:\n${stderr}`);
    settle();
  };
  child.on('error', (error) => fail(`could not start: ${error.message}`));
  child.on('exit', (code, signal) => fail(`ended (${signal || code})`));
  readline.createInterface({ input: child.stdout }).on('line', (line) => {
    told.push(line);
    settle();
  });
  // The rest of the next line of this kind.
  const next = (kind) => new Promise((resolve, reject) => {
    waiting.push({ kind, resolve, reject });
    settle();
  });

  await next('ready');
  return {
    async evaluate(fn, arg) {
      const answer = next('answer');
      child.stdin.write(JSON.stringify(script(fn, arg)) + '\n');
      const { ok, error } = JSON.parse(await answer);
      if (error !== undefined) throw new Error(`in ${engine}: ${error}`);
      return answerOf(ok, engine);
    },
    next,
    async close() {
      if (ended) return;
      const exited = new Promise((resolve) => child.once('exit', resolve));
      child.stdin.end();
      await exited;
    },
  };
}

module.exports = { launchLineEngine };
