'use strict';
// The program's own web view: the shipped host on the packed page
// (build/tests/host/host-page-engine, which answers one script per line), in
// a private X server where its windows are X windows. It runs the page as
// built, so it refuses to start on a build older than the page's files.
const path = require('node:path');
const { BUILD, checkBuilt } = require('../support/built');
const { launchLineEngine } = require('./line-engine');
const { bodySource } = require('./page-call');

const ENGINE = path.join(BUILD, 'tests', 'host', 'host-page-engine');
// GTK's windows live on an X server; a macOS engine shows its own on the desktop.
const ON_X_SERVER = process.platform === 'linux';

async function launch() {
  checkBuilt(ENGINE);
  return launchLineEngine({
    name: 'host-page-engine', engine: 'webkit', program: ENGINE, script: bodySource, inXServer: ON_X_SERVER,
  });
}

module.exports = { launch };
