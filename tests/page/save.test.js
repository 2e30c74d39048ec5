'use strict';
// Saving from the Review step: through the host bridge, or as a download.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const { bridgeScript, saveCalls } = require('./support/bridge');
const w = require('./support/wizard');

const browser = useBrowser();

// A small Windows configuration, so the content sent is worth comparing.
async function reviewWindowsConfig(page) {
  await w.chooseOs(page, 'windows');
  await w.goToStep(page, 'URL / SiteTag Import');
  await w.typeInto(page, w.field(page, 'URL / SiteTag'), 'examplecorp');
  return w.reviewText(page);
}

async function pressCreate(page) {
  assert.equal(await page.textContent('#next'), 'Create Config!');
  await page.click('#next');
}

// [case, source of window.__HOST__, status shown]
const HOST_OUTCOMES = [
  ['a saved path', `{ core: { invoke: record(() => Promise.resolve('/home/admin/My Configs/global-config.tlxc')) } }`,
    'Saved to: /home/admin/My Configs/global-config.tlxc'],
  ['null (cancelled)', `{ core: { invoke: record(() => Promise.resolve(null)) } }`, 'Save cancelled.'],
  ['an empty text', `{ core: { invoke: record(() => Promise.resolve('')) } }`, 'Save cancelled.'],
  ['no value', `{ core: { invoke: record(async () => {}) } }`, 'Save cancelled.'],
  ['a rejection with a text', `{ core: { invoke: record(() => Promise.reject('Permission denied: /etc/x')) } }`,
    'Error saving: Permission denied: /etc/x'],
  ['a rejection with an Error', `{ core: { invoke: record(() => Promise.reject(new Error('bridge gone'))) } }`,
    'Error saving: Error: bridge gone'],
  ['an invoke that throws', `{ core: { invoke: record(() => { throw 'no such command'; }) } }`,
    'Error saving: no such command'],
  ['a rejection that cannot be concatenated', `{ core: { invoke: record(() => Promise.reject(Object.create(null))) } }`,
    'Error saving: [object Object]'],
];

for (const [name, host, status] of HOST_OUTCOMES) {
  test(`host answers ${name}`, async (t) => {
    const page = await browser.open(t, { initScripts: [bridgeScript(host)] });
    const content = await reviewWindowsConfig(page);
    const downloads = [];
    page.on('download', (download) => downloads.push(download));
    await pressCreate(page);
    await page.waitForFunction((text) => document.getElementById('status').textContent === text, status);
    assert.deepEqual(await saveCalls(page),
      [['save_config', { content, defaultName: 'global-config.tlxc', extension: 'tlxc' }]]);
    assert.equal(await w.currentStep(page), 5);
    assert.equal(downloads.length, 0);
  });
}

test('the host call is made on the bridge\'s core object', async (t) => {
  const host = `{ core: { name: 'core', invoke: record(function () { return Promise.resolve(this.name); }) } }`;
  const page = await browser.open(t, { initScripts: [bridgeScript(host)] });
  await reviewWindowsConfig(page);
  await pressCreate(page);
  await page.waitForFunction(() => document.getElementById('status').textContent === 'Saved to: core');
});

// Notes the media type of every blob the page turns into a link.
const BLOB_SPY = `(() => {
  const types = [];
  const make = URL.createObjectURL;
  URL.createObjectURL = (blob) => { types.push(blob.type); return make(blob); };
  Object.defineProperty(window, '__blobTypes', { value: types });
})();`;

// [case, source of window.__HOST__ or null for none, platform, file name]
const DOWNLOADS = [
  ['no bridge', null, 'windows', 'global-config.tlxc'],
  ['no bridge, iOS', null, 'ios', 'ios-app-config.plist'],
  ['a bridge of null', 'null', 'macos', 'global-config.tlxc'],
  ['a bridge without core', '{}', 'windows', 'global-config.tlxc'],
  ['a core without invoke', '{ core: {} }', 'windows', 'global-config.tlxc'],
  ['an empty invoke', "{ core: { invoke: '' } }", 'windows', 'global-config.tlxc'],
];

for (const [name, host, os, fileName] of DOWNLOADS) {
  test(`${name}: the document is offered as a download`, async (t) => {
    // A still clock makes the iOS stamp of the saved and the reviewed text agree.
    const page = await browser.open(t, {
      clock: new Date('2026-05-06T07:08:09.010Z'),
      initScripts: host === null ? [BLOB_SPY] : [BLOB_SPY, bridgeScript(host)],
    });
    await w.chooseOs(page, os);
    const reviewed = await w.reviewText(page);
    const [download] = await Promise.all([page.waitForEvent('download'), pressCreate(page)]);
    assert.equal(download.suggestedFilename(), fileName);
    assert.equal(fs.readFileSync(await download.path(), 'utf8'), reviewed);
    assert.equal(await w.statusText(page), `Downloaded ${fileName} (browser mode).`);
    assert.equal(await page.locator('a[download]').count(), 0, 'the link is gone again');
    assert.deepEqual(await page.evaluate(() => window.__blobTypes), ['application/octet-stream']);
  });
}

test('iOS: the saved document is stamped at saving, the rest as reviewed', async (t) => {
  const reviewedAt = new Date('2026-05-06T07:08:09.010Z');
  const savedAt = new Date('2026-05-06T07:10:00.500Z');
  const host = `{ core: { invoke: record(() => Promise.resolve('/tmp/ios-app-config.plist')) } }`;
  const page = await browser.open(t, { clock: reviewedAt, initScripts: [bridgeScript(host)] });
  await w.chooseOs(page, 'ios');
  await w.goToStep(page, 'Settings');
  await w.chooseSetting(page, 'theme', 'dark');
  const reviewed = await w.reviewText(page);
  await page.clock.setFixedTime(savedAt);
  await pressCreate(page);
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Saved to: '));
  const [[, args]] = await saveCalls(page);
  assert.equal(args.defaultName, 'ios-app-config.plist');
  assert.equal(args.content, reviewed.replace(reviewedAt.toISOString(), savedAt.toISOString()));
});

test('a pending save leaves navigation live and reports when it ends', async (t) => {
  const host = '{ core: { invoke: record(deferred) } }';
  const page = await browser.open(t, { initScripts: [bridgeScript(host)] });
  await reviewWindowsConfig(page);
  await pressCreate(page);
  await pressCreate(page);
  assert.equal((await saveCalls(page)).length, 2, 'each press starts a save');
  await page.click('#prev');
  assert.equal(await w.currentStep(page), 4);
  await page.evaluate(() => window.__settle('/srv/first.tlxc'));
  await page.waitForFunction(() => document.getElementById('status').textContent === 'Saved to: /srv/first.tlxc');
  await page.evaluate(() => window.__settle('disk full', true));
  await page.waitForFunction(() => document.getElementById('status').textContent === 'Error saving: disk full');
  assert.equal(await w.currentStep(page), 4);
});

test('the next render clears the status line', async (t) => {
  const page = await browser.open(t, { initScripts: [bridgeScript('{ core: { invoke: record(deferred) } }')] });
  await reviewWindowsConfig(page);
  const shows = (text) => page.waitForFunction(
    (expected) => document.getElementById('status').textContent === expected, text);

  await pressCreate(page);
  await page.evaluate(() => window.__settle('/srv/out.tlxc'));
  await shows('Saved to: /srv/out.tlxc');
  await page.click('#prev');
  assert.equal(await w.statusText(page), '', 'Previous clears it');

  await page.click('#next');
  await pressCreate(page);
  await page.click('#prev');
  await page.evaluate(() => window.__settle(null));
  await shows('Save cancelled.');
  await w.chooseSetting(page, 'theme', 'dark');
  assert.equal(await w.statusText(page), '', 'a click inside a step clears it');
});

// Proxy cards entered on each system, and whether the save then asks for a
// new file that its owner alone may read: only a password written counts.
const PASSWORD_CASES = [
  ['windows', [{ 'Proxy hostname or IP address': 'proxy.example.com', Password: 's3cret' }], true],
  ['ios', [{ 'Proxy hostname or IP address': 'proxy.example.com', Password: 's3cret' }], true],
  ['macos', [{ 'Proxy hostname or IP address': 'proxy.example.com', Username: 'ada' }], false],
  ['windows', [{ 'Proxy hostname or IP address': 'proxy.example.com', Password: '   ' }], false],
  // A card with neither name nor host is left out, its password with it.
  ['windows', [{ Password: 's3cret' }], false],
  ['macos', [{ 'Proxy name': 'none' }, { 'Proxy name': 'office', Password: 'x' }], true],
];

for (const [os, cards, ownerOnly] of PASSWORD_CASES) {
  test(`${os}, proxies ${JSON.stringify(cards)}: a new file ${ownerOnly ? 'for its owner alone' : 'as usual'}`, async (t) => {
    const page = await browser.open(t, { initScripts: [bridgeScript('{ core: { invoke: record(() => Promise.resolve(null)) } }')] });
    await w.chooseOs(page, os);
    await w.goToStep(page, 'Proxy');
    for (const [index, fields] of cards.entries()) {
      if (index > 0) await w.addCard(page);
      await w.fillCard(page, index, fields);
    }
    await w.goToStep(page, 'Review & Finish');
    await pressCreate(page);
    await w.waitForStatus(page, 'Save cancelled.');
    const [[, args]] = await saveCalls(page);
    assert.equal(args.ownerOnly, ownerOnly ? true : undefined);
    assert.equal(args.extension, os === 'ios' ? 'plist' : 'tlxc');
  });
}
