'use strict';
// WebKitGTK as a plain browser on a page of the test's choosing
// (webkit-browser.py in a private X server): evaluate(fn, arg) as
// Playwright's page has it, and the downloads and file choosers it told of.
const { spawn } = require('node:child_process');
const path = require('node:path');
const readline = require('node:readline');
const { ROOT } = require('./built');
const { answerOf, callSource } = require('../engines/page-call');

const BROWSER = path.join(__dirname, 'webkit-browser.py');
const WITH_XVFB = path.join(ROOT, 'tests', 'support', 'with-xvfb');
const STDERR_KEPT = 4096;

// Opens `address`, saving downloads into `downloads` and answering every
// file chooser with the file `choose`.
async function openWebKit(address, { downloads, choose }) {
  const child = spawn(WITH_XVFB, ['/usr/bin/python3', BROWSER, address, downloads, choose],
    { stdio: ['pipe', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => {
    stderr = (stderr + chunk).slice(-STDERR_KEPT);
  });
  const answers = [];
  const told = [];
  const waiting = [];
  let ended = null;
  const settle = () => {
    for (const waiter of waiting.splice(0)) {
      const list = waiter.event === 'answer' ? answers : told;
      const at = list.findIndex((line) => line.startsWith(waiter.event));
      if (at >= 0) waiter.resolve(list.splice(at, 1)[0].slice(waiter.event.length + 1));
      else if (ended) waiter.reject(ended);
      else waiting.push(waiter);
    }
  };
  const fail = (why) => {
    ended = new Error(`webkit-browser ${why}; it printed:\n${stderr}`);
    settle();
  };
  child.on('error', (error) => fail(`could not start: ${error.message}`));
  child.on('exit', (code, signal) => fail(`ended (${signal || code})`));
  readline.createInterface({ input: child.stdout }).on('line', (line) => {
    (line.startsWith('answer ') ? answers : told).push(line);
    settle();
  });
  // The next line that begins with `event`, without it.
  const next = (event) => new Promise((resolve, reject) => {
    waiting.push({ event, resolve, reject });
    settle();
  });

  await next('ready');
  return {
    async evaluate(fn, arg) {
      child.stdin.write(JSON.stringify(`return await ${callSource(fn, arg)};`) + '\n');
      const { ok, error } = JSON.parse(await next('answer'));
      if (error !== undefined) throw new Error(`in webkit: ${error}`);
      return answerOf(ok, 'webkit');
    },
    // The name of the next download saved, or throws with why it failed.
    async downloaded() {
      const line = await Promise.race([next('downloaded'), next('download-failed').then((why) => {
        throw new Error(`the download failed: ${why}`);
      })]);
      return JSON.parse(line);
    },
    chose: () => next('chose'),
    async close() {
      if (ended) return;
      const exited = new Promise((resolve) => child.once('exit', resolve));
      child.stdin.end();
      await exited;
    },
  };
}

module.exports = { openWebKit };
