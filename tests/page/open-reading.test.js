'use strict';
// What an opened document puts into the wizard: which members are kept,
// which platform it opens as, and which texts are refused outright.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const { bridgeScript } = require('./support/bridge');
const { parseDocument, readPlist } = require('./support/documents');
const { plist } = require('./support/expected');
const o = require('./support/opening');
const w = require('./support/wizard');

const browser = useBrowser();

// A property list around the given body lines, as [spaces, text].
function appConfig(lines) {
  return plist([[0, '<dict>'], ...lines.map((line) => [2, line]), [0, '</dict>']]);
}

async function openPage(t) {
  return browser.open(t, { initScripts: [bridgeScript(o.WAITING_HOST)] });
}

// Each case opens `text` as `file` (after choosing `chosen`, if given) and
// expects the status, the step shown, the document that the Review step then
// shows (without its time stamp) and the places listed as not kept.
const READING_CASES = [
  {
    name: 'a hand-edited file with members the wizard does not know',
    file: 'edited.tlxc',
    chosen: 'windows',
    text: JSON.stringify({
      comment: 'edited by hand',
      settings: { theme: 'dark', 'x-beta': true },
      profiles: [{ profile_name: 'A' }, { profile_name: 'B' }, { profile_name: 'C', note: 'old' }],
      'import-url': 'examplecorp',
    }),
    status: 'Opened edited.tlxc. Not kept from edited.tlxc: "comment"; Profile 3: "note"',
    doc: {
      settings: { theme: 'dark', 'x-beta': true },
      profiles: [{ profile_name: 'A' }, { profile_name: 'B' }, { profile_name: 'C' }],
      'import-url': 'examplecorp',
    },
    notKept: ['"comment"', 'Profile 3: "note"'],
  },
  {
    name: 'values of types the documents do not use there',
    file: 'types.tlxc',
    chosen: 'macos',
    text: JSON.stringify({
      settings: { timeout: 45, theme: null, 'block-ipv6': 'yes', user_restrictions: true },
      proxies: [
        { proxy_host: 'p1', basic_auth: 'yes', proxy_port: -1 },
        'p2',
        { proxy_host: 'p3', proxy_port: 80.5, proxy_name: 7 },
        { proxy_host: 'p4', proxy_port: 12345678901234567890 },
      ],
      profiles: { profile_name: 'not a list' },
      'import-url': ['a'],
      user_restrictions: { all: true },
      modifiedWhen: '2026-05-06T07:08:09.010Z',
    }),
    status: 'Opened types.tlxc. Not kept from types.tlxc: settings: "timeout"; settings: "theme"; ' +
      'settings: "user_restrictions"; Proxy 1: "basic_auth"; Proxy 1: "proxy_port"; Proxy 2; ' +
      'Proxy 3: "proxy_port"; Proxy 3: "proxy_name"; Proxy 4: "proxy_port"; "profiles"; ' +
      '"import-url"; "user_restrictions"; "modifiedWhen"',
    doc: {
      settings: { 'block-ipv6': 'yes' },
      proxies: [{ proxy_host: 'p1', basic_auth: false }, { proxy_host: 'p3', basic_auth: false },
        { proxy_host: 'p4', basic_auth: false }],
    },
    notKept: ['settings: "timeout"', 'settings: "theme"', 'settings: "user_restrictions"',
      'Proxy 1: "basic_auth"', 'Proxy 1: "proxy_port"', 'Proxy 2', 'Proxy 3: "proxy_port"',
      'Proxy 3: "proxy_name"', 'Proxy 4: "proxy_port"', '"profiles"', '"import-url"',
      '"user_restrictions"', '"modifiedWhen"'],
  },
  {
    name: 'numbers as texts and texts as numbers',
    file: 'numbers.tlxc',
    chosen: 'windows',
    text: JSON.stringify({
      settings: { 'seamless-tunnel': 'true', timeout: '45', 'launch-at-startup': false },
      proxies: [{ proxy_name: 'a', proxy_port: '0080' }, { proxy_name: 'b', proxy_port: 8080 },
        { proxy_name: 'c', proxy_port: ' 80a ' }],
    }),
    status: 'Opened numbers.tlxc. Not kept from numbers.tlxc: Proxy 3, port: the spaces around it are not kept',
    doc: {
      settings: { 'seamless-tunnel': 'true', timeout: '45', 'launch-at-startup': false },
      proxies: [{ proxy_name: 'a', proxy_port: 80, basic_auth: false },
        { proxy_name: 'b', proxy_port: 8080, basic_auth: false },
        { proxy_name: 'c', proxy_port: '80a', basic_auth: false }],
    },
    notKept: ['Proxy 3, port: the spaces around it are not kept'],
  },
  {
    name: 'a kill switch in a global config file',
    file: 'kill.tlxc',
    chosen: 'windows',
    text: '{"profiles": [{"profile_name": "a", "kill_switch": true}]}',
    status: 'Opened kill.tlxc. Not kept from kill.tlxc: Profile 1: "kill_switch"',
    doc: { profiles: [{ profile_name: 'a' }] },
    notKept: ['Profile 1: "kill_switch"'],
  },
  {
    name: 'a managed app config with a date, a real number, data and extra restrictions',
    file: 'phones.plist',
    chosen: 'windows',
    text: appConfig([
      '<key>modifiedWhen</key>', '<date>2026-01-01T00:00:00Z</date>',
      '<key>settings</key>',
      '<dict><key>theme</key><string>dark</string><key>timeout</key><integer>45</integer></dict>',
      '<key>user_restrictions</key>', '<dict><key>all</key><true/><key>apps</key><true/></dict>',
      '<key>proxies</key>',
      '<array><dict><key>proxy_host</key><string>h</string><key>proxy_port</key><integer>3128</integer>' +
        '<key>basic_auth</key><true/></dict>' +
        '<dict><key>proxy_host</key><string>r</string><key>proxy_port</key><real>80.5</real></dict></array>',
      '<key>profiles</key>',
      '<array><dict><key>profile_name</key><string>Corp &amp; Co</string>' +
        '<key>kill_switch</key><true/></dict></array>',
      '<key>import-url</key>', '<string>examplecorp</string>',
      '<key>extra</key>', '<data>AAAA</data>',
    ]),
    status: 'Opened phones.plist. Not kept from phones.plist: "modifiedWhen"; settings: "timeout"; ' +
      'user_restrictions: "apps"; Proxy 2: "proxy_port"; "extra"',
    os: 'ios',
    doc: {
      settings: { theme: 'dark' },
      user_restrictions: { all: true },
      proxies: [{ proxy_host: 'h', proxy_port: 3128, basic_auth: true }, { proxy_host: 'r', basic_auth: false }],
      profiles: [{ profile_name: 'Corp & Co', kill_switch: true }],
      'import-url': 'examplecorp',
    },
    notKept: ['"modifiedWhen"', 'settings: "timeout"', 'user_restrictions: "apps"', 'Proxy 2: "proxy_port"',
      '"extra"'],
  },
  {
    name: 'empty lists and empty cards',
    file: 'empty.plist',
    text: appConfig(['<key>proxies</key>', '<array/>', '<key>profiles</key>', '<array><dict/></array>',
      '<key>user_restrictions</key>', '<dict><key>all</key><true/></dict>']),
    status: 'Opened empty.plist.',
    os: 'ios',
    doc: { user_restrictions: { all: true } },
    notKept: [],
  },
];

// Which platform a global config file opens as: [case, chosen before, settings, platform].
const PLATFORM_CASES = [
  ['a macOS-only key, nothing chosen', null, { 'hide-dock-icon': true }, 'macos'],
  ['a Windows-only key, iOS chosen', 'ios', { 'enable-dco': true, theme: 'dark' }, 'windows'],
  ['a Windows-only key, macOS chosen', 'macos', { 'enable-dco': true }, 'macos'],
  ['keys of both, Windows chosen', 'windows', { 'enable-dco': true, 'hide-dock-icon': true }, 'windows'],
  ['keys of both, nothing chosen', null, { 'enable-dco': true, 'hide-dock-icon': true }, null],
  ['shared and iOS keys only, iOS chosen', 'ios', { theme: 'dark', 'battery-saver': true }, null],
  ['no settings, nothing chosen', null, undefined, null],
];

for (const c of READING_CASES) {
  test(`reading ${c.name}`, async (t) => {
    const page = await openPage(t);
    if (c.chosen) await w.chooseOs(page, c.chosen);
    await o.openThroughHost(page, o.hostFile('/srv/' + c.file, c.text));
    await w.waitForStatus(page, c.status);
    assert.equal(await w.currentStep(page), 5);
    const os = c.os || c.chosen;
    const { modifiedWhen, ...doc } = parseDocument(await page.locator('pre.output').textContent(), os);
    assert.equal(modifiedWhen === undefined, os !== 'ios');
    assert.deepEqual(doc, c.doc);
    assert.deepEqual(await o.notKeptList(page), c.notKept);
    if (c.notKept.length > 0) {
      assert.equal(await page.textContent('.not-kept p'), `Not kept from ${c.file}:`);
    }
  });
}

for (const [name, chosen, settings, os] of PLATFORM_CASES) {
  test(`a global config file with ${name} opens as ${os || 'no platform'}`, async (t) => {
    const page = await openPage(t);
    if (chosen) await w.chooseOs(page, chosen);
    const text = JSON.stringify(settings ? { settings, 'import-url': 'x' } : { 'import-url': 'x' });
    await o.openThroughHost(page, o.hostFile('/srv/site.tlxc', text));
    if (os) {
      await w.waitForStatus(page, 'Opened site.tlxc.');
      assert.equal(await w.currentStep(page), 5);
      await w.goToStep(page, 'Welcome');
      assert.deepEqual(await page.locator('.os-option.selected').allTextContents(),
        [{ windows: 'Windows', macos: 'macOS' }[os]]);
      return;
    }
    await w.waitForStatus(page, 'Opened site.tlxc. Choose Windows or macOS for it.');
    assert.equal(await w.currentStep(page), 0);
    assert.equal(await page.locator('.os-option.selected').count(), 0);
    assert.equal(await page.locator('#next').isDisabled(), true);
    // The answers are loaded and wait for the choice.
    await w.chooseOs(page, 'macos');
    assert.deepEqual(JSON.parse(await w.reviewText(page)), settings ? { settings, 'import-url': 'x' } : { 'import-url': 'x' });
  });
}

// [file, text, reason]; the readers' own tables hold many more.
const REFUSED = [
  ['notes.tlxc', 'name = value', 'it is not valid JSON (line 1, column 1: a value was expected)'],
  ['list.tlxc', '[{"settings": {}}]', 'its top level is an array, not an object'],
  ['quoted.tlxc', '"text"', 'its top level is a string, not an object'],
  ['null.tlxc', 'null', 'its top level is null, not an object'],
  ['empty.tlxc', '', 'it is empty'],
  ['blank.plist', ' \n\t ', 'it is empty'],
  ['broken.plist', '<plist><dict>',
    'it is not well-formed XML (line 1, column 14: the text ends inside the <dict> opened at line 1, column 8)'],
  ['page.plist', '<html><body/></html>', 'its root element is <html>, not <plist> (line 1, column 1)'],
  ['array.plist', '<plist version="1.0"><array/></plist>', 'its <plist> holds <array>, not <dict>'],
  ['true.plist', '<plist version="1.0"><true/></plist>', 'its <plist> holds <true>, not <dict>'],
  ['none.plist', '<plist/>', 'its <plist> holds no value (line 1, column 1)'],
  ['two.plist', '<plist><dict/><dict/></plist>', 'its <plist> holds more than one value (line 1, column 15)'],
  ['nested.plist', appConfig(['<key>proxies</key>', '<array><dict><key>proxy_host</key></dict></array>']),
    'the <key> "proxy_host" has no value (line 6, column 16)'],
  ['laughs.plist', '<!DOCTYPE plist [<!ENTITY a "b">]><plist><dict/></plist>',
    'it declares entities, which a property list does not use (line 1, column 18)'],
];

test('a text that is no document is refused and the answers stay as they were', async (t) => {
  const page = await openPage(t);
  const dialogs = o.answerDialogs(page, false);
  await w.chooseOs(page, 'ios');
  await w.goToStep(page, 'URL / SiteTag Import');
  await w.typeInto(page, w.field(page, 'URL / SiteTag'), 'examplecorp');
  await w.goToStep(page, 'Settings');
  await w.chooseSetting(page, 'theme', 'dark');
  for (const [file, text, reason] of REFUSED) {
    await o.openThroughHost(page, o.hostFile('/srv/' + file, text));
    await w.waitForStatus(page, `Could not open ${file}: ${reason}.`);
    assert.equal(await w.currentStep(page), 4, file);
  }
  assert.deepEqual(dialogs, [], 'nothing is asked before a file is read');
  const { modifiedWhen, ...doc } = parseDocument(await w.reviewText(page), 'ios');
  assert.deepEqual(doc, { settings: { theme: 'dark' }, 'import-url': 'examplecorp' });
});

test('the cards show what was read, and past ten all are loaded', async (t) => {
  const page = await openPage(t);
  const proxies = Array.from({ length: 12 }, (_, i) => ({
    proxy_name: `p${i}`, proxy_host: `h${i}`, proxy_port: i === 0 ? '0080' : 3000 + i, basic_auth: i === 1,
    proxy_username: i === 2 ? 'admin' : undefined, proxy_password: i === 2 ? 's3cret' : undefined,
  }));
  const text = JSON.stringify({ settings: { 'enable-dco': true }, proxies });
  await o.openThroughHost(page, o.hostFile('/srv/many.tlxc', text));
  await w.waitForStatus(page, 'Opened many.tlxc.');
  await w.goToStep(page, 'Proxy');
  assert.equal(await w.cards(page).count(), 12);
  const card = (i) => w.cards(page).nth(i);
  assert.equal(await w.field(card(0), 'Proxy port').inputValue(), '0080');
  assert.equal(await w.field(card(11), 'Proxy port').inputValue(), '3011');
  assert.equal(await w.field(card(11), 'Proxy name').inputValue(), 'p11');
  assert.equal(await w.field(card(2), 'Username').inputValue(), 'admin');
  assert.equal(await w.field(card(2), 'Password').inputValue(), 's3cret');
  assert.deepEqual(await card(1).locator('.opt.selected').allTextContents(), ['Yes']);
  assert.equal(await page.locator('.add-btn').isDisabled(), true);

  // "+" stays disabled until the list is below ten again.
  for (const count of [11, 10, 9]) {
    await card(0).locator('.remove').click();
    assert.equal(await w.cards(page).count(), count);
    assert.equal(await page.locator('.add-btn').isDisabled(), count >= 10, `${count} cards`);
  }
  assert.equal(await w.field(card(0), 'Proxy name').inputValue(), 'p3');
});

test('a kill switch from a managed app config is ticked on its card', async (t) => {
  const page = await openPage(t);
  const text = appConfig(['<key>profiles</key>', '<array>',
    '<dict><key>profile_name</key><string>a</string><key>kill_switch</key><true/></dict>',
    '<dict><key>profile_path</key><string>/b.tlx</string><key>kill_switch</key><false/></dict>',
    '</array>']);
  await o.openThroughHost(page, o.hostFile('/srv/k.plist', text));
  await w.waitForStatus(page, 'Opened k.plist.');
  await w.goToStep(page, 'Profile Import');
  const boxes = page.locator('.card input[type="checkbox"]');
  assert.deepEqual([await boxes.nth(0).isChecked(), await boxes.nth(1).isChecked()], [true, false]);
  assert.equal(await w.field(w.cards(page).nth(1), 'Path or https link to your .tlx file').inputValue(), '/b.tlx');
});

test('a stored value outside the options shows as one more chosen option', async (t) => {
  const page = await openPage(t);
  await w.chooseOs(page, 'windows');
  const settings = { timeout: '45', 'block-ipv6': true, theme: '', 'seamless-tunnel': 'yes', 'vpn-protocol': 'tcp' };
  await o.openThroughHost(page, o.hostFile('/srv/odd.tlxc', JSON.stringify({ settings })));
  await w.waitForStatus(page, 'Opened odd.tlxc.');
  await w.goToStep(page, 'Settings');
  const box = (label) => page.locator(`.setting:has(.setting-label:text-is(${JSON.stringify(label)})) .opt`)
    .evaluateAll((buttons) => buttons.map((b) => `${b.textContent}:${b.className}`));
  assert.deepEqual(await box('timeout'), ['10:opt', '30:opt', '60:opt', '120:opt', '0 (continuous retry):opt',
    '45:opt selected']);
  assert.deepEqual(await box('block-ipv6'), ['Yes:opt', 'No:opt', 'true:opt selected']);
  assert.deepEqual(await box('theme'), ['system:opt', 'light:opt', 'dark:opt', '"":opt selected']);
  assert.deepEqual(await box('seamless-tunnel'), ['Yes:opt', 'No:opt', 'yes:opt selected']);
  assert.deepEqual(await box('VPN protocol'), ['adaptive:opt', 'TCP:opt selected', 'UDP:opt']);

  // The odd value is written back unchanged until it is replaced or withdrawn.
  assert.deepEqual(JSON.parse(await w.reviewText(page)).settings, settings);
  await w.goToStep(page, 'Settings');
  await w.chooseSetting(page, 'timeout', '30');
  assert.deepEqual(await box('timeout'), ['10:opt', '30:opt selected', '60:opt', '120:opt', '0 (continuous retry):opt']);
  await w.chooseSetting(page, 'block-ipv6', 'true');
  assert.deepEqual(await box('block-ipv6'), ['Yes:opt', 'No:opt default']);
  assert.deepEqual(JSON.parse(await w.reviewText(page)).settings,
    { timeout: '30', theme: '', 'seamless-tunnel': 'yes', 'vpn-protocol': 'tcp' });
});

test('a carriage return opened from a property list is saved as it was', async (t) => {
  const page = await openPage(t);
  const text = appConfig(['<key>modifiedWhen</key>', '<string>2026-01-01T00:00:00.000Z</string>',
    '<key>profiles</key>', '<array>', '  <dict>', '    <key>profile_name</key>',
    '    <string>line1&#13;line2</string>', '    <key>profile_path</key>', '    <string>a&#13;\nb</string>',
    '  </dict>', '</array>']);
  await o.openThroughHost(page, o.hostFile('/srv/cr.plist', text));
  await w.waitForStatus(page, 'Opened cr.plist.');
  const shown = await page.locator('pre.output').textContent();
  const stamp = /<string>(\d{4}-[^<]*Z)<\/string>/.exec(shown)[1];
  assert.equal(shown, text.replace('2026-01-01T00:00:00.000Z', stamp));
  assert.deepEqual(readPlist(shown).profiles, [{ profile_name: 'line1\rline2', profile_path: 'a\r\nb' }]);
});
