'use strict';
// Runs every table of tests/page/tables in one engine, one test per case.
//
// A table module exports { name, page, cases, check? }: `page` is a function
// expression that runs in the page with a case's `arg` (plain JSON values) and
// answers plain JSON values; each case is { name, arg, expected?, check? }.
// The answer must equal `expected` when that is given, and `check(answer,
// case)` of the case or of the table runs in Node afterwards, for what is
// read with tools outside the page. The same case must answer the same in
// every engine, so nothing in a table names one. A table that needs a page's
// DOM says why in `needsDom`, and is skipped in an engine without one.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');

const TABLES = path.join(__dirname, '..', 'tables');

function loadTables() {
  return fs.readdirSync(TABLES).filter((name) => name.endsWith('.js')).sort()
    .map((name) => require(path.join(TABLES, name)));
}

// `address`, when given, answers the page's address for engines that take
// one (chromium, firefox), and `label` then names that page in the tests.
function runTables(engineName, { address, label } = {}) {
  const engine = require(`./${engineName}`);
  const named = label ? `${engineName}, ${label}` : engineName;
  let running;
  before(async () => {
    running = await (address ? engine.launch(address()) : engine.launch());
  });
  after(async () => {
    if (running) await running.close();
  });
  for (const table of loadTables()) {
    const skip = engine.hasDom === false && table.needsDom ? `no DOM: ${table.needsDom}` : false;
    for (const c of table.cases) {
      test(`${named}: ${table.name}: ${c.name}`, { skip }, async () => {
        const answer = await running.evaluate(table.page, c.arg);
        if ('expected' in c) assert.deepEqual(answer, c.expected);
        const check = c.check || table.check;
        if (check) check(answer, c);
      });
    }
  }
}

module.exports = { runTables };
