'use strict';
// The builder: the document that a set of answers makes, for each platform.
const assert = require('node:assert/strict');
const { parseDocument, plistutilRoundTrip, readPlist } = require('../support/documents');
const { APP_CONFIG_EXAMPLE, APP_CONFIG_MOMENT, GLOBAL_CONFIG_EXAMPLE } = require('../support/expected');

function page(answers) {
  return TLXDocuments.build(answers);
}

const STAMP = /(<key>modifiedWhen<\/key>\n {2}<string>)\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z(<\/string>)/;

// The document's values without its time stamp, which only iOS has.
function members(text, os) {
  const { modifiedWhen, ...doc } = parseDocument(text, os);
  assert.equal(modifiedWhen === undefined, os !== 'ios');
  return doc;
}

const cases = [
  {
    name: 'Windows: the worked example of the global config file',
    arg: {
      os: 'windows',
      url: 'examplecorp',
      profiles: [{ name: 'Corp VPN', path: 'C:\\profiles\\corp.tlx' }],
      proxies: [{ name: 'Office', host: '10.1.2.3', port: '8080 ' }],
      settings: [['vpn-protocol', 'tcp'], ['seamless-tunnel', true], ['block-ipv6', 'yes'], ['timeout', '30']],
    },
    expected: GLOBAL_CONFIG_EXAMPLE,
  },
  {
    name: 'iOS: the worked example of the managed app config',
    arg: {
      os: 'ios',
      url: 'examplecorp',
      profiles: [{ name: 'Corp VPN', path: '/profiles/corp.tlx', killSwitch: true }],
      settings: [['theme', 'dark'], ['user_restrictions', true], ['battery-saver', true]],
    },
    check: (text) => {
      assert.match(text, STAMP);
      assert.equal(text.replace(STAMP, `$1${APP_CONFIG_MOMENT.toISOString()}$2`), APP_CONFIG_EXAMPLE);
      const values = readPlist(text);
      assert.deepEqual(plistutilRoundTrip(text), values);
    },
  },
  { name: 'nothing entered: "{}" for Windows', arg: { os: 'windows' }, expected: '{}' },
  {
    name: 'nothing entered: the time stamp alone for iOS',
    arg: { os: 'ios' },
    check: (text) => assert.deepEqual(members(text, 'ios'), {}),
  },
  {
    name: 'a kill switch ticked is not written for Windows',
    arg: { os: 'windows', profiles: [{ name: 'Corp VPN', killSwitch: true }] },
    check: (text) => assert.deepEqual(JSON.parse(text), { profiles: [{ profile_name: 'Corp VPN' }] }),
  },
  {
    name: 'user restrictions that say no are not written',
    arg: { os: 'ios', settings: [['user_restrictions', false], ['theme', 'dark']] },
    check: (text) => assert.deepEqual(members(text, 'ios'), { settings: { theme: 'dark' } }),
  },
];

// Each case gives cards and expects these members.
const CARD_CASES = [
  {
    name: 'a profile card of spaces is skipped; a name alone is written alone',
    profiles: [{ name: '   ', path: ' \u00a0 ' }, { name: 'Only name' }],
    expect: { profiles: [{ profile_name: 'Only name' }] },
  },
  {
    name: 'a proxy card without name and host is skipped whole',
    proxies: [{ port: '8080', username: 'admin', password: 'secret', basicAuth: true },
      { host: 'proxy.example.net' }],
    expect: { proxies: [{ proxy_host: 'proxy.example.net', basic_auth: false }] },
  },
  {
    name: 'every text is trimmed of Unicode white space, inner spaces stay',
    proxies: [{
      name: '\u3000Office\u00a0 one\u2003', host: '\ufeffhost ', username: ' admin ',
      password: '\u2029 s3cret \u2028', basicAuth: true,
    }],
    url: ' \u2002examplecorp\u00a0',
    expect: {
      proxies: [{ proxy_name: 'Office\u00a0 one', proxy_host: 'host', basic_auth: true,
        proxy_username: 'admin', proxy_password: 's3cret' }],
      'import-url': 'examplecorp',
    },
  },
  { name: 'a URL of spaces gives no import-url', url: '   ', expect: {} },
];

for (const os of ['windows', 'ios']) {
  for (const { name, expect, ...answers } of CARD_CASES) {
    cases.push({
      name: `${os}: ${name}`,
      arg: { os, ...answers },
      check: (text) => assert.deepEqual(members(text, os), expect),
    });
  }
}

// [port as entered, value written; undefined: no port member]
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
  cases.push({
    name: `${os}: digit-only ports become numbers, other ports stay text`,
    arg: { os, proxies: PORTS.map(([port], i) => ({ name: `p${i}`, port })) },
    check: (text) => {
      const { proxies } = members(text, os);
      assert.deepEqual(proxies.map((proxy) => proxy.proxy_port), PORTS.map(([, value]) => value));
      if (os === 'ios') assert.deepEqual(plistutilRoundTrip(text).proxies, proxies);
    },
  });
}

const ESCAPED = { name: 'Sales & "Support" <EU>', path: 'C:\\profiles\\corp.tlx' };
cases.push(
  {
    name: 'texts are escaped for JSON and nowhere else',
    arg: { os: 'windows', profiles: [ESCAPED] },
    check: (text) => {
      assert.match(text, /"profile_name": "Sales & \\"Support\\" <EU>",/);
      assert.match(text, /"profile_path": "C:\\\\profiles\\\\corp\.tlx"/);
    },
  },
  {
    name: 'texts are escaped for a property list and nowhere else',
    arg: { os: 'ios', profiles: [ESCAPED] },
    check: (text) => {
      assert.match(text, /<string>Sales &amp; "Support" &lt;EU&gt;<\/string>/);
      assert.match(text, /<string>C:\\profiles\\corp\.tlx<\/string>/);
    },
  },
  {
    name: 'the JSON writer escapes control characters and keeps the rest',
    arg: { os: 'windows', profiles: [{ name: 'q" b\\ s/ \b\f\t \u0001\u001f\u007f \u00e9\u2028 \u2713 \ud800' }] },
    check: (text) => {
      const line = text.split('\n').find((l) => l.includes('profile_name'));
      assert.equal(line, '      "profile_name": "q\\" b\\\\ s/ \\b\\f\\t \\u0001\\u001f\u007f é\u2028 ✓ \\ud800"');
      assert.equal(JSON.parse(text).profiles[0].profile_name,
        'q" b\\ s/ \b\f\t \u0001\u001f\u007f é\u2028 ✓ \ud800');
    },
  },
);

module.exports = { name: 'the builder', page, cases };
