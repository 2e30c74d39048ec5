'use strict';
// After an open, Review names what the answers now change in that file.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const o = require('./support/opening');
const w = require('./support/wizard');

const browser = useBrowser();

const OPENED = JSON.stringify({
  settings: { 'security-level': 'legacy', 'hide-dock-icon': true, comment: 'kept' },
  proxies: [{ proxy_name: 'Office', proxy_host: '10.1.2.3', proxy_port: 8080, basic_auth: false }],
  profiles: [{ profile_name: 'Corp', profile_path: '/old.tlx' }],
  'import-url': 'vpn.example.com',
  note: 'not kept',
}, null, 2);

async function changesShown(page) {
  return page.evaluate(() => {
    const block = document.querySelector('#step-body .changes');
    if (!block) return null;
    const list = block.querySelector('ul');
    return list ? [block.querySelector('p').textContent, ...Array.from(list.children, (li) => li.textContent)]
      : [block.textContent];
  });
}

test('after an open: no changes, then each change in words, after the notes', async (t) => {
  const page = await browser.open(t);
  await o.dropFiles(page, [{ name: 'corp.tlxc', text: OPENED }]);
  await page.locator('#step-body h1', { hasText: 'Review & Finish' }).waitFor();
  assert.deepEqual(await changesShown(page), ['No changes since corp.tlxc was opened.']);
  await page.locator('.review-notes li').first().waitFor();
  const order = await page.evaluate(() => Array.from(document.getElementById('step-body').children,
    (child) => child.className || child.tagName));
  assert.deepEqual(order, ['H1', 'lead', 'output', 'copy-row', 'review-notes', 'changes', 'not-kept']);

  await w.goToStep(page, 'Settings');
  await w.chooseSetting(page, 'security-level', 'insecure');
  await w.goToStep(page, 'Proxy');
  await w.addCard(page);
  await w.fillCard(page, 1, { 'Proxy hostname or IP address': 'proxy.example.com' });
  await w.goToStep(page, 'Profile Import');
  await w.setValue(w.field(page, 'Path or https link to your .tlx file'), '/new.tlx');
  await w.goToStep(page, 'URL / SiteTag Import');
  await w.setValue(w.field(page, 'URL / SiteTag'), '  ');
  await w.goToStep(page, 'Review & Finish');
  assert.deepEqual(await changesShown(page), [
    'Changes since corp.tlxc was opened:',
    'security-level: legacy \u2192 insecure',
    'Proxy 2 added',
    'Profile 1, path: /old.tlx \u2192 /new.tlx',
    'import-url removed',
  ]);

  // "Leave out" is a change like any other.
  await w.chooseOs(page, 'windows');
  await w.goToStep(page, 'Review & Finish');
  await page.getByRole('button', { name: 'Leave out hide-dock-icon (macOS only)' }).click();
  assert.deepEqual((await changesShown(page)).slice(1, 3), ['platform: macOS \u2192 Windows', 'security-level: legacy \u2192 insecure']);
  assert.ok((await changesShown(page)).includes('hide-dock-icon removed'));
});

test('iOS: the time stamp of the opened file is no change; nothing is shown before an open', async (t) => {
  const page = await browser.open(t, { clock: new Date('2026-05-06T07:08:09.010Z') });
  await w.chooseOs(page, 'ios');
  await w.goToStep(page, 'Review & Finish');
  assert.equal(await changesShown(page), null);
  const plist = (await w.reviewText(page)).replace('2026-05-06T07:08:09.010Z', '2020-01-01T00:00:00.000Z');
  await o.dropFiles(page, [{ name: 'ios-app-config.plist', text: plist }]);
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Opened'));
  assert.deepEqual(await changesShown(page), ['No changes since ios-app-config.plist was opened.']);
});

test('the answers read from the file survive being kept as plain data and restored', async (t) => {
  const page = await browser.open(t);
  await o.dropFiles(page, [{ name: 'corp.tlxc', text: OPENED }]);
  await page.locator('#step-body h1', { hasText: 'Review & Finish' }).waitFor();
  await w.goToStep(page, 'Settings');
  await w.chooseSetting(page, 'security-level', 'insecure');
  await w.goToStep(page, 'Review & Finish');
  const before = await changesShown(page);
  // As the host hands them back after the page's process ended: as JSON.
  await page.evaluate(() => TLX_WIZARD.restore(JSON.parse(JSON.stringify(TLX_WIZARD.snapshot()))));
  assert.deepEqual(await changesShown(page), before);
  assert.deepEqual(before, ['Changes since corp.tlxc was opened:', 'security-level: legacy \u2192 insecure']);
});
