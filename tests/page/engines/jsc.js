'use strict';
// JavaScriptCore as the command line runs it: the packed page's core files
// in a bare context, without a page (build/tests/host/host-core-engine,
// which answers one script per line). It has no DOM, so a table that needs
// one is skipped here.
const path = require('node:path');
const { BUILD, checkBuilt } = require('../support/built');
const { launchLineEngine } = require('./line-engine');
const { callSource } = require('./page-call');

const ENGINE = path.join(BUILD, 'tests', 'host', 'host-core-engine');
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
  return launchLineEngine({ name: 'host-core-engine', engine: 'jsc', program: ENGINE, script: settlingScript });
}

module.exports = { launch, hasDom: false };
