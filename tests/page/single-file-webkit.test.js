'use strict';
// The single page file opened from disk in WebKit as a browser (WebKitGTK
// with none of the program's host): the Windows worked example saved as a
// download, and a document opened through the file chooser with its notes.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test } = require('node:test');
const { singlePageUrl } = require('./support/built');
const e = require('./support/expected');
const o = require('./support/opening');
const { openWebKit } = require('./support/webkit-browser');
const w = require('./support/wizard');

// Runs in the page: goes back to Welcome and opens a document by its button.
function openFromWelcome() {
  while (document.querySelector('.dot.active').textContent !== 'Welcome') document.getElementById('prev').click();
  document.querySelector('.open-config').click();
}

// WebKitGTK and its Xvfb are Linux's.
const WEBKIT = { timeout: 60000, skip: process.platform !== 'linux' && 'WebKitGTK as a browser needs Linux' };

test('WebKit: the worked example is saved as a download and a document opens by the file chooser', WEBKIT, async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'webkit-file-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const choose = path.join(dir, 'corp.tlxc');
  fs.writeFileSync(choose, e.NOTED_DOCUMENT);
  const downloads = path.join(dir, 'downloads');
  fs.mkdirSync(downloads);
  const page = await openWebKit(singlePageUrl(), { downloads, choose });
  t.after(() => page.close());

  const [entered] = await w.enterEach(page, [e.GLOBAL_CONFIG_ANSWERS]);
  assert.equal(entered.text, e.GLOBAL_CONFIG_EXAMPLE);
  await page.evaluate(() => document.getElementById('next').click());
  assert.equal(await page.downloaded(), 'global-config.tlxc');
  assert.equal(fs.readFileSync(path.join(downloads, 'global-config.tlxc'), 'utf8'), e.GLOBAL_CONFIG_EXAMPLE);

  await page.evaluate(openFromWelcome);
  await page.chose();
  assert.deepEqual(await page.evaluate(o.reviewInPage, { status: 'Opened corp.tlxc.' }),
    { document: e.NOTED_DOCUMENT, notes: e.NOTED_DOCUMENT_NOTES });
});
