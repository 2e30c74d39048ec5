'use strict';
// The two documents as the Review step shows them, made by driving the wizard.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const {
  checkWellFormedXml, parseDocument, plistutilRoundTrip, readPlist,
} = require('./support/documents');
const { APP_CONFIG_EXAMPLE, APP_CONFIG_MOMENT, GLOBAL_CONFIG_EXAMPLE } = require('./support/expected');
const w = require('./support/wizard');

const browser = useBrowser();

async function enterProxies(page, cards) {
  await w.goToStep(page, 'Proxy');
  for (let i = 0; i < cards.length; i += 1) {
    if (i > 0) await w.addCard(page);
    const { basicAuth, ...fields } = cards[i];
    await w.fillCard(page, i, fields);
    if (basicAuth) await w.chooseInCard(page, i, 'Basic auth', basicAuth);
  }
}

async function enterProfiles(page, cards) {
  await w.goToStep(page, 'Profile Import');
  for (let i = 0; i < cards.length; i += 1) {
    if (i > 0) await w.addCard(page);
    const { killSwitch, ...fields } = cards[i];
    await w.fillCard(page, i, fields);
    if (killSwitch) await w.cards(page).nth(i).locator('input[type="checkbox"]').check();
  }
}

async function enterUrl(page, text) {
  await w.goToStep(page, 'URL / SiteTag Import');
  await w.typeInto(page, w.field(page, 'URL / SiteTag'), text);
}

async function chooseSettings(page, choices) {
  await w.goToStep(page, 'Settings');
  for (const [label, option] of choices) await w.chooseSetting(page, label, option);
}

test('Windows: the worked example of the global config file', async (t) => {
  const page = await browser.open(t);
  await w.chooseOs(page, 'windows');
  await enterUrl(page, 'examplecorp');
  await enterProfiles(page, [
    { 'Profile name': 'Corp VPN', 'Path or https link to your .tlx file': 'C:\\profiles\\corp.tlx' },
  ]);
  await enterProxies(page, [{
    'Proxy name': 'Office', 'Proxy hostname or IP address': '10.1.2.3', 'Proxy port': '8080 ',
    basicAuth: 'No',
  }]);
  await chooseSettings(page, [
    ['VPN protocol', 'TCP'], ['seamless-tunnel', 'Yes'], ['block-ipv6', 'Yes'], ['timeout', '30'],
  ]);
  const text = await w.reviewText(page);
  assert.equal(text, GLOBAL_CONFIG_EXAMPLE);
  assert.equal(JSON.parse(text).proxies[0].proxy_port, 8080);
});

test('iOS: the worked example of the managed app config', async (t) => {
  const page = await browser.open(t, { clock: APP_CONFIG_MOMENT });
  await w.chooseOs(page, 'ios');
  await enterUrl(page, 'examplecorp');
  await enterProfiles(page, [{
    'Profile name': 'Corp VPN', 'Path or https link to your .tlx file': '/profiles/corp.tlx',
    killSwitch: true,
  }]);
  await chooseSettings(page, [
    ['theme', 'dark'], ['user-restrictions (lock managed settings)', 'Yes'], ['battery-saver', 'Yes'],
  ]);
  const text = await w.reviewText(page);
  assert.equal(text, APP_CONFIG_EXAMPLE);
  checkWellFormedXml(text);
  const values = {
    modifiedWhen: '2026-05-06T07:08:09.010Z',
    settings: { theme: 'dark', 'battery-saver': true },
    user_restrictions: { all: true },
    profiles: [{ profile_name: 'Corp VPN', profile_path: '/profiles/corp.tlx', kill_switch: true }],
    'import-url': 'examplecorp',
  };
  assert.deepEqual(readPlist(text), values);
  assert.deepEqual(plistutilRoundTrip(text), values);
});

test('nothing entered: "{}" for Windows, the time stamp alone for iOS', async (t) => {
  const page = await browser.open(t);
  await w.chooseOs(page, 'windows');
  assert.equal(await w.reviewText(page), '{}');
  await w.chooseOs(page, 'ios');
  const doc = readPlist(await w.reviewText(page));
  assert.deepEqual(Object.keys(doc), ['modifiedWhen']);
  assert.match(doc.modifiedWhen, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
});

// Each case enters its cards on a fresh page and expects these members.
const CARD_CASES = [
  {
    name: 'a profile card of spaces is skipped; a name alone is written alone',
    profiles: [{ 'Profile name': '   ', 'Path or https link to your .tlx file': ' \u00a0 ' },
      { 'Profile name': 'Only name' }],
    expect: { profiles: [{ profile_name: 'Only name' }] },
  },
  {
    name: 'a proxy card without name and host is skipped whole',
    proxies: [{ 'Proxy port': '8080', Username: 'admin', Password: 'secret', basicAuth: 'Yes' },
      { 'Proxy hostname or IP address': 'proxy.example.net' }],
    expect: { proxies: [{ proxy_host: 'proxy.example.net', basic_auth: false }] },
  },
  {
    name: 'every text is trimmed of Unicode white space, inner spaces stay',
    proxies: [{
      'Proxy name': '\u3000Office\u00a0 one\u2003', 'Proxy hostname or IP address': '\ufeffhost ',
      Username: ' admin ', Password: '\u2029 s3cret \u2028', basicAuth: 'Yes',
    }],
    url: ' \u2002examplecorp\u00a0',
    expect: {
      proxies: [{ proxy_name: 'Office\u00a0 one', proxy_host: 'host', basic_auth: true,
        proxy_username: 'admin', proxy_password: 's3cret' }],
      'import-url': 'examplecorp',
    },
  },
  {
    name: 'a URL of spaces gives no import-url',
    url: '   ',
    expect: {},
  },
];

for (const os of ['windows', 'ios']) {
  for (const c of CARD_CASES) {
    test(`${os}: ${c.name}`, async (t) => {
      const page = await browser.open(t);
      await w.chooseOs(page, os);
      if (c.url) await enterUrl(page, c.url);
      if (c.profiles) await enterProfiles(page, c.profiles);
      if (c.proxies) await enterProxies(page, c.proxies);
      const { modifiedWhen, ...doc } = parseDocument(await w.reviewText(page), os);
      assert.equal(modifiedWhen === undefined, os === 'windows');
      assert.deepEqual(doc, c.expect);
    });
  }
}

// [port as typed, value written; undefined: no port member]
const PORTS = [
  [' 443 ', 443],
  ['0080', 80],
  ['0', 0],
  ['9007199254740991', 9007199254740991],
  ['80a', '80a'],
  ['-1', '-1'],
  ['+80', '+80'],
  ['80 80', '80 80'],
  ['8O8O', '8O8O'],
  ['٤٤٣', '٤٤٣'],
  ['9007199254740993', '9007199254740993'],
  ['12345678901234567890123', '12345678901234567890123'],
  ['   ', undefined],
];

for (const os of ['macos', 'ios']) {
  test(`${os}: digit-only ports become numbers, other ports stay text`, async (t) => {
    // Ten cards at most, so the table is entered in pieces.
    for (let start = 0; start < PORTS.length; start += 10) {
      const ports = PORTS.slice(start, start + 10);
      const page = await browser.open(t);
      await w.chooseOs(page, os);
      await enterProxies(page, ports.map(([port], i) => ({ 'Proxy name': `p${i}`, 'Proxy port': port })));
      const text = await w.reviewText(page);
      const doc = parseDocument(text, os);
      assert.deepEqual(doc.proxies.map((proxy) => proxy.proxy_port), ports.map(([, value]) => value));
      if (os === 'ios') assert.deepEqual(plistutilRoundTrip(text).proxies, doc.proxies);
    }
  });
}

test('texts are escaped for each document kind and nowhere else', async (t) => {
  const page = await browser.open(t);
  const profile = {
    'Profile name': 'Sales & "Support" <EU>',
    'Path or https link to your .tlx file': 'C:\\profiles\\corp.tlx',
  };
  await w.chooseOs(page, 'windows');
  await enterProfiles(page, [profile]);
  const json = await w.reviewText(page);
  assert.match(json, /"profile_name": "Sales & \\"Support\\" <EU>",/);
  assert.match(json, /"profile_path": "C:\\\\profiles\\\\corp\.tlx"/);

  await w.chooseOs(page, 'ios');
  const xml = await w.reviewText(page);
  assert.match(xml, /<string>Sales &amp; "Support" &lt;EU&gt;<\/string>/);
  assert.match(xml, /<string>C:\\profiles\\corp\.tlx<\/string>/);
});

test('the JSON writer escapes control characters and keeps the rest', async (t) => {
  const page = await browser.open(t);
  await w.chooseOs(page, 'windows');
  await w.goToStep(page, 'Profile Import');
  // Control characters and broken surrogates cannot be typed; the value is set
  // in the page, with the input event that typing would send.
  await w.field(w.cards(page).first(), 'Profile name').evaluate((input) => {
    input.value = 'q" b\\ s/ \b\f\t \u0001\u001f\u007f \u00e9\u2028 \u2713 \ud800';
    input.dispatchEvent(new Event('input'));
  });
  const text = await w.reviewText(page);
  const line = text.split('\n').find((l) => l.includes('profile_name'));
  assert.equal(line, '      "profile_name": "q\\" b\\\\ s/ \\b\\f\\t \\u0001\\u001f\u007f é\u2028 ✓ \\ud800"');
  assert.equal(JSON.parse(text).profiles[0].profile_name, 'q" b\\ s/ \b\f\t \u0001\u001f\u007f é\u2028 ✓ \ud800');
});

test('a kill switch ticked for iOS is not written for Windows', async (t) => {
  const page = await browser.open(t);
  await w.chooseOs(page, 'ios');
  await enterProfiles(page, [{ 'Profile name': 'Corp VPN', killSwitch: true }]);
  await w.chooseOs(page, 'windows');
  assert.deepEqual(JSON.parse(await w.reviewText(page)), { profiles: [{ profile_name: 'Corp VPN' }] });
});

test('the Review step shows the document as plain text', async (t) => {
  const page = await browser.open(t, { clock: APP_CONFIG_MOMENT });
  await w.chooseOs(page, 'ios');
  const text = await w.reviewText(page);
  const shown = await page.evaluate(() => {
    const output = document.querySelector('#step-body > pre.output');
    return {
      children: output.childElementCount,
      lead: document.querySelector('#step-body > .lead').textContent,
      heading: document.querySelector('#step-body > h1').textContent,
    };
  });
  assert.deepEqual(shown, {
    children: 0,
    lead: 'Please review your final configuration:',
    heading: 'Review & Finish',
  });
  assert.ok(text.startsWith('<?xml version="1.0" encoding="UTF-8"?>\n'));
});
