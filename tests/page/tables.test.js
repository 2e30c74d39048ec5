'use strict';
// The reading tables (tables/), each case run in Chromium on a fresh page
// through the page's own code; the time each took in the page is reported.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const tables = require('./tables');

const browser = useBrowser();

for (const table of tables) {
  test(table.title, async (t) => {
    const page = await browser.open(t);
    for (const c of table.cases) {
      await t.test(c.name, async (inner) => {
        await page.reload();
        const { answer, ms } = await page.evaluate(table.run, c.input);
        inner.diagnostic(`${ms.toFixed(1)} ms in the page`);
        assert.deepEqual(answer, c.expected);
      });
    }
  });
}
