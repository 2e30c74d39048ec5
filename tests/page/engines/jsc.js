'use strict';
// JavaScriptCore as the command line runs it: the packed page's core files
// in a bare context, without a page (build/tests/host/host-core-engine,
// which answers one script per line). It has no DOM, so a table that needs
// one is skipped here.
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const readline = require('node:readline');
const { ROOT } = require('../support/browser');
const { answerOf, callSource } = require('./page-call');

const BUILD = process.env.GCW_BUILD_DIR || path.join(ROOT, 'build');
const ENGINE = path.join(BUILD, 'tests', 'host', 'host-core-engine');
const STDERR_KEPT = 4096;

function newestFile(dir) {
  let newest = { file: null, time: 0 };
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const file = path.join(dir, entry.name);
    const found = entry.isDirectory() ? newestFile(file) : { file, time: fs.statSync(file).mtimeMs };
    if (found.time > newest.time) newest = found;
  }
  return newest;
}

// It runs the page's files as built, so it refuses a build older than them.
function checkBuilt() {
  if (!fs.existsSync(ENGINE)) throw new Error(`${ENGINE} is missing: build first (scripts/build)`);
  for (const dir of ['ui', path.join('host', 'scripts')]) {
    const newest = newestFile(path.join(ROOT, dir));
    if (newest.time > fs.statSync(ENGINE).mtimeMs) {
      throw new Error(`${path.relative(ROOT, newest.file)} is newer than the build: build again (scripts/build)`);
    }
  }
}

// The call's text lands where the engine reads it once promise reactions
// have run.
function settlingScript(fn, arg) {
  return `${callSource(fn, arg)}.then((text) => { globalThis.__tableAnswer = text; });`;
}

async function launch() {
  checkBuilt();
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
