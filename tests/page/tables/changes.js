'use strict';
// What the answers change in the file that was opened, listed on Review
// after the notes: the answers read from the file against the answers now.

function page({ before, now }) {
  return TLXDocuments.changes(before, now);
}

const OPENED = {
  os: 'windows',
  url: 'vpn.example.com',
  settings: [['security-level', 'legacy'], ['seamless-tunnel', false], ['enable-dco', true]],
  profiles: [{ name: 'Corp', path: 'C:\\old.tlx' }, { name: 'Sales', path: 'C:\\sales.tlx' }],
  proxies: [{ name: 'A', host: 'a.example', port: '8080', username: 'u', password: 'p' }, { host: 'b.example' },
    { host: 'c.example' }],
};

function changed(edit) {
  return { ...OPENED, ...edit };
}

// [case, the answers read from the file, the answers now, the changes]
const CHANGES = [
  ['the same answers', OPENED, OPENED, []],
  ['reordered settings, trimmed texts, a port with leading zeros, an empty card: no change', OPENED, changed({
    url: ' vpn.example.com ',
    settings: [['enable-dco', true], ['seamless-tunnel', false], ['security-level', 'legacy']],
    profiles: [{ name: ' Corp', path: 'C:\\old.tlx ' }, { name: 'Sales', path: 'C:\\sales.tlx' }, { path: ' ' }],
    proxies: [{ name: 'A', host: 'a.example', port: '08080', username: 'u', password: 'p' }, { host: 'b.example' },
      { host: 'c.example' }, {}],
  }), []],
  ['settings changed, added and removed', OPENED, changed({
    settings: [['security-level', 'insecure'], ['seamless-tunnel', true], ['theme', 'dark']],
  }), ['security-level: legacy \u2192 insecure', 'seamless-tunnel: false \u2192 true', 'enable-dco removed',
    'theme added: dark']],
  ['a card added, a path changed, the URL removed', OPENED, changed({
    url: '',
    profiles: [{ name: 'Corp', path: 'C:\\new.tlx' }, { name: 'Sales', path: 'C:\\sales.tlx' }],
    proxies: [...OPENED.proxies, { host: 'd.example', port: '3128' }],
  }), ['Proxy 4 added', 'Profile 1, path: C:\\old.tlx \u2192 C:\\new.tlx', 'import-url removed']],
  ['a card removed in the middle is that card alone', OPENED, changed({
    proxies: [OPENED.proxies[0], OPENED.proxies[2]],
  }), ['Proxy 2 removed']],
  ['fields added, removed and changed; a password is never shown', OPENED, changed({
    url: 'https://vpn.example.com',
    profiles: [{ name: 'Corp', path: 'C:\\old.tlx', killSwitch: true }, { name: 'Sales', path: 'C:\\sales.tlx' }],
    proxies: [{ name: 'A', host: 'a.example', basicAuth: true, password: 'q' }, { host: 'b.example', password: 'new' },
      { host: 'c.example', username: 'x' }],
  }), [
    'Proxy 1, port removed', 'Proxy 1, username removed', 'Proxy 1, password changed', 'Proxy 1, basic auth: No \u2192 Yes',
    'Proxy 2, password added', 'Proxy 3, username added: x', 'Profile 1, kill switch: No \u2192 Yes',
    'import-url: vpn.example.com \u2192 https://vpn.example.com',
  ]],
  ['a URL added and a card emptied', changed({ url: '' }), changed({
    url: 'examplecorp', profiles: [{ name: 'Corp', path: 'C:\\old.tlx' }, { name: ' ', path: '' }],
  }), ['Profile 2 removed', 'import-url added: examplecorp']],
  // The file gave Proxy 1's port as the text "8080", which is written as a
  // number, so the next save changes it.
  ['a port given as text is written as a number', { ...OPENED, portsAsText: [0] }, OPENED,
    ['Proxy 1, port: the text "8080" \u2192 the number 8080']],
  ['a port given as text, now another', { ...OPENED, portsAsText: [0] }, changed({
    proxies: [{ ...OPENED.proxies[0], port: '0080' }, ...OPENED.proxies.slice(1)],
  }), ['Proxy 1, port: the text "8080" \u2192 the number 80']],
  ['a port given as text that stays text', { ...OPENED, portsAsText: [1] }, changed({
    proxies: [OPENED.proxies[0], { host: 'b.example', port: 'http' }, OPENED.proxies[2]],
  }), ['Proxy 2, port added: http']],
  ['the platform changed', { ...OPENED, os: 'ios' }, OPENED, ['platform: iOS \u2192 Windows']],
  ['a JSON file opened before a platform was chosen', { ...OPENED, os: null }, OPENED, []],
];

module.exports = {
  name: 'the changes since an open',
  page,
  cases: CHANGES.map(([name, before, now, changes]) => ({ name, arg: { before, now }, expected: changes })),
};
