'use strict';
// What the build makes of the page: the program's web view runs the packed
// page and the single page file holds the page's files, so neither may be
// older than those files.
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

const ROOT = path.resolve(__dirname, '..', '..', '..');
const BUILD = process.env.GCW_BUILD_DIR || path.join(ROOT, 'build');
const SINGLE_PAGE = path.join(BUILD, 'global-config-wizard.html');

function newestPageFile(dir) {
  let newest = { file: null, time: 0 };
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const file = path.join(dir, entry.name);
    const found = entry.isDirectory() ? newestPageFile(file) : { file, time: fs.statSync(file).mtimeMs };
    if (found.time > newest.time) newest = found;
  }
  return newest;
}

// Throws unless `built` exists and is newer than every file of ui/.
function checkBuilt(built) {
  if (!fs.existsSync(built)) throw new Error(`${built} is missing: build first (scripts/build)`);
  const page = newestPageFile(path.join(ROOT, 'ui'));
  if (page.time > fs.statSync(built).mtimeMs) {
    throw new Error(`${path.relative(ROOT, page.file)} is newer than the build: build again (scripts/build)`);
  }
}

// The file:// address of the single page file, once it is known to be current.
function singlePageUrl() {
  checkBuilt(SINGLE_PAGE);
  return pathToFileURL(SINGLE_PAGE).href;
}

module.exports = { BUILD, ROOT, checkBuilt, singlePageUrl };
