'use strict';
// The documents of the worked examples, line by line as [spaces, text].
const PLIST_HEADER = [
  [0, '<?xml version="1.0" encoding="UTF-8"?>'],
  [0, '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">'],
  [0, '<plist version="1.0">'],
];

function lines(table) {
  return table.map(([spaces, text]) => ' '.repeat(spaces) + text);
}

// A property list ends with a line feed after </plist>.
function plist(body) {
  return lines([...PLIST_HEADER, ...body, [0, '</plist>']]).join('\n') + '\n';
}

const WRITER_EXAMPLE = plist([
  [0, '<dict>'],
  [2, '<key>title</key>'],
  [2, "<string>Sales &amp; Support's &lt;EU&gt;</string>"],
  [2, '<key>port</key>'],
  [2, '<integer>8080</integer>'],
  [2, '<key>ratio</key>'],
  [2, '<real>2.5</real>'],
  [2, '<key>enabled</key>'],
  [2, '<true/>'],
  [2, '<key>empty</key>'],
  [2, '<array/>'],
  [2, '<key>list</key>'],
  [2, '<array>'],
  [4, '<dict>'],
  [6, '<key>a</key>'],
  [6, '<false/>'],
  [4, '</dict>'],
  [4, '<string>x</string>'],
  [2, '</array>'],
  [2, '<key>none</key>'],
  [2, '<dict/>'],
  [0, '</dict>'],
]);

// The global config file has no line feed after its last brace.
const GLOBAL_CONFIG_EXAMPLE = lines([
  [0, '{'],
  [2, '"settings": {'],
  [4, '"vpn-protocol": "tcp",'],
  [4, '"seamless-tunnel": true,'],
  [4, '"block-ipv6": "yes",'],
  [4, '"timeout": "30"'],
  [2, '},'],
  [2, '"proxies": ['],
  [4, '{'],
  [6, '"proxy_name": "Office",'],
  [6, '"proxy_host": "10.1.2.3",'],
  [6, '"proxy_port": 8080,'],
  [6, '"basic_auth": false'],
  [4, '}'],
  [2, '],'],
  [2, '"profiles": ['],
  [4, '{'],
  [6, '"profile_name": "Corp VPN",'],
  [6, '"profile_path": "C:\\\\profiles\\\\corp.tlx"'],
  [4, '}'],
  [2, '],'],
  [2, '"import-url": "examplecorp"'],
  [0, '}'],
]).join('\n');

const APP_CONFIG_EXAMPLE = plist([
  [0, '<dict>'],
  [2, '<key>modifiedWhen</key>'],
  [2, '<string>2026-05-06T07:08:09.010Z</string>'],
  [2, '<key>settings</key>'],
  [2, '<dict>'],
  [4, '<key>theme</key>'],
  [4, '<string>dark</string>'],
  [4, '<key>battery-saver</key>'],
  [4, '<true/>'],
  [2, '</dict>'],
  [2, '<key>user_restrictions</key>'],
  [2, '<dict>'],
  [4, '<key>all</key>'],
  [4, '<true/>'],
  [2, '</dict>'],
  [2, '<key>profiles</key>'],
  [2, '<array>'],
  [4, '<dict>'],
  [6, '<key>profile_name</key>'],
  [6, '<string>Corp VPN</string>'],
  [6, '<key>profile_path</key>'],
  [6, '<string>/profiles/corp.tlx</string>'],
  [6, '<key>kill_switch</key>'],
  [6, '<true/>'],
  [4, '</dict>'],
  [2, '</array>'],
  [2, '<key>import-url</key>'],
  [2, '<string>examplecorp</string>'],
  [0, '</dict>'],
]);

const APP_CONFIG_MOMENT = new Date('2026-05-06T07:08:09.010Z');

// The answers of the worked examples, as wizard.js enters them.
const GLOBAL_CONFIG_ANSWERS = {
  os: 'windows',
  url: 'examplecorp',
  profiles: [{ name: 'Corp VPN', path: 'C:\\profiles\\corp.tlx' }],
  proxies: [{ name: 'Office', host: '10.1.2.3', port: '8080 ', basicAuth: false }],
  settings: [['VPN protocol', 'TCP'], ['seamless-tunnel', 'Yes'], ['block-ipv6', 'Yes'], ['timeout', '30']],
};

// Entered at APP_CONFIG_MOMENT.
const APP_CONFIG_ANSWERS = {
  os: 'ios',
  url: 'examplecorp',
  profiles: [{ name: 'Corp VPN', path: '/profiles/corp.tlx', killSwitch: true }],
  settings: [['theme', 'dark'], ['user-restrictions (lock managed settings)', 'Yes'], ['battery-saver', 'Yes']],
};

// A Windows document whose one proxy has a name alone, and Review's note on it.
const NOTED_DOCUMENT = JSON.stringify({
  settings: { 'enable-dco': true },
  proxies: [{ proxy_name: 'Office', basic_auth: false }],
}, null, 2);
const NOTED_DOCUMENT_NOTES = ['Proxy 1 has no address.'];

module.exports = {
  plist,
  WRITER_EXAMPLE,
  GLOBAL_CONFIG_EXAMPLE,
  GLOBAL_CONFIG_ANSWERS,
  APP_CONFIG_EXAMPLE,
  APP_CONFIG_ANSWERS,
  APP_CONFIG_MOMENT,
  NOTED_DOCUMENT,
  NOTED_DOCUMENT_NOTES,
};
