'use strict';
// The Review step past the document: copying it for a device-management
// console, and the notes on values that will not work as the client reads them.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const { audit } = require('./support/axe');
const { bridgeScript, saveCalls } = require('./support/bridge');
const { checkWellFormedXml, parseDocument, readPlist } = require('./support/documents');
const { focused, tabTo } = require('./support/keyboard');
const o = require('./support/opening');
const w = require('./support/wizard');
const { STORED_UNENCRYPTED, leftOut } = require('./tables/notes');

const browser = useBrowser();

const REVIEWED_AT = new Date('2026-05-06T07:08:09.010Z');
const COPIED_AT = new Date('2026-05-06T07:12:30.250Z');
const COPY_REFUSED = 'Could not copy: the page is not allowed to use the clipboard.';
const COPIED = { ios: 'Copied the dictionary to the clipboard.', json: 'Copied the document to the clipboard.' };

async function enter(page, os, answers) {
  await w.enterAnswers(page, { os, ...answers }, { set: true });
}

// The notes on the Review step once they are filled in; none when the step
// has no notes list at all.
async function notesShown(page) {
  await w.goToStep(page, 'Review & Finish');
  if ((await page.locator('.review-notes').count()) === 0) return [];
  await page.locator('.review-notes li').first().waitFor();
  return page.locator('.review-notes li .note-text').allTextContents();
}

// The root dictionary of a property-list text: everything between the three
// header lines and the closing </plist> line.
function rootDictionaryOf(plist) {
  const lines = plist.split('\n');
  assert.deepEqual(lines.slice(-2), ['</plist>', '']);
  return lines.slice(3, -2).join('\n') + '\n';
}

// Every kind of note at once, for a platform of each document kind.
const NOTED = {
  url: 'corp\u0001',
  profiles: [{ name: 'Corp\u0000 VPN\ufffe', path: '/profiles/corp.tlx' }],
  proxies: [
    { name: 'Office', port: '80a', username: 'admin', password: 's3cret' },
    { host: '10.1.2.3', port: '70000' },
  ],
};

const NOTED_NOTES = {
  windows: [
    'Proxy 1 has no address.',
    'Proxy 1: port "80a" is not a number from 1 to 65535; it is written as text.',
    'Proxy 1: the password is stored in the file as plain text. ' +
      'A new file holding it is created readable only by its owner.',
    'Proxy 2: port "70000" is not a number from 1 to 65535; it is written as the number 70000.',
  ],
  ios: [
    'Proxy 1 has no address.',
    'Proxy 1: port "80a" is not a number from 1 to 65535; it is written as text.',
    `Proxy 1: ${STORED_UNENCRYPTED}`,
    'Proxy 2: port "70000" is not a number from 1 to 65535; it is written as the number 70000.',
    `Profile 1, name: ${leftOut(2)}`,
    `URL / SiteTag: ${leftOut(1)}`,
  ],
};

for (const os of ['windows', 'ios']) {
  test(`${os}: notes change neither the document nor the answers`, async (t) => {
    const page = await browser.open(t, {
      clock: REVIEWED_AT,
      initScripts: [bridgeScript("{ core: { invoke: record(() => Promise.resolve('/srv/saved')) } }")],
    });
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    await enter(page, os, NOTED);
    const reviewed = await w.reviewText(page);
    const notes = await notesShown(page);
    assert.deepEqual(notes, NOTED_NOTES[os]);

    const { modifiedWhen, ...doc } = parseDocument(reviewed, os);
    const cleaned = os === 'ios' ? (text) => text.replace(/[\u0000\u0001\ufffe]/g, '') : (text) => text;
    assert.deepEqual(doc, {
      proxies: [
        { proxy_name: 'Office', proxy_port: '80a', basic_auth: false, proxy_username: 'admin',
          proxy_password: 's3cret' },
        { proxy_host: '10.1.2.3', proxy_port: 70000, basic_auth: false },
      ],
      profiles: [{ profile_name: cleaned(NOTED.profiles[0].name), profile_path: '/profiles/corp.tlx' }],
      'import-url': cleaned(NOTED.url),
    });

    // The answers keep every character; only the written document leaves some out.
    await w.goToStep(page, 'Profile Import');
    assert.equal(await w.field(page, 'Profile name').inputValue(), NOTED.profiles[0].name);
    await w.goToStep(page, 'URL / SiteTag Import');
    assert.equal(await w.field(page, 'URL / SiteTag').inputValue(), NOTED.url);

    // Shown again, copied and saved: the same document, the same notes.
    assert.equal(await w.reviewText(page), reviewed);
    assert.deepEqual(await notesShown(page), notes);
    await page.locator('.copy-btn').click();
    await w.waitForStatus(page, os === 'ios' ? COPIED.ios : COPIED.json);
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(copied, os === 'ios' ? rootDictionaryOf(reviewed) : reviewed);
    await page.click('#next');
    await w.waitForStatus(page, 'Saved to: /srv/saved');
    const [[, args]] = await saveCalls(page);
    assert.equal(args.content, reviewed);
  });
}

test('iOS: the dictionary copied is the root dictionary, stamped at copying', async (t) => {
  const page = await browser.open(t, { clock: REVIEWED_AT });
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  await enter(page, 'ios', { profiles: [{ name: 'Sales & <EU>', path: '/profiles/eu.tlx' }] });
  await w.goToStep(page, 'Settings');
  await w.chooseSetting(page, 'user-restrictions (lock managed settings)', 'Yes');
  const reviewed = await w.reviewText(page);
  assert.equal(await page.locator('.copy-btn').textContent(), 'Copy dictionary');
  assert.equal(await page.locator('.copy-hint').textContent(),
    'for the XML field of a device-management console');

  await page.clock.setFixedTime(COPIED_AT);
  await page.locator('.copy-btn').click();
  await w.waitForStatus(page, COPIED.ios);
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  const restamped = reviewed.replace(REVIEWED_AT.toISOString(), COPIED_AT.toISOString());
  assert.equal(copied, rootDictionaryOf(restamped));
  assert.ok(copied.startsWith('<dict>\n  <key>modifiedWhen</key>\n'), copied);
  assert.ok(copied.endsWith('\n  </array>\n</dict>\n'), copied);
  // Between the header and the closing element again, it is the whole document.
  const rewrapped = reviewed.split('\n').slice(0, 3).join('\n') + '\n' + copied + '</plist>\n';
  checkWellFormedXml(rewrapped);
  assert.deepEqual(readPlist(rewrapped), { ...readPlist(reviewed), modifiedWhen: COPIED_AT.toISOString() });
  assert.equal(await page.locator('pre.output').textContent(), reviewed, 'the shown document stays');
});

// Hides the asynchronous clipboard from the page, or puts a refusing one in
// its place, keeping the real one as window.__clipboard for the test.
function clipboardAs(replacement) {
  return `(() => {
    Object.defineProperty(window, '__clipboard', { value: navigator.clipboard });
    Object.defineProperty(Navigator.prototype, 'clipboard', { configurable: true, get: () => ${replacement} });
  })();`;
}
const REFUSING =
  "({ writeText: () => Promise.reject(new DOMException('Write permission denied.', 'NotAllowedError')) })";
const COMMAND_REFUSES = 'document.execCommand = () => false;';
const COMMAND_THROWS = "document.execCommand = () => { throw new DOMException('no', 'SecurityError'); };";

// [case, scripts run before the page's, platform, copied]
const CLIPBOARDS = [
  ['the asynchronous clipboard', [], 'macos', true],
  ['no asynchronous clipboard: the copy command', [clipboardAs('undefined')], 'ios', true],
  ['a refusing asynchronous clipboard: the copy command', [clipboardAs(REFUSING)], 'windows', true],
  ['both refuse', [clipboardAs(REFUSING), COMMAND_REFUSES], 'ios', false],
  ['no asynchronous clipboard, and the copy command throws', [clipboardAs('undefined'), COMMAND_THROWS],
    'windows', false],
];

for (const [name, initScripts, os, copies] of CLIPBOARDS) {
  test(`copying with the keyboard, ${name}`, async (t) => {
    const page = await browser.open(t, { clock: REVIEWED_AT, initScripts });
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    const clipboard = (body) => page.evaluate(body);
    await clipboard(() => (window.__clipboard || navigator.clipboard).writeText('held before'));
    await enter(page, os, { profiles: [{ name: 'Équipe ✓ \ud83d\udee1' }] });
    const reviewed = await w.reviewText(page);
    const label = os === 'ios' ? 'Copy dictionary' : 'Copy';

    await tabTo(page, { tag: 'button', name: label });
    await page.keyboard.press('Enter');
    const status = copies ? (os === 'ios' ? COPIED.ios : COPIED.json) : COPY_REFUSED;
    await w.waitForStatus(page, status);
    const expected = !copies ? 'held before' : os === 'ios' ? rootDictionaryOf(reviewed) : reviewed;
    assert.equal(await clipboard(() => (window.__clipboard || navigator.clipboard).readText()), expected);
    assert.deepEqual(await focused(page), { tag: 'button', type: 'button', name: label, group: null },
      'the focus stays on the button');
    assert.equal(await page.locator('textarea').count(), 0, 'nothing is left behind');
  });
}

test('Windows and macOS: one "Copy" button and no line beside it', async (t) => {
  const page = await browser.open(t);
  for (const os of ['windows', 'macos']) {
    await w.chooseOs(page, os);
    await w.goToStep(page, 'Review & Finish');
    assert.deepEqual(await page.locator('.copy-row').evaluate((row) => Array.from(row.children,
      (child) => [child.tagName, child.className, child.textContent])), [['BUTTON', 'nav-btn copy-btn', 'Copy']], os);
  }
});

test('the copy row and the notes come after the document, and are announced politely', async (t) => {
  // Notes the children that each notes list has at the moment it is inserted.
  const watch = `(() => {
    const seen = [];
    Object.defineProperty(window, '__notesInserted', { value: seen });
    new MutationObserver((changes) => {
      for (const change of changes) {
        for (const node of change.addedNodes) {
          if (node.nodeType === 1 && node.matches('.review-notes')) seen.push(node.childElementCount);
        }
      }
    }).observe(document, { childList: true, subtree: true });
  })();`;
  const page = await browser.open(t, { initScripts: [watch] });
  await enter(page, 'ios', NOTED);
  const notes = await notesShown(page);
  const layout = await page.evaluate(() => ({
    order: Array.from(document.getElementById('step-body').children, (child) => child.className || child.tagName),
    live: document.querySelector('.review-notes').getAttribute('aria-live'),
    described: document.getElementById(document.querySelector('.copy-btn').getAttribute('aria-describedby'))
      .textContent,
  }));
  assert.deepEqual(layout, {
    // In a browser, where the tab keeps the answers is said last.
    order: ['H1', 'lead', 'output', 'copy-row', 'review-notes', 'tab-kept'],
    live: 'polite',
    described: 'for the XML field of a device-management console',
  });
  assert.deepEqual(await page.evaluate(() => window.__notesInserted), [0],
    'the list is drawn empty and filled afterwards, so that its notes are announced');
  assert.deepEqual(await page.getByRole('list', { name: 'Notes' }).getByRole('listitem').allTextContents(), notes);
  // Notes are read, never reached: nothing in the list takes the focus.
  assert.equal(await page.locator('.review-notes :is(a, button, input, [tabindex])').count(), 0);

  // From the copy button the focus moves on past the notes to the footer.
  await page.locator('.copy-btn').focus();
  await page.keyboard.press('Tab');
  assert.deepEqual(await focused(page), { tag: 'button', type: 'button', name: '< Previous', group: null });
});

for (const os of ['windows', 'ios']) {
  test(`${os}: axe finds nothing to mend on Review with notes, after a copy`, async (t) => {
    const page = await browser.open(t);
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    await enter(page, os, NOTED);
    await notesShown(page);
    await page.locator('.copy-btn').click();
    await page.waitForFunction(() => document.getElementById('status').textContent !== '');
    const result = await audit(page);
    assert.deepEqual(result.violations, []);
    for (const node of result.contrast) t.diagnostic(`contrast ${node.fg} on ${node.bg}: ${node.ratio}:1`);
  });
}

// Chosen for Windows, then iOS chosen: neither shows on the iOS Settings step.
async function carryFromWindows(page, extra = {}) {
  await enter(page, 'windows', extra);
  await w.goToStep(page, 'Settings');
  await w.chooseSetting(page, 'enforce-tls-1.3', 'Yes');
  await w.chooseSetting(page, 'VPN protocol', 'TCP');
  await w.chooseSetting(page, 'enable-dco (Windows only)', 'Yes');
  await w.chooseOs(page, 'ios');
  await notesShown(page);
}

// What the notes list offers: each note's text and, for one that acts, its
// button's accessible name and the description it is read with.
async function notesWithButtons(page) {
  return page.locator('.review-notes li').evaluateAll((items) => items.map((item) => {
    const button = item.querySelector('button');
    const text = item.querySelector('.note-text').textContent;
    if (!button) return text;
    const description = document.getElementById(button.getAttribute('aria-describedby')).textContent;
    return { text, button: [button.type, button.textContent, button.getAttribute('aria-label'), description] };
  }));
}

const CARRIED = {
  tls: 'enforce-tls-1.3 is not offered for iOS but is written: it was chosen for another platform.',
  dco: 'enable-dco (Windows only) is not offered for iOS but is written: it was chosen for Windows.',
};

function leaveOutButton(text, name) {
  return { text, button: ['button', 'Leave out', name, text] };
}

test('"Leave out" withdraws the choice by keyboard: the document and the notes change at once', async (t) => {
  const page = await browser.open(t, { clock: REVIEWED_AT });
  await carryFromWindows(page, { proxies: [{ name: 'Office', host: 'p', password: 's3cret' }] });
  assert.deepEqual(await notesWithButtons(page), [
    leaveOutButton(CARRIED.tls, 'Leave out enforce-tls-1.3'),
    leaveOutButton(CARRIED.dco, 'Leave out enable-dco (Windows only)'),
    `Proxy 1: ${STORED_UNENCRYPTED}`,
  ]);
  assert.deepEqual((await audit(page)).violations, []);
  assert.deepEqual(readPlist(await w.reviewText(page)).settings,
    { 'enforce-tls-1-3': true, 'vpn-protocol': 'tcp', 'enable-dco': true });
  // Notes never hold up the save.
  assert.equal(await page.locator('#next').isDisabled(), false);

  // Each button is one Tab stop on the way to the footer, none a trap.
  await page.locator('.copy-btn').focus();
  const stops = [];
  for (let i = 0; i < 3; i += 1) {
    await page.keyboard.press('Tab');
    stops.push((await focused(page)).name);
  }
  assert.deepEqual(stops, ['Leave out enforce-tls-1.3', 'Leave out enable-dco (Windows only)', '< Previous']);
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+Tab');
  assert.deepEqual(await focused(page), { tag: 'button', type: 'button', name: 'Leave out enforce-tls-1.3', group: null });
  await page.keyboard.press('Enter');
  // At once: no frame passes before the list is whole again.
  const after = await page.evaluate(() => ({
    settings: document.querySelector('pre.output').textContent.includes('enforce-tls-1-3'),
    notes: document.querySelectorAll('.review-notes li').length,
  }));
  assert.deepEqual(after, { settings: false, notes: 2 });
  assert.deepEqual(await notesWithButtons(page), [
    leaveOutButton(CARRIED.dco, 'Leave out enable-dco (Windows only)'),
    `Proxy 1: ${STORED_UNENCRYPTED}`,
  ]);
  assert.deepEqual(await focused(page),
    { tag: 'button', type: 'button', name: 'Leave out enable-dco (Windows only)', group: null },
    'the focus goes to the next note\'s button');
  await w.waitForStatus(page, 'Left out enforce-tls-1.3.');

  await page.keyboard.press('Space');
  assert.deepEqual(await notesWithButtons(page), [`Proxy 1: ${STORED_UNENCRYPTED}`]);
  assert.equal(await page.evaluate(() => document.activeElement.tagName), 'H1', 'no button left: the heading');
  await w.waitForStatus(page, 'Left out enable-dco (Windows only).');
  assert.deepEqual(readPlist(await page.locator('pre.output').textContent()).settings, { 'vpn-protocol': 'tcp' });

  // Withdrawn, not hidden: back on Windows neither is chosen.
  await w.chooseOs(page, 'windows');
  await w.goToStep(page, 'Settings');
  for (const label of ['enforce-tls-1.3', 'enable-dco (Windows only)']) {
    assert.equal(await w.settingOption(page, label, 'Yes').getAttribute('aria-pressed'), 'false', label);
  }
  assert.equal(await w.settingOption(page, 'VPN protocol', 'TCP').getAttribute('aria-pressed'), 'true');
});

test('"Leave out" of the last acting note, by pointer, moves the focus to the heading', async (t) => {
  const page = await browser.open(t);
  await carryFromWindows(page);
  await page.getByRole('button', { name: 'Leave out enable-dco (Windows only)' }).click();
  assert.deepEqual(await notesWithButtons(page), [leaveOutButton(CARRIED.tls, 'Leave out enforce-tls-1.3')]);
  assert.equal(await page.evaluate(() => document.activeElement.tagName), 'H1');
  await page.getByRole('button', { name: 'Leave out enforce-tls-1.3' }).click();
  assert.equal(await page.locator('.review-notes').count(), 0);
  assert.equal(await page.evaluate(() => document.activeElement.tagName), 'H1');
  // Drawn again on a later visit, the notes are announced as before.
  await w.goToStep(page, 'Settings');
  await w.chooseOs(page, 'windows');
  await w.goToStep(page, 'Settings');
  await w.chooseSetting(page, 'allow-local-dns (Windows only)', 'Yes');
  await w.chooseOs(page, 'macos');
  assert.deepEqual(await notesShown(page),
    ['allow-local-dns (Windows only) is not offered for macOS but is written: it was chosen for Windows.']);
});

// Every card noted, as many as the wizard offers.
const CROWDED = {
  url: 'htps://vpn corp.example.com:99999',
  profiles: Array.from({ length: 10 }, (_, i) => ({ name: i % 2 ? 'Corp' : `Corp ${i}`, path: `C:\\p\\${i}.tlx` })),
  proxies: Array.from({ length: 10 }, (_, i) => ({ name: `P${i}`, host: i % 2 ? 'p' : `p${i}`, port: '70000', password: 'x' })),
};

test('10 profiles and 10 proxies, all noted: the document first; the time the notes take', async (t) => {
  const page = await browser.open(t);
  await enter(page, 'macos', CROWDED);
  const shown = await notesShown(page);
  const order = await page.evaluate(() => Array.from(document.getElementById('step-body').children,
    (child) => child.className || child.tagName));
  assert.deepEqual(order, ['H1', 'lead', 'output', 'copy-row', 'review-notes', 'tab-kept']);

  // The same answers, made in the page, built again and again.
  const { notes, times } = await page.evaluate((given) => {
    const answers = {
      os: 'macos',
      url: given.url,
      profiles: given.profiles.map((card) => ({ ...card, killSwitch: false })),
      proxies: given.proxies.map((card) => ({ basicAuth: false, username: '', ...card })),
      settings: new Map(),
    };
    // The page's clock is coarse; a batch of builds gives the time of one.
    const batch = () => {
      const start = performance.now();
      for (let run = 0; run < 50; run += 1) TLXReviewNotes.notesFor(answers);
      return (performance.now() - start) / 50;
    };
    const times = Array.from({ length: 9 }, batch).sort((a, b) => a - b);
    return { notes: TLXReviewNotes.notesFor(answers).map((note) => note.text), times };
  }, CROWDED);
  assert.deepEqual(shown, notes);
  // Every card carries a note of each kind, said once for all the cards.
  assert.deepEqual(shown.map((note) => note.split(/[:.]/)[0]), [
    'Proxies 1\u201310', 'Proxies 1\u201310', 'Proxies 4, 6, 8 and 10 have the same address and port as Proxy 2',
    'Profiles 1\u201310', 'Profiles 4, 6, 8 and 10 have the same name as Profile 2', 'URL / SiteTag',
  ]);
  t.diagnostic(`notes for 10 profiles and 10 proxies: ${times[4].toFixed(3)} ms a build ` +
    `(median of 9 batches of 50; slowest batch ${times[8].toFixed(3)} ms a build)`);
});

test('making the notes and the changes changes no answer, and each note and the changes are frozen', async (t) => {
  const page = await browser.open(t);
  const outcome = await page.evaluate(() => {
    const answers = {
      os: 'macos',
      url: ' htps://a b ',
      profiles: [{ name: ' Corp ', path: 'C:\\x.tlx', killSwitch: true }, { name: 'Corp', path: '' }],
      proxies: [{ name: '', host: '', port: '80', basicAuth: true, username: 'u', password: 'p' }],
      settings: new Map([['enable-dco', true], ['colour', 'blue']]),
    };
    const before = JSON.stringify({ ...answers, settings: [...answers.settings] });
    const notes = TLXReviewNotes.notesFor(answers);
    const changes = TLXChanges.changesSince(answers, { ...answers, url: '' });
    return {
      unchanged: JSON.stringify({ ...answers, settings: [...answers.settings] }) === before,
      frozen: [...notes, changes].every((value) => Object.isFrozen(value)),
      some: notes.length > 0 && changes.length > 0,
    };
  });
  assert.deepEqual(outcome, { unchanged: true, frozen: true, some: true });
});

test('after an open, a carried setting as the file gave it names the file; once chosen again, its platform',
  async (t) => {
    const page = await browser.open(t);
    const text = JSON.stringify({ settings: { 'hide-dock-icon': true, 'enforce-tls-1-3': true } });
    await o.dropFiles(page, [{ name: 'corp.tlxc', text }]);
    await page.locator('#step-body h1', { hasText: 'Review & Finish' }).waitFor();
    const carried = (label, os, origin) => `${label} is not offered for ${os} but is written: ${origin}.`;
    await w.chooseOs(page, 'ios');
    await w.goToStep(page, 'Review & Finish');
    assert.deepEqual(await notesShown(page), [
      carried('hide-dock-icon (macOS only)', 'iOS', 'it was in corp.tlxc'),
      carried('enforce-tls-1.3', 'iOS', 'it was in corp.tlxc'),
    ]);
    await w.chooseOs(page, 'macos');
    await w.goToStep(page, 'Settings');
    await w.chooseSetting(page, 'hide-dock-icon (macOS only)', 'No');
    await w.chooseOs(page, 'ios');
    await w.goToStep(page, 'Review & Finish');
    assert.deepEqual(await notesShown(page), [
      carried('hide-dock-icon (macOS only)', 'iOS', 'it was chosen for macOS'),
      carried('enforce-tls-1.3', 'iOS', 'it was in corp.tlxc'),
    ]);
  });
