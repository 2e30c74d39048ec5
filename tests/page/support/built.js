'use strict';
// What the build makes of the page: the program's web view and the command
// line's engine run the packed page and the single page file holds the
// page's files, so none may be older than those files.
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

const ROOT = path.resolve(__dirname, '..', '..', '..');
const BUILD = process.env.GCW_BUILD_DIR || path.join(ROOT, 'build');
const SINGLE_PAGE = path.join(BUILD, 'global-config-wizard.html');

function newestFile(dir) {
  let newest = { file: null, time: 0 };
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const file = path.join(dir, entry.name);
    const found = entry.isDirectory() ? newestFile(file) : { file, time: fs.statSync(file).mtimeMs };
    if (found.time > newest.time) newest = found;
  }
  return newest;
}

// Throws unless `built` exists and is newer than every file in `sources`
// (folders of the tree that it is built from).
function checkBuilt(built, sources = ['ui']) {
  if (!fs.existsSync(built)) throw new Error(`${built} is missing: build first (scripts/build)`);
  for (const dir of sources) {
    const newest = newestFile(path.join(ROOT, dir));
    if (newest.time > fs.statSync(built).mtimeMs) {
      throw new Error(`${path.relative(ROOT, newest.file)} is newer than the build: build again (scripts/build)`);
    }
  }
}

// The file:// address of the single page file, once it is known to be current.
function singlePageUrl() {
  checkBuilt(SINGLE_PAGE);
  return pathToFileURL(SINGLE_PAGE).href;
}

module.exports = { BUILD, ROOT, checkBuilt, singlePageUrl };
