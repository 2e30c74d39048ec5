'use strict';
// What the Settings step must offer, written out independently of the page's
// own catalogue: [key, label, options as [value, button label], default].
const YES_NO = [[true, 'Yes'], [false, 'No']];
const YES_NO_TEXT = [['yes', 'Yes'], ['no', 'No']];

const SETTINGS = {
  'vpn-protocol': ['VPN protocol', [['adaptive', 'adaptive'], ['tcp', 'TCP'], ['udp', 'UDP']], 'adaptive'],
  timeout: ['timeout', [['10', '10'], ['30', '30'], ['60', '60'], ['120', '120'],
    ['0', '0 (continuous retry)']], '60'],
  'launch-at-startup': ['launch-at-startup', YES_NO, true],
  'connect-on-launch': ['connect-on-launch', YES_NO, true],
  'seamless-tunnel': ['seamless-tunnel', YES_NO, false],
  minimize_on_launch: ['minimize-on-launch', YES_NO, true],
  'captive-portal-detection': ['captive-portal-detection', YES_NO, true],
  'software-update': ['software-update', [['daily', 'daily'], ['weekly', 'weekly'],
    ['monthly', 'monthly'], ['never', 'never']], 'daily'],
  theme: ['theme', [['system', 'system'], ['light', 'light'], ['dark', 'dark']], 'system'],
  'tray-icon-style': ['tray-icon-style', [['monochrome', 'monochrome'], ['colorful', 'colorful']],
    'monochrome'],
  'enable-dco': ['enable-dco (Windows only)', YES_NO, false],
  'disconnect-confirmation': ['disconnect-confirmation', YES_NO, true],
  'security-level': ['security-level', [['preferred', 'preferred'], ['legacy', 'legacy'],
    ['insecure', 'insecure']], 'legacy'],
  'enforce-tls-1-3': ['enforce-tls-1.3', YES_NO, false],
  'block-ipv6': ['block-ipv6', YES_NO_TEXT, 'no'],
  'google-dns-fallback': ['google-dns-fallback', YES_NO, true],
  'allow-local-dns': ['allow-local-dns (Windows only)', YES_NO, false],
  'enable-crash-reporting': ['enable-crash-reporting', YES_NO, false],
  'hide-dock-icon': ['hide-dock-icon (macOS only)', YES_NO, false],
  'confirmation-dialogs': ['confirmation-dialogs', [['all', 'all'], ['none', 'none'],
    ['on-disconnect', 'on-disconnect'], ['on-reconnect', 'on-reconnect']], 'all'],
  'battery-saver': ['battery-saver', YES_NO, false],
  'connect-via': ['connect-via', [['any', 'any'], ['wifi', 'wifi'], ['cellular', 'cellular']], 'any'],
  allowUnusedAddrFamilies: ['allowUnusedAddrFamilies (IPv6)', YES_NO_TEXT, 'yes'],
  'use-system-browser': ['use-system-browser', YES_NO, false],
  'l2-reachability': ['l2-reachability', YES_NO, true],
  user_restrictions: ['user-restrictions (lock managed settings)', YES_NO, false],
};

const ORDER = {
  windows: ['vpn-protocol', 'timeout', 'launch-at-startup', 'connect-on-launch', 'seamless-tunnel',
    'minimize_on_launch', 'captive-portal-detection', 'software-update', 'theme', 'tray-icon-style',
    'enable-dco', 'disconnect-confirmation', 'security-level', 'enforce-tls-1-3', 'block-ipv6',
    'google-dns-fallback', 'allow-local-dns', 'enable-crash-reporting'],
  macos: ['vpn-protocol', 'timeout', 'launch-at-startup', 'connect-on-launch', 'seamless-tunnel',
    'captive-portal-detection', 'software-update', 'theme', 'tray-icon-style', 'hide-dock-icon',
    'confirmation-dialogs', 'security-level', 'enforce-tls-1-3', 'block-ipv6',
    'google-dns-fallback'],
  ios: ['vpn-protocol', 'timeout', 'battery-saver', 'connect-via', 'captive-portal-detection', 'theme',
    'confirmation-dialogs', 'security-level', 'allowUnusedAddrFamilies', 'google-dns-fallback',
    'use-system-browser', 'l2-reachability', 'user_restrictions'],
};

const PLATFORMS = {
  windows: { label: 'Windows', output: 'json', ext: '.tlxc', defaultName: 'global-config.tlxc',
    killSwitch: false },
  macos: { label: 'macOS', output: 'json', ext: '.tlxc', defaultName: 'global-config.tlxc',
    killSwitch: false },
  ios: { label: 'iOS', output: 'plist', ext: '.plist', defaultName: 'ios-app-config.plist',
    killSwitch: true },
};

function settingsOf(os) {
  return ORDER[os].map((key) => {
    const [label, options, defaultValue] = SETTINGS[key];
    return { key, label, options, default: defaultValue };
  });
}

module.exports = { PLATFORMS, settingsOf };
