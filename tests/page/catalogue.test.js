'use strict';
// The platform catalogue as the Settings step shows it and as the documents
// carry its values.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const { PLATFORMS, settingsOf } = require('./support/catalogue');
const { parseDocument } = require('./support/documents');
const w = require('./support/wizard');

const browser = useBrowser();

test('the catalogue describes the three platforms', async (t) => {
  const page = await browser.open(t);
  const platforms = await page.evaluate(() => Object.entries(TLX_DATA.platforms).map(
    ([key, entry]) => [key, { label: entry.label, output: entry.output, ext: entry.ext,
      defaultName: entry.defaultName, killSwitch: entry.killSwitch }]));
  assert.deepEqual(platforms, Object.entries(PLATFORMS));
});

for (const os of Object.keys(PLATFORMS)) {
  const expected = settingsOf(os);

  test(`${os}: the Settings step shows ${expected.length} boxes in catalogue order`, async (t) => {
    const page = await browser.open(t);
    await w.chooseOs(page, os);
    await w.goToStep(page, 'Settings');
    assert.equal(await page.textContent('.lead'), `Showing settings available on ${
      PLATFORMS[os].label}. Default values (highlighted) apply for anything left unselected.`);
    assert.deepEqual(await w.settingsView(page), expected.map((setting) => ({
      label: setting.label,
      options: setting.options.map(([value, text]) => ({
        text,
        classes: value === setting.default ? 'opt default' : 'opt',
      })),
    })));
  });

  // Round n picks the n-th option of every setting that has one, so every
  // option value of the platform passes through the document once.
  test(`${os}: every option value reaches the document with its type`, async (t) => {
    const page = await browser.open(t);
    await w.chooseOs(page, os);
    const rounds = Math.max(...expected.map((setting) => setting.options.length));
    const chosen = new Map();
    for (let round = 0; round < rounds; round += 1) {
      await w.goToStep(page, 'Settings');
      for (const setting of expected) {
        const option = setting.options[round];
        if (!option) continue;
        await w.chooseSetting(page, setting.label, option[1]);
        chosen.set(setting.key, option[0]);
      }
      const doc = parseDocument(await w.reviewText(page), os);
      const restricted = chosen.get('user_restrictions');
      const settings = [...chosen].filter(([key]) => key !== 'user_restrictions');
      assert.deepEqual(Object.entries(doc.settings), settings, `round ${round}`);
      assert.deepEqual(doc.user_restrictions, restricted === true ? { all: true } : undefined);
    }
  });
}
