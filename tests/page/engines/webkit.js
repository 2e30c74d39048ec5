'use strict';
// The program's own web view: the shipped host on the packed page
// (build/tests/host/host-page-engine, which answers one script per line), in
// a private X server where its windows are X windows. It runs the page as built, so it refuses to start on a
// build older than the page's files.
const { spawn } = require('node:child_process');
const path = require('node:path');
const readline = require('node:readline');
const { BUILD, ROOT, checkBuilt } = require('../support/built');
const { answerOf, callSource } = require('./page-call');

const ENGINE = path.join(BUILD, 'tests', 'host', 'host-page-engine');
const WITH_XVFB = path.join(ROOT, 'tests', 'support', 'with-xvfb');
// GTK's windows live on an X server; a macOS engine shows its own on the desktop.
const ON_X_SERVER = process.platform === 'linux';
const STDERR_KEPT = 4096;

async function launch() {
  checkBuilt(ENGINE);
  const [program, ...args] = ON_X_SERVER ? [WITH_XVFB, ENGINE] : [ENGINE];
  const child = spawn(program, args, { stdio: ['pipe', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => {
    stderr = (stderr + chunk).slice(-STDERR_KEPT);
  });
  const waiting = [];
  let ended = null;
  const fail = (why) => {
    ended = new Error(`host-page-engine ${why}; it printed:\n${stderr}`);
    for (const { reject } of waiting.splice(0)) reject(ended);
  };
  child.on('error', (error) => fail(`could not start: ${error.message}`));
  child.on('exit', (code, signal) => fail(`ended (${signal || code})`));
  readline.createInterface({ input: child.stdout }).on('line', (line) => {
    if (line === 'ready') waiting.shift()?.resolve();
    else if (line.startsWith('answer ')) waiting.shift()?.resolve(JSON.parse(line.slice('answer '.length)));
  });
  const next = () => new Promise((resolve, reject) => {
    if (ended) reject(ended);
    else waiting.push({ resolve, reject });
  });

  await next();
  return {
    async evaluate(fn, arg) {
      const answer = next();
      child.stdin.write(JSON.stringify(`return await ${callSource(fn, arg)};`) + '\n');
      const { ok, error } = await answer;
      if (error !== undefined) throw new Error(`in webkit: ${error}`);
      return answerOf(ok, 'webkit');
    },
    async close() {
      if (ended) return;
      const exited = new Promise((resolve) => child.once('exit', resolve));
      child.stdin.end();
      await exited;
    },
  };
}

module.exports = { launch };
