'use strict';
// Starting an open (button, Ctrl+O, drop, file chooser), the host's answers,
// the question before answers are replaced, and the save that follows.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const { bridgeScript, saveCalls } = require('./support/bridge');
const o = require('./support/opening');
const w = require('./support/wizard');

const browser = useBrowser();

// A Windows-only setting makes it open as Windows whatever was chosen before.
const SITE = JSON.stringify({ settings: { 'enable-dco': true }, 'import-url': 'examplecorp' }, null, 2);

// A still clock makes the reviewed and the saved iOS stamp agree.
async function hostPage(t) {
  return browser.open(t, { clock: new Date('2026-05-06T07:08:09.010Z'), initScripts: [bridgeScript(o.WAITING_HOST)] });
}

async function pressCreate(page) {
  await w.goToStep(page, 'Review & Finish');
  await page.click('#next');
}

test('the Welcome step offers the open button after the systems, styled like Previous', async (t) => {
  const page = await hostPage(t);
  const welcome = await page.evaluate(() => {
    const button = document.querySelector('#step-body .open-config');
    const look = (e) => {
      const style = getComputedStyle(e);
      return ['padding', 'border', 'border-radius', 'background-color', 'font-size', 'color']
        .map((property) => style.getPropertyValue(property));
    };
    const list = document.querySelector('#step-body .os-list');
    return {
      afterList: Boolean(list.compareDocumentPosition(button) & Node.DOCUMENT_POSITION_FOLLOWING),
      text: button.textContent,
      type: button.type,
      look: look(button),
      prev: look(document.getElementById('prev')),
    };
  });
  assert.equal(welcome.afterList, true);
  assert.equal(welcome.text, 'Open existing config\u2026');
  assert.equal(welcome.type, 'button');
  assert.deepEqual(welcome.look, welcome.prev);

  await page.click('.open-config');
  assert.deepEqual(await saveCalls(page), [['open_config', {}]]);
});

test('Ctrl+O opens on every step and keeps the browser\'s own dialog away', async (t) => {
  const page = await hostPage(t);
  // Listens after the page's own handler, on the way out of the document.
  await page.evaluate(() => {
    window.__keys = [];
    window.addEventListener('keydown', (event) => window.__keys.push([event.key, event.defaultPrevented]));
  });
  await w.chooseOs(page, 'ios');
  for (const title of w.STEP_TITLES) {
    await w.goToStep(page, title);
    if (title === 'URL / SiteTag Import') await page.click('input');
    await page.keyboard.press('Control+o');
    await page.evaluate(() => window.__settle(null));
  }
  await w.goToStep(page, 'URL / SiteTag Import');
  assert.equal(await w.field(page, 'URL / SiteTag').inputValue(), '', 'nothing was typed');
  assert.deepEqual((await saveCalls(page)).map(([command]) => command), Array(6).fill('open_config'));
  assert.deepEqual(await page.evaluate(() => window.__keys.filter(([key]) => key === 'o')),
    Array(6).fill(['o', true]));

  // Other keys with Ctrl, and O with Shift or Alt, are left alone.
  for (const key of ['Control+p', 'Control+Shift+O', 'Control+Alt+o', 'o']) await page.keyboard.press(key);
  assert.equal((await saveCalls(page)).length, 6);
});

// The host shows one panel at a time: no open starts while its open or save
// panel is up, and one starts again once it has answered.
const PANELS_UP = [
  { panel: 'open', show: (page) => page.keyboard.press('Control+o'), settled: null },
  { panel: 'save', show: pressCreate, settled: '/srv/global-config.tlxc' },
];

for (const { panel, show, settled } of PANELS_UP) {
  test(`no open starts while the host's ${panel} panel is up`, async (t) => {
    const page = await hostPage(t);
    await w.chooseOs(page, 'windows');
    await show(page);
    await page.keyboard.press('Control+o');
    if (panel === 'open') await page.click('.open-config');
    assert.deepEqual((await saveCalls(page)).map(([command]) => command), [panel + '_config']);
    assert.equal(await w.statusText(page), '');
    await page.evaluate((value) => window.__settle(value), settled);
    if (settled) await w.waitForStatus(page, 'Saved to: ' + settled);
    await page.keyboard.press('Control+o');
    assert.deepEqual((await saveCalls(page)).map(([command]) => command), [panel + '_config', 'open_config']);
  });
}

test('a cancelled dialog changes nothing and shows nothing new', async (t) => {
  const page = await hostPage(t);
  await w.chooseOs(page, 'windows');
  await pressCreate(page);
  await page.evaluate(() => window.__settle('/srv/global-config.tlxc'));
  await w.waitForStatus(page, 'Saved to: /srv/global-config.tlxc');
  const before = await page.locator('pre.output').textContent();
  await o.openThroughHost(page, null);
  // The dialog's answer has been handled once another call can be settled.
  await page.click('#next');
  await page.evaluate(() => window.__settle('/srv/again.tlxc'));
  await w.waitForStatus(page, 'Saved to: /srv/again.tlxc');
  assert.equal(await page.locator('pre.output').textContent(), before);
  assert.equal(await w.currentStep(page), 5);
  const [, , second] = await saveCalls(page);
  assert.deepEqual(second, ['save_config', { content: before, defaultName: 'global-config.tlxc', extension: 'tlxc' }]);
});

// Texts the host rejects with, worded as the page words its own and shown
// as they are.
const HOST_FAILURES = [
  'Could not open notes: it is a folder, not a file.',
  'Could not open fifo.tlxc: it is a named pipe, not a file.',
  'Could not open big.tlxc: it is 4,194,305 bytes; the limit is 4 MiB.',
  'Could not open latin1.tlxc: it is not UTF-8 text (byte 0xE9 at offset 19).',
  'Could not open site.tlxc: the file could not be read: Input/output error (os error 5).',
  'The open panel is not available',
];

test('a failed open shows the host\'s text and keeps the answers', async (t) => {
  const page = await hostPage(t);
  await w.chooseOs(page, 'macos');
  await w.goToStep(page, 'Settings');
  await w.chooseSetting(page, 'theme', 'light');
  for (const failure of HOST_FAILURES) {
    await o.openThroughHost(page, failure, true);
    await w.waitForStatus(page, failure);
  }
  assert.equal(await w.currentStep(page), 4);
  assert.deepEqual(JSON.parse(await w.reviewText(page)), { settings: { theme: 'light' } });
});

// Each case makes answers on a fresh page; `asks`: whether opening then asks first.
const ENTERED = [
  ['nothing', async () => {}, false],
  ['an operating system alone', async (page) => w.chooseOs(page, 'windows'), false],
  ['spaces in the URL field', async (page) => {
    await w.chooseOs(page, 'windows');
    await page.click('#next');
    await w.typeInto(page, w.field(page, 'URL / SiteTag'), '  ');
  }, true],
  ['a second, empty profile card', async (page) => {
    await w.chooseOs(page, 'windows');
    await w.goToStep(page, 'Profile Import');
    await w.addCard(page);
  }, true],
  ['a card added and removed again', async (page) => {
    await w.chooseOs(page, 'windows');
    await w.goToStep(page, 'Profile Import');
    await w.addCard(page);
    await page.click('.remove >> nth=1');
  }, false],
  ['a proxy port alone', async (page) => {
    await w.chooseOs(page, 'windows');
    await w.goToStep(page, 'Proxy');
    await w.fillCard(page, 0, { 'Proxy port': '8080' });
  }, true],
  ['Basic auth Yes', async (page) => {
    await w.chooseOs(page, 'macos');
    await w.goToStep(page, 'Proxy');
    await w.chooseInCard(page, 0, 'Basic auth', 'Yes');
  }, true],
  ['a kill switch ticked', async (page) => {
    await w.chooseOs(page, 'ios');
    await w.goToStep(page, 'Profile Import');
    await w.cards(page).first().locator('input[type="checkbox"]').check();
  }, true],
  ['a setting chosen', async (page) => {
    await w.chooseOs(page, 'ios');
    await w.goToStep(page, 'Settings');
    await w.chooseSetting(page, 'theme', 'system');
  }, true],
  ['a setting chosen and withdrawn', async (page) => {
    await w.chooseOs(page, 'ios');
    await w.goToStep(page, 'Settings');
    await w.chooseSetting(page, 'theme', 'dark');
    await w.chooseSetting(page, 'theme', 'dark');
  }, false],
];

for (const [name, enter, asks] of ENTERED) {
  test(`with ${name} entered, opening ${asks ? 'asks first' : 'does not ask'}`, async (t) => {
    const page = await hostPage(t);
    const dialogs = o.answerDialogs(page, true);
    await enter(page);
    await o.openThroughHost(page, o.hostFile('/srv/site.tlxc', SITE));
    await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Opened site.tlxc.'));
    assert.deepEqual(dialogs, asks ? ['Opening site.tlxc replaces the answers entered so far.'] : []);
  });
}

test('Cancel keeps every answer; OK replaces them all', async (t) => {
  const page = await hostPage(t);
  await w.chooseOs(page, 'windows');
  await w.goToStep(page, 'Profile Import');
  await w.fillCard(page, 0, { 'Profile name': 'Corp VPN' });
  await w.addCard(page);
  await w.goToStep(page, 'Settings');
  await w.chooseSetting(page, 'enable-dco (Windows only)', 'Yes');
  const before = await w.reviewText(page);
  await w.goToStep(page, 'Proxy');

  let accept = false;
  const dialogs = [];
  page.on('dialog', (dialog) => {
    dialogs.push([dialog.type(), dialog.message()]);
    if (accept) dialog.accept(); else dialog.dismiss();
  });
  await o.openThroughHost(page, o.hostFile('/home/admin/site.tlxc', SITE));
  // The question comes and goes before the page answers the next call.
  await page.evaluate(() => 0);
  assert.deepEqual(dialogs, [['confirm', 'Opening site.tlxc replaces the answers entered so far.']]);
  assert.equal(await w.currentStep(page), 3);
  assert.equal(await w.statusText(page), '');
  assert.equal(await w.reviewText(page), before);
  await page.click('#next');
  assert.equal((await saveCalls(page))[1][1].defaultName, 'global-config.tlxc', 'nothing was opened');
  await page.evaluate(() => window.__settle(null));

  accept = true;
  await o.openThroughHost(page, o.hostFile('/home/admin/site.tlxc', SITE));
  await w.waitForStatus(page, 'Opened site.tlxc.');
  assert.equal(dialogs.length, 2);
  assert.equal(await page.locator('pre.output').textContent(), SITE);
  await w.goToStep(page, 'Profile Import');
  assert.equal(await w.cards(page).count(), 1);
  assert.equal(await w.field(page, 'Profile name').inputValue(), '');
});

// After an open: [case, opened path (null: dropped), platform at saving,
// the save's arguments besides the content].
const SAVE_TARGETS = [
  ['a global config file', '/home/admin/My Configs/site.tlxc', 'windows',
    { defaultName: 'site.tlxc', defaultFolder: '/home/admin/My Configs', extension: 'tlxc' }],
  ['a global config file, then iOS chosen', '/home/admin/My Configs/site.tlxc', 'ios',
    { defaultName: 'ios-app-config.plist', extension: 'plist' }],
  ['a global config file, then the other JSON platform', '/srv/site.tlxc', 'macos',
    { defaultName: 'site.tlxc', defaultFolder: '/srv', extension: 'tlxc' }],
  ['a managed app config', '/srv/ios/phones.plist', 'ios',
    { defaultName: 'phones.plist', defaultFolder: '/srv/ios', extension: 'plist' }],
  ['a managed app config, then Windows chosen', '/srv/ios/phones.plist', 'windows',
    { defaultName: 'global-config.tlxc', extension: 'tlxc' }],
  ['a file in the root folder with a capital extension', '/TOP.TLXC', 'windows',
    { defaultName: 'TOP.TLXC', defaultFolder: '/', extension: 'tlxc' }],
  ['a JSON file of another name', '/etc/tlx/config.json', 'windows',
    { defaultName: 'global-config.tlxc', extension: 'tlxc' }],
  ['a dropped file', null, 'windows', { defaultName: 'dropped.tlxc', extension: 'tlxc' }],
];

const PHONES = '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>' +
  '<key>import-url</key><string>examplecorp</string></dict></plist>\n';

for (const [name, path, os, expected] of SAVE_TARGETS) {
  test(`saving after opening ${name}`, async (t) => {
    const page = await hostPage(t);
    await w.chooseOs(page, 'windows');
    const content = path && path.endsWith('.plist') ? PHONES : SITE;
    if (path) {
      await o.openThroughHost(page, o.hostFile(path, content));
    } else {
      await o.dropFiles(page, [{ name: 'dropped.tlxc', text: content }]);
    }
    await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Opened '));
    await w.chooseOs(page, os);
    const reviewed = await w.reviewText(page);
    await page.click('#next');
    const calls = await saveCalls(page);
    assert.deepEqual(calls[calls.length - 1], ['save_config', { content: reviewed, ...expected }]);
  });
}

test('a refused file leaves the save target of the file opened before', async (t) => {
  const page = await hostPage(t);
  await o.openThroughHost(page, o.hostFile('/srv/a/first.tlxc', SITE));
  await w.waitForStatus(page, 'Opened first.tlxc.');
  page.on('dialog', (dialog) => dialog.accept());
  await o.openThroughHost(page, o.hostFile('/srv/b/second.tlxc', '[]'));
  await w.waitForStatus(page, 'Could not open second.tlxc: its top level is an array, not an object.');
  await page.click('#next');
  const calls = await saveCalls(page);
  assert.deepEqual(calls[calls.length - 1][1],
    { content: SITE, defaultName: 'first.tlxc', defaultFolder: '/srv/a', extension: 'tlxc' });
});

test('in a browser, the button and Ctrl+O open the file chooser', async (t) => {
  const page = await browser.open(t);
  const chooser = await o.chooseInBrowser(page, () => page.click('.open-config'),
    { name: 'site.tlxc', text: SITE });
  assert.equal(await chooser.element().getAttribute('accept'), '.tlxc,.plist');
  assert.equal(chooser.isMultiple(), false);
  await w.waitForStatus(page, 'Opened site.tlxc.');
  assert.equal(await page.locator('pre.output').textContent(), SITE);

  // The same file again, by keyboard this time, after a change.
  page.on('dialog', (dialog) => dialog.accept());
  await w.goToStep(page, 'Settings');
  await w.chooseSetting(page, 'theme', 'light');
  await o.chooseInBrowser(page, () => page.keyboard.press('Control+o'), { name: 'site.tlxc', text: SITE });
  await w.waitForStatus(page, 'Opened site.tlxc.');
  assert.equal(await page.locator('pre.output').textContent(), SITE);

  // The download carries the opened file's name.
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#next')]);
  assert.equal(download.suggestedFilename(), 'site.tlxc');
  assert.equal(fs.readFileSync(await download.path(), 'utf8'), SITE);
  assert.equal(await w.statusText(page), 'Downloaded site.tlxc (browser mode).');
});

const LIMIT = 4 * 1024 * 1024;

// A global config file of exactly `size` bytes.
function documentOfSize(size) {
  const frame = '{"import-url": ""}';
  return frame.slice(0, -2) + 'a'.repeat(size - frame.length) + '"}';
}

// Files read in the browser: [case, file, status].
const BROWSER_FILES = [
  ['one byte past the limit', { name: 'big.tlxc', text: documentOfSize(LIMIT + 1) },
    'Could not open big.tlxc: it is 4,194,305 bytes; the limit is 4 MiB.'],
  ['exactly at the limit', { name: 'full.tlxc', text: documentOfSize(LIMIT) }, 'Opened full.tlxc.'],
  ['invalid UTF-8', { name: 'latin1.tlxc', bytes: [...Buffer.from('{"import-url": "caf'), 0xe9, ...Buffer.from('"}')] },
    'Could not open latin1.tlxc: it is not UTF-8 text (byte 0xE9 at offset 19).'],
  ['a lone continuation byte in a plist', { name: 'odd.plist', bytes: [0x3c, 0x80] },
    'Could not open odd.plist: it is not UTF-8 text (byte 0x80 at offset 1).'],
  ['an overlong form', { name: 'long.tlxc', bytes: [0x7b, 0x7d, 0x20, 0xc0, 0xaf] },
    'Could not open long.tlxc: it is not UTF-8 text (byte 0xC0 at offset 3).'],
  ['a surrogate', { name: 'half.tlxc', bytes: [0x7b, 0xed, 0xa0, 0x80, 0x7d] },
    'Could not open half.tlxc: it is not UTF-8 text (byte 0xED at offset 1).'],
  ['a sequence cut off at the end', { name: 'cut.tlxc', bytes: [...Buffer.from('{"a": "\u20ac"} '), 0xe2, 0x82] },
    'Could not open cut.tlxc: it is not UTF-8 text (byte 0xE2 at offset 13).'],
  ['a byte-order mark', { name: 'bom.tlxc', bytes: [0xef, 0xbb, 0xbf, ...Buffer.from('{"import-url": "b\u00f6m"}')] },
    'Opened bom.tlxc.'],
  ['another extension', { name: 'notes.txt', text: SITE },
    'Could not open notes.txt: it is not a .tlxc or .plist file.'],
];

for (const [name, file, status] of BROWSER_FILES) {
  test(`a dropped file: ${name}`, async (t) => {
    const page = await browser.open(t);
    await w.chooseOs(page, 'windows');
    await w.goToStep(page, 'URL / SiteTag Import');
    const taken = await o.dropFiles(page, [file], '.field input');
    assert.deepEqual(taken, { dragover: true, drop: true });
    await w.waitForStatus(page, status);
    const opened = status.startsWith('Opened ');
    assert.equal(await w.currentStep(page), opened ? 5 : 1);
    if (opened) {
      const url = JSON.parse(await page.locator('pre.output').textContent())['import-url'];
      assert.equal(url, JSON.parse(file.text || Buffer.from(file.bytes.slice(3)).toString())['import-url']);
    }
  });
}

test('dropping several files, or text, opens nothing', async (t) => {
  const page = await browser.open(t);
  await w.chooseOs(page, 'macos');
  const files = [{ name: 'a.tlxc', text: SITE }, { name: 'b.tlxc', text: SITE }];
  assert.deepEqual(await o.dropFiles(page, files), { dragover: true, drop: true });
  await w.waitForStatus(page, 'Drop one file at a time.');
  assert.equal(await w.currentStep(page), 0);

  // Dragged text is left to the field it is dropped on.
  const text = await page.locator('#step-body').evaluate((element) => {
    const transfer = new DataTransfer();
    transfer.setData('text/plain', 'examplecorp');
    const event = new DragEvent('dragover', { bubbles: true, cancelable: true, dataTransfer: transfer });
    element.dispatchEvent(event);
    return event.defaultPrevented;
  });
  assert.equal(text, false);
});

test('the Review step and the status line list what was not kept', async (t) => {
  const page = await hostPage(t);
  await w.chooseOs(page, 'windows');
  const members = Object.fromEntries(Array.from({ length: 40 }, (_, i) => [`note-${i}`, i]));
  await o.openThroughHost(page, o.hostFile('/srv/notes.tlxc', JSON.stringify({ ...members, 'import-url': 'x' })));
  const places = Object.keys(members).map((key) => JSON.stringify(key));
  // The status names the first ten; the list on Review names all.
  await w.waitForStatus(page,
    `Opened notes.tlxc. Not kept from notes.tlxc: ${places.slice(0, 10).join('; ')}; \u2026 and 30 more`);
  const shown = await page.evaluate(() => {
    const body = document.getElementById('step-body');
    const box = (e) => e.getBoundingClientRect();
    const list = body.querySelector('.not-kept');
    return {
      afterDocument: Boolean(body.querySelector('pre.output').compareDocumentPosition(list)
        & Node.DOCUMENT_POSITION_FOLLOWING),
      statusHeight: box(document.getElementById('status')).height,
      lineHeight: parseFloat(getComputedStyle(document.getElementById('status')).lineHeight) || 16,
      nextWidth: box(document.getElementById('next')).width,
      footer: (({ top, bottom }) => ({ top, bottom }))(box(document.querySelector('.footer'))),
      windowHeight: window.innerHeight,
    };
  });
  assert.equal(shown.afterDocument, true);
  assert.deepEqual(await o.notKeptList(page), places);
  // The long status stays within two lines and leaves the buttons whole.
  assert.ok(shown.statusHeight <= 2 * shown.lineHeight + 1, `status ${shown.statusHeight} px high`);
  assert.ok(shown.nextWidth > 100, `Create Config! is ${shown.nextWidth} px wide`);
  // The footer stays whole inside the window, however the status wraps.
  assert.ok(shown.footer.top >= 0 && shown.footer.bottom <= shown.windowHeight,
    `footer from ${shown.footer.top} to ${shown.footer.bottom} px in a window ${shown.windowHeight} px high`);

  // The list stays with the opened file across steps; the status line does not.
  await w.goToStep(page, 'Settings');
  assert.equal(await w.statusText(page), '');
  await w.goToStep(page, 'Review & Finish');
  assert.deepEqual(await o.notKeptList(page), places);
  page.on('dialog', (dialog) => dialog.accept());
  await o.openThroughHost(page, o.hostFile('/srv/site.tlxc', SITE));
  await w.waitForStatus(page, 'Opened site.tlxc.');
  assert.equal(await page.locator('.not-kept').count(), 0);
});

// What the host answers for start_file, as an open through its panel would be
// answered: a document given at start, none, or one that could not be read.
const START_FILES = [
  ['a document', `Promise.resolve(${JSON.stringify(o.hostFile('/srv/site.tlxc', SITE))})`, 5, /^Opened site\.tlxc\./],
  ['nothing', 'Promise.resolve(null)', 0, /^$/],
  ['an unreadable file',
    "Promise.reject('Could not open site.tlxc: the file could not be read: Permission denied (os error 13).')", 0,
    /^Could not open site\.tlxc: the file could not be read: Permission denied \(os error 13\)\.$/],
];

for (const [name, answer, step, status] of START_FILES) {
  test(`given ${name} at start, the page opens it as the open dialog's answer`, async (t) => {
    const host = `{ startFile: true, core: { invoke: record((command) => command === 'start_file' ? ${answer} : deferred()) } }`;
    const page = await browser.open(t, { initScripts: [bridgeScript(host)] });
    await page.waitForFunction((expected) => new RegExp(expected).test(document.getElementById('status').textContent),
      status.source);
    assert.equal(await w.currentStep(page), step);
    assert.deepEqual(await saveCalls(page), [['start_file', {}]]);
    if (step === 5) assert.equal(await w.reviewText(page), SITE);
    // The open that follows is started as ever.
    await page.keyboard.press('Control+o');
    assert.deepEqual((await saveCalls(page)).map(([command]) => command), ['start_file', 'open_config']);
  });
}
