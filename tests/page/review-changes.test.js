'use strict';
// After an open, Review names what the answers now change in that file.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const o = require('./support/opening');
const { recoveringHost } = require('./support/recovery');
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

const PLIST_PORT = '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n' +
  '<key>proxies</key><array><dict><key>proxy_host</key><string>p.example</string>' +
  '<key>proxy_port</key><string>8080</string></dict></array>\n</dict>\n</plist>\n';

function portFile(port) {
  return { name: 'ports.tlxc', text: `{"proxies": [{"proxy_host": "p.example", ${port}}]}` };
}

// [the file, the changes shown at once after the open]
const PORTS = [
  [portFile('"proxy_port": 8080'), ['No changes since ports.tlxc was opened.']],
  [portFile('"proxy_port": "8080"'),
    ['Changes since ports.tlxc was opened:', 'Proxy 1, port: the text "8080" \u2192 the number 8080']],
  [portFile('"proxy_port": "0080"'),
    ['Changes since ports.tlxc was opened:', 'Proxy 1, port: the text "0080" \u2192 the number 80']],
  [portFile('"proxy_port": "http"'), ['No changes since ports.tlxc was opened.']],
  [{ name: 'ports.plist', text: PLIST_PORT },
    ['Changes since ports.plist was opened:', 'Proxy 1, port: the text "8080" \u2192 the number 8080']],
];

test('a port that the file gives as digits in a text is named as written as a number', async (t) => {
  for (const [file, changes] of PORTS) {
    const page = await browser.open(t);
    await w.chooseOs(page, 'windows');
    await o.dropFiles(page, [file]);
    await page.locator('#step-body .changes').waitFor();
    assert.deepEqual(await changesShown(page), changes, file.text);
  }
});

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
  const page = await browser.open(t, { initScripts: [recoveringHost(null)] });
  await o.dropFiles(page, [{ name: 'corp.tlxc', text: OPENED }]);
  await page.locator('#step-body h1', { hasText: 'Review & Finish' }).waitFor();
  await w.goToStep(page, 'Settings');
  await w.chooseSetting(page, 'security-level', 'insecure');
  await w.goToStep(page, 'Review & Finish');
  const before = await changesShown(page);
  // As the host hands them back to the page loaded again after its process
  // ended: as JSON.
  await page.waitForFunction(() => window.__kept.length > 0 && window.__kept.at(-1).step === 5 &&
    window.__kept.at(-1).answers.settingValues.includes('insecure'));
  const restored = await page.evaluate(() => ({ kept: window.__kept.at(-1), memoryOnly: window.__memoryOnly }));
  const again = await browser.open(t, { initScripts: [recoveringHost(restored)] });
  await w.waitForStatus(again, 'The page stopped unexpectedly and was restarted; your answers were kept.');
  assert.deepEqual(await changesShown(again), before);
  assert.deepEqual(before, ['Changes since corp.tlxc was opened:', 'security-level: legacy \u2192 insecure']);
});

// Large enough to be read in tasks, with notes among cards far apart.
function largeDocument() {
  const profiles = Array.from({ length: 9000 }, (_, i) => ({ profile_name: 'Site ' + i, profile_path: '/p/' + i + '.tlx' }));
  profiles[4001].profile_name = 'Site 1';
  profiles[8000].profile_path = 'C:\\p\\8000.tlx';
  return JSON.stringify({
    settings: { comment: 'kept' },
    proxies: [{ proxy_name: 'Office', proxy_host: '10.1.2.3', proxy_password: 'secret' }],
    profiles,
    note: 'not kept',
  }, null, 2);
}

async function notesShown(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('#step-body .review-notes li'),
    (item) => item.querySelector('.note-text').textContent));
}

test('a large document: the notes and changes come after it is shown, as for a small one, once', async (t) => {
  const page = await browser.open(t);
  await w.chooseOs(page, 'macos');
  const text = largeDocument();
  assert.ok(text.length > 256 * 1024);
  await o.dropFiles(page, [{ name: 'big.tlxc', text }]);
  await w.waitForStatus(page, 'Opened big.tlxc. Not kept from big.tlxc: "note"');
  // Gone on before the notes came: the Review left behind draws none.
  await w.goToStep(page, 'Settings');
  await w.goToStep(page, 'Review & Finish');
  await page.locator('.review-notes li').first().waitFor();
  await page.locator('.changes').waitFor();
  assert.deepEqual(await notesShown(page), [
    'comment is not offered for macOS but is written: no platform offers it.',
    'Proxy 1: the password is stored in the file as plain text. A new file holding it is created readable only by its owner.',
    'Profile 4002 has the same name as Profile 2.',
    'Profile 8001: "C:\\p\\8000.tlx" is a Windows path, but this document is for macOS.',
  ]);
  assert.deepEqual(await changesShown(page), ['No changes since big.tlxc was opened.']);
  const order = await page.evaluate(() => Array.from(document.getElementById('step-body').children,
    (child) => child.className || child.tagName));
  assert.deepEqual(order, ['H1', 'lead', 'output', 'copy-row', 'review-notes', 'changes', 'not-kept']);

  await page.getByRole('button', { name: 'Leave out comment' }).click();
  assert.equal((await notesShown(page)).length, 3);
  assert.deepEqual(await changesShown(page), ['Changes since big.tlxc was opened:', 'comment removed']);
  assert.equal(await page.evaluate(() => document.activeElement.tagName), 'H1');
});
