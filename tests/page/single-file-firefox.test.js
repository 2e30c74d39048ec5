'use strict';
// The single page file opened from disk in Firefox: the six steps give both
// worked examples byte for byte, each saved as a download, and documents
// open through the file chooser and by a drop, with their notes.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test } = require('node:test');
const { singlePageUrl } = require('./support/built');
const e = require('./support/expected');
const { statusIs, useFirefox } = require('./support/firefox');
const o = require('./support/opening');
const w = require('./support/wizard');

const firefox = useFirefox({ address: singlePageUrl });
// A download that never ends fails the test rather than holding up the suite.
const LIMIT = { timeout: 60000 };

const EXAMPLES = [
  ['Windows', e.GLOBAL_CONFIG_ANSWERS, e.GLOBAL_CONFIG_EXAMPLE, 'global-config.tlxc'],
  ['iOS', e.APP_CONFIG_ANSWERS, e.APP_CONFIG_EXAMPLE, 'ios-app-config.plist'],
];

for (const [name, answers, expected, fileName] of EXAMPLES) {
  const title = `${name}: the worked example, entered through the six steps, is reviewed and downloaded as written`;
  test(title, LIMIT, async (t) => {
    const page = await firefox.open(t, { clock: e.APP_CONFIG_MOMENT });
    const [entered] = await w.enterEach(page, [answers]);
    assert.equal(entered.text, expected);
    await page.click('#next');
    assert.equal(await firefox.downloaded(fileName), expected);
    await statusIs(page, `Downloaded ${fileName} (browser mode).`);
  });
}

test('a document opens through the file chooser and another by a drop, each with its notes', LIMIT, async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'firefox-open-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const file = path.join(dir, 'corp.tlxc');
  fs.writeFileSync(file, e.NOTED_DOCUMENT);
  const page = await firefox.open(t, { clock: e.APP_CONFIG_MOMENT });
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('.open-config')]);
  await chooser.accept([file]);
  assert.deepEqual(await page.evaluate(o.reviewInPage, { status: 'Opened corp.tlxc.' }),
    { document: e.NOTED_DOCUMENT, notes: e.NOTED_DOCUMENT_NOTES });

  page.on('dialog', (dialog) => dialog.accept());
  await page.click('#prev');
  assert.deepEqual(await o.dropFiles(page, [{ name: 'ios-app-config.plist', text: e.APP_CONFIG_EXAMPLE }]),
    { dragover: true, drop: true });
  assert.deepEqual(await page.evaluate(o.reviewInPage, { status: 'Opened ios-app-config.plist.' }),
    { document: e.APP_CONFIG_EXAMPLE, notes: [] });
});
