'use strict';
// JavaScriptCore as the command line runs it: the packed page's core files
// in a bare context, without a page (build/tests/host/host-core-engine,
// which answers one script per line). It has no DOM, so a table that needs
// one is skipped here.
const { spawn } = require('node:child_process');
const path = require('node:path');
const readline = require('node:readline');
const { BUILD, checkBuilt } = require('../support/built');
const { answerOf, callSource } = require('./page-call');

const ENGINE = path.join(BUILD, 'tests', 'host', 'host-core-engine');
const STDERR_KEPT = 4096;
// It runs the page's files and the host's scripts as built, so it refuses a
// build older than them.
const SOURCES = ['ui', path.join('host', 'scripts')];

// The call's text lands where the engine reads it once promise reactions
// have run.
function settlingScript(fn, arg) {
  return `${callSource(fn, arg)}.then((text) => { globalThis.__tableAnswer = text; });`;
}

async function launch() {
  checkBuilt(ENGINE, SOURCES);
  const child = spawn(ENGINE, [], { stdio: ['pipe', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => {
    stderr = (stderr + chunk).slice(-STDERR_KEPT);
  });
  const waiting = [];
  let ended = null;
  const fail = (why) => {
    ended = new Error(`host-core-engine ${why}; it printed:\n${stderr}`);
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
      child.stdin.write(JSON.stringify(settlingScript(fn, arg)) + '\n');
      const { ok, error } = await answer;
      if (error !== undefined) throw new Error(`in jsc: ${error}`);
      return answerOf(ok, 'jsc');
    },
    async close() {
      if (ended) return;
      const exited = new Promise((resolve) => child.once('exit', resolve));
      child.stdin.end();
      await exited;
    },
  };
}

module.exports = { launch, hasDom: false };
