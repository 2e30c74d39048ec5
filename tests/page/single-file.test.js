'use strict';
// The single page file opened from disk in Chromium: the six steps give both
// worked examples byte for byte, each saved as a download, and documents
// open through the file chooser and by a drop, with their notes.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const { singlePageUrl } = require('./support/built');
const e = require('./support/expected');
const o = require('./support/opening');
const w = require('./support/wizard');

const browser = useBrowser({ address: singlePageUrl });

const EXAMPLES = [
  ['Windows', e.GLOBAL_CONFIG_ANSWERS, e.GLOBAL_CONFIG_EXAMPLE, 'global-config.tlxc'],
  ['iOS', e.APP_CONFIG_ANSWERS, e.APP_CONFIG_EXAMPLE, 'ios-app-config.plist'],
];

for (const [name, answers, expected, fileName] of EXAMPLES) {
  test(`${name}: the worked example, typed through the six steps, is reviewed and downloaded as written`, async (t) => {
    const page = await browser.open(t, { clock: e.APP_CONFIG_MOMENT });
    await w.enterAnswers(page, answers);
    assert.equal(await w.reviewText(page), expected);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#next')]);
    assert.equal(download.suggestedFilename(), fileName);
    assert.equal(fs.readFileSync(await download.path(), 'utf8'), expected);
    assert.equal(await w.statusText(page), `Downloaded ${fileName} (browser mode).`);
  });
}

test('a document opens through the file chooser and another by a drop, each with its notes', async (t) => {
  const page = await browser.open(t, { clock: e.APP_CONFIG_MOMENT });
  await o.chooseInBrowser(page, () => page.click('.open-config'),
    { name: 'corp.tlxc', text: e.NOTED_DOCUMENT });
  assert.deepEqual(await page.evaluate(o.reviewInPage, { status: 'Opened corp.tlxc.' }),
    { document: e.NOTED_DOCUMENT, notes: e.NOTED_DOCUMENT_NOTES });

  const questions = o.answerDialogs(page, true);
  await w.goToStep(page, 'Welcome');
  assert.deepEqual(await o.dropFiles(page, [{ name: 'ios-app-config.plist', text: e.APP_CONFIG_EXAMPLE }]),
    { dragover: true, drop: true });
  assert.deepEqual(await page.evaluate(o.reviewInPage, { status: 'Opened ios-app-config.plist.' }),
    { document: e.APP_CONFIG_EXAMPLE, notes: [] });
  assert.equal(questions.length, 1, 'the answers of the first document were to be replaced');
});
