'use strict';
// What an opened file holds that the next save does not write back: every
// such part is named, in the words of the Review notes, counting from one,
// in the "Not kept" list and in the status line alike (open-reading.test.js
// shows both for the readers' table).

function page({ text, chosen }) {
  return TLXDocuments.read(text, chosen).notKept;
}

const HEAD = '<?xml version="1.0" encoding="UTF-8"?>\n' +
  '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n';

function appConfig(body) {
  return HEAD + '<plist version="1.0">\n<dict>\n' + body.join('\n') + '\n</dict>\n</plist>\n';
}

const cases = [
  {
    name: 'members the wizard does not know, at the top, in settings and on a card',
    arg: {
      chosen: 'windows',
      text: JSON.stringify({
        comment: 'edited by hand',
        settings: { theme: 'dark', colour: ['red'] },
        profiles: [{ profile_name: 'A' }, { profile_name: 'B', note: 'old' }],
        proxies: [{ proxy_host: 'h', comment: 'old' }, 'p2'],
      }),
    },
    expected: ['"comment"', 'settings: "colour"', 'Profile 2: "note"', 'Proxy 1: "comment"',
      'Proxy 2'],
  },
  {
    name: 'values of types the documents do not use there',
    arg: {
      chosen: 'macos',
      text: JSON.stringify({
        settings: { timeout: 45, theme: null, user_restrictions: true },
        proxies: [{ proxy_host: 'p1', basic_auth: 'yes', proxy_port: -1 }, { proxy_host: 'p2', proxy_port: 80.5 }],
        profiles: { profile_name: 'not a list' },
        'import-url': ['a'],
        user_restrictions: { all: true },
        modifiedWhen: '2026-05-06T07:08:09.010Z',
      }),
    },
    expected: ['settings: "timeout"', 'settings: "theme"', 'settings: "user_restrictions"',
      'Proxy 1: "basic_auth"', 'Proxy 1: "proxy_port"', 'Proxy 2: "proxy_port"', '"profiles"', '"import-url"',
      '"user_restrictions"', '"modifiedWhen"'],
  },
  {
    name: 'a proxy with a port, a user name and a password but neither name nor host',
    arg: {
      chosen: 'windows',
      text: JSON.stringify({
        proxies: [{ proxy_host: 'kept' },
          { proxy_port: 3128, basic_auth: true, proxy_username: 'svc', proxy_password: 'secret' },
          { proxy_port: '  ', proxy_password: 'only' }, { basic_auth: true }],
      }),
    },
    expected: [
      'Proxy 2 has a port, a user name and a password but no name and no address, so it is left out',
      'Proxy 3 has a password but no name and no address, so it is left out',
      'Proxy 4 has Basic auth set to Yes but no name and no address, so it is left out'],
  },
  {
    name: 'a profile that holds only a kill switch',
    arg: {
      text: appConfig(['<key>profiles</key>', '<array>',
        '<dict><key>profile_name</key><string>a</string></dict>',
        '<dict><key>kill_switch</key><true/></dict>',
        '<dict><key>kill_switch</key><false/></dict>', '</array>']),
    },
    expected: ['Profile 2 has the kill switch ticked but no name and no path, so it is left out'],
  },
  {
    name: 'a kill switch in a global config file',
    arg: { chosen: 'windows', text: '{"profiles": [{"profile_name": "a", "kill_switch": true}]}' },
    expected: ['Profile 1: "kill_switch"'],
  },
  {
    name: 'keys given twice in JSON',
    arg: {
      chosen: 'windows',
      text: '{"import-url": "first", "settings": {"theme": "dark", "theme": "light", "theme": "system"},\n' +
        ' "proxies": [{"proxy_host": "a", "proxy_host": "b"}], "import-url": "second"}',
    },
    expected: ['import-url given twice; the last value is kept',
      'settings: theme given 3 times; the last value is kept',
      'Proxy 1: proxy_host given twice; the last value is kept'],
  },
  {
    // Braces and quotes inside strings are text; a key is the same however
    // it is spelled.
    name: 'keys given twice in JSON beside strings that hold braces, quotes and escapes',
    arg: {
      chosen: 'windows',
      text: '{"settings": {"theme": "dark", "th\\u0065me": "light"},\n' +
        ' "profiles": [{"profile_name": "x}\\"{", "profile_path": "C:\\\\a\\\\"},\n' +
        '  {"profile_name": "{", "profile_name": "}"}], "import-url": "{\\"}"}',
    },
    expected: ['settings: theme given twice; the last value is kept',
      'Profile 2: profile_name given twice; the last value is kept'],
  },
  {
    // A text's colons are counted against its value's; a dropped member's
    // colons are missing from the value, and escaped colons are only in it.
    name: 'keys given twice in JSON whose texts hold colons, plain and escaped',
    arg: {
      chosen: 'windows',
      text: '{"profiles": [{"profile_name": "a:b", "profile_name": "c"}, {"profile_name": "d:e:f"}],\n' +
        ' "import-url": "https://vpn.example.com:8443/"}',
    },
    expected: ['Profile 1: profile_name given twice; the last value is kept'],
  },
  {
    name: 'a key given twice whose escaped colons make up for the member dropped',
    arg: { chosen: 'windows', text: '{"settings": {"theme": "\\u003a", "theme": "\\u003a"}}' },
    expected: ['settings: theme given twice; the last value is kept'],
  },
  {
    name: 'no key given twice, with strings that hold braces, quotes and escapes',
    arg: {
      chosen: 'windows',
      text: '{"profiles": [{"profile_name": "}\\"", "profile_path": "C:\\\\"},\n' +
        ' {"profile_name": "{\\\\", "profile_path": "\\"profile_name\\": {"}], "import-url": "x"}',
    },
    expected: [],
  },
  {
    name: 'keys given twice in a property list',
    arg: {
      text: appConfig(['<key>settings</key>',
        '<dict><key>theme</key><string>dark</string><key>theme</key><string>light</string></dict>',
        '<key>profiles</key>',
        '<array><dict><key>profile_name</key><string>a</string><key>profile_name</key><string>b</string></dict></array>',
        '<key>user_restrictions</key>', '<dict><key>all</key><true/><key>all</key><true/></dict>']),
    },
    expected: ['settings: theme given twice; the last value is kept',
      'Profile 1: profile_name given twice; the last value is kept',
      'user_restrictions: all given twice; the last value is kept'],
  },
  {
    // The repeats of a member that a later one of the same key replaced are
    // lost with it: only the member given twice is named, never the one kept.
    name: 'keys given twice inside a member that is itself given again',
    arg: {
      chosen: 'windows',
      text: '{"proxies": [{"proxy_name": "a", "proxy_name": "b"}], "proxies": [{"proxy_name": "c"}],\n' +
        ' "settings": {"theme": "dark", "theme": "light"}, "settings": {"theme": "system"},\n' +
        ' "profiles": [{"profile_name": "p", "profile_path": "/a"}, {"profile_name": "q", "x": {"y": 1, "y": 2},\n' +
        ' "x": 3}]}',
    },
    expected: ['proxies given twice; the last value is kept', 'settings given twice; the last value is kept',
      'Profile 2: x given twice; the last value is kept', 'Profile 2: "x"'],
  },
  {
    name: 'keys given twice inside a member given again, in a property list',
    arg: {
      text: appConfig(['<key>settings</key>',
        '<dict><key>theme</key><string>dark</string><key>theme</key><string>light</string></dict>',
        '<key>settings</key>', '<dict><key>theme</key><string>system</string></dict>']),
    },
    expected: ['settings given twice; the last value is kept'],
  },
  {
    name: 'spaces around texts, a password included',
    arg: {
      chosen: 'windows',
      text: JSON.stringify({
        proxies: [{ proxy_name: 'office', proxy_host: ' h ', proxy_port: ' 80', proxy_password: ' s3cret ' },
          { proxy_host: 'p', proxy_username: '\t' }],
        profiles: [{ profile_name: 'Corp ', profile_path: 'C:\\corp.tlx' }],
        'import-url': ' examplecorp\n',
      }),
    },
    expected: ['Proxy 1, host: the spaces around it are not kept',
      'Proxy 1, port: the spaces around it are not kept', 'Proxy 1, password: the spaces around it are not kept',
      'Proxy 2, username: it holds only spaces, which are not kept',
      'Profile 1, name: the spaces around it are not kept', 'URL / SiteTag: the spaces around it are not kept'],
  },
  {
    name: 'user_restrictions that says false',
    arg: {
      text: appConfig(['<key>user_restrictions</key>', '<dict><key>all</key><false/><key>apps</key><true/></dict>']),
    },
    expected: ['user_restrictions: "all" is false, which is the default and not written',
      'user_restrictions: "apps"'],
  },
  {
    name: 'a date, a real number and data in a managed app config',
    arg: {
      text: appConfig(['<key>modifiedWhen</key>', '<date>2026-01-01T00:00:00Z</date>',
        '<key>settings</key>', '<dict><key>timeout</key><real>45.5</real></dict>',
        '<key>extra</key>', '<data>AAAA</data>']),
    },
    expected: ['"modifiedWhen"', 'settings: "timeout"', '"extra"'],
  },
  {
    name: 'a file of which everything is kept',
    arg: {
      text: appConfig(['<key>modifiedWhen</key>', '<string>2026-01-01T00:00:00Z</string>',
        '<key>proxies</key>', '<array/>', '<key>profiles</key>', '<array><dict/></array>',
        '<key>import-url</key>', '<string>line1&#13;line2</string>']),
    },
    expected: [],
  },
  {
    name: 'a global config file for no platform in particular',
    arg: { text: '{"comment": "x", "import-url": "y"}' },
    expected: ['"comment"'],
  },
];

module.exports = { name: 'what an opened file does not keep', page, cases };
