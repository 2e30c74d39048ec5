'use strict';
// The Settings step: default marks, explicit choices and their order.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const { parseDocument } = require('./support/documents');
const w = require('./support/wizard');

const browser = useBrowser();

async function marks(page, label) {
  return page.locator(`.setting:has(.setting-label:text-is(${JSON.stringify(label)})) .opt`)
    .evaluateAll((buttons) => buttons.map((b) => `${b.textContent}:${b.className}`));
}

async function documentSettings(page, os) {
  const text = await w.reviewText(page);
  await w.goToStep(page, 'Settings');
  return parseDocument(text, os).settings;
}

test('a setting moves between unchosen and chosen by clicks', async (t) => {
  const page = await browser.open(t);
  await w.chooseOs(page, 'windows');
  await w.goToStep(page, 'Settings');
  // Each click, then what the box shows and what the document holds.
  const steps = [
    [null, ['Yes:opt', 'No:opt default'], undefined],
    ['No', ['Yes:opt', 'No:opt selected'], false],
    ['Yes', ['Yes:opt selected', 'No:opt'], true],
    ['Yes', ['Yes:opt', 'No:opt default'], undefined],
  ];
  for (const [click, shown, written] of steps) {
    if (click) await w.chooseSetting(page, 'seamless-tunnel', click);
    assert.deepEqual(await marks(page, 'seamless-tunnel'), shown, `after ${click}`);
    const settings = await documentSettings(page, 'windows');
    assert.deepEqual(settings && settings['seamless-tunnel'], written, `after ${click}`);
  }
  assert.equal(await page.locator('.opt.selected').count(), 0);
  assert.equal(await page.locator('.opt.default').count(), 18);
});

test('the settings keep the order of first choice until withdrawn', async (t) => {
  const page = await browser.open(t);
  await w.chooseOs(page, 'windows');
  await w.goToStep(page, 'Settings');
  const clicks = [
    [['VPN protocol', 'TCP'], ['VPN protocol', 'UDP'], ['theme', 'dark'], ['VPN protocol', 'TCP']],
    [['VPN protocol', 'TCP'], ['VPN protocol', 'UDP']],
  ];
  const expected = [
    [['vpn-protocol', 'tcp'], ['theme', 'dark']],
    [['theme', 'dark'], ['vpn-protocol', 'udp']],
  ];
  for (let i = 0; i < clicks.length; i += 1) {
    for (const [label, option] of clicks[i]) await w.chooseSetting(page, label, option);
    assert.deepEqual(Object.entries(await documentSettings(page, 'windows')), expected[i]);
  }
});

test('choices are kept per key across systems', async (t) => {
  const page = await browser.open(t);
  await w.chooseOs(page, 'windows');
  await w.goToStep(page, 'Settings');
  await w.chooseSetting(page, 'theme', 'dark');
  await w.chooseSetting(page, 'enable-dco (Windows only)', 'Yes');

  await w.chooseOs(page, 'ios');
  await w.goToStep(page, 'Settings');
  assert.deepEqual(await marks(page, 'theme'), ['system:opt', 'light:opt', 'dark:opt selected']);
  const labels = await page.locator('.setting-label').allTextContents();
  assert.equal(labels.includes('enable-dco (Windows only)'), false);
  assert.deepEqual(await documentSettings(page, 'ios'), { theme: 'dark', 'enable-dco': true });
});

test('user restrictions become their own section on iOS only', async (t) => {
  const page = await browser.open(t);
  const label = 'user-restrictions (lock managed settings)';
  const cases = [
    ['ios', 'Yes', { all: true }],
    ['macos', null, undefined],
    ['ios', null, { all: true }],
    ['ios', 'No', undefined],
  ];
  for (const [os, click, section] of cases) {
    await w.chooseOs(page, os);
    await w.goToStep(page, 'Settings');
    if (click) await w.chooseSetting(page, label, click);
    const doc = parseDocument(await w.reviewText(page), os);
    assert.deepEqual(doc.user_restrictions, section, `${os} ${click}`);
    assert.equal(doc.settings, undefined, `${os} ${click}: no other setting was chosen`);
  }
  await w.goToStep(page, 'Settings');
  assert.deepEqual(await marks(page, label), ['Yes:opt', 'No:opt selected']);
});
