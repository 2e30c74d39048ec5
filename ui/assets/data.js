// Platform catalogue: what the wizard offers per operating system and what the
// VPN client uses when a setting is left alone. Values are written into the
// documents exactly as they stand here, types included.
(function () {
  'use strict';

  const YESNO_BOOL = [[true, 'Yes'], [false, 'No']];
  const YESNO_STR = [['yes', 'Yes'], ['no', 'No']];

  // An option given as a bare value is its own label.
  function option(entry) {
    const [value, label] = Array.isArray(entry) ? entry : [entry, entry];
    return Object.freeze({ value, label });
  }

  function choice(key, label, options, defaultValue) {
    return Object.freeze({
      key,
      label,
      default: defaultValue,
      options: Object.freeze(options.map(option)),
    });
  }

  function yesNo(key, label, defaultValue) {
    return choice(key, label, YESNO_BOOL, defaultValue);
  }

  // Offered on several platforms; one definition keeps them identical.
  const VPN_PROTOCOL = choice('vpn-protocol', 'VPN protocol',
    ['adaptive', ['tcp', 'TCP'], ['udp', 'UDP']], 'adaptive');
  const TIMEOUT = choice('timeout', 'timeout',
    ['10', '30', '60', '120', ['0', '0 (continuous retry)']], '60');
  const THEME = choice('theme', 'theme', ['system', 'light', 'dark'], 'system');
  const SECURITY_LEVEL = choice('security-level', 'security-level',
    ['preferred', 'legacy', 'insecure'], 'legacy');
  const SOFTWARE_UPDATE = choice('software-update', 'software-update',
    ['daily', 'weekly', 'monthly', 'never'], 'daily');
  const LAUNCH_AT_STARTUP = yesNo('launch-at-startup', 'launch-at-startup', true);
  const CONNECT_ON_LAUNCH = yesNo('connect-on-launch', 'connect-on-launch', true);
  const TRAY_ICON_STYLE = choice('tray-icon-style', 'tray-icon-style',
    ['monochrome', 'colorful'], 'monochrome');
  const CONFIRMATION_DIALOGS = choice('confirmation-dialogs', 'confirmation-dialogs',
    ['all', 'none', 'on-disconnect', 'on-reconnect'], 'all');
  const CONNECT_VIA = choice('connect-via', 'connect-via', ['any', 'wifi', 'cellular'], 'any');

  const WINDOWS_SETTINGS = [
    VPN_PROTOCOL,
    TIMEOUT,
    LAUNCH_AT_STARTUP,
    CONNECT_ON_LAUNCH,
    yesNo('seamless-tunnel', 'seamless-tunnel', false),
    yesNo('minimize_on_launch', 'minimize-on-launch', true),
    yesNo('captive-portal-detection', 'captive-portal-detection', true),
    SOFTWARE_UPDATE,
    THEME,
    TRAY_ICON_STYLE,
    yesNo('enable-dco', 'enable-dco (Windows only)', false),
    yesNo('disconnect-confirmation', 'disconnect-confirmation', true),
    SECURITY_LEVEL,
    yesNo('enforce-tls-1-3', 'enforce-tls-1.3', false),
    choice('block-ipv6', 'block-ipv6', YESNO_STR, 'no'),
    yesNo('google-dns-fallback', 'google-dns-fallback', true),
    yesNo('allow-local-dns', 'allow-local-dns (Windows only)', false),
    yesNo('enable-crash-reporting', 'enable-crash-reporting', false),
  ];

  const MACOS_SETTINGS = [
    VPN_PROTOCOL,
    TIMEOUT,
    LAUNCH_AT_STARTUP,
    CONNECT_ON_LAUNCH,
    yesNo('seamless-tunnel', 'seamless-tunnel', false),
    yesNo('captive-portal-detection', 'captive-portal-detection', true),
    SOFTWARE_UPDATE,
    THEME,
    TRAY_ICON_STYLE,
    yesNo('hide-dock-icon', 'hide-dock-icon (macOS only)', false),
    CONFIRMATION_DIALOGS,
    SECURITY_LEVEL,
    yesNo('enforce-tls-1-3', 'enforce-tls-1.3', false),
    choice('block-ipv6', 'block-ipv6', YESNO_STR, 'no'),
    yesNo('google-dns-fallback', 'google-dns-fallback', true),
  ];

  const IOS_SETTINGS = [
    VPN_PROTOCOL,
    TIMEOUT,
    yesNo('battery-saver', 'battery-saver', false),
    CONNECT_VIA,
    yesNo('captive-portal-detection', 'captive-portal-detection', true),
    THEME,
    CONFIRMATION_DIALOGS,
    SECURITY_LEVEL,
    choice('allowUnusedAddrFamilies', 'allowUnusedAddrFamilies (IPv6)', YESNO_STR, 'yes'),
    yesNo('google-dns-fallback', 'google-dns-fallback', true),
    yesNo('use-system-browser', 'use-system-browser', false),
    yesNo('l2-reachability', 'l2-reachability', true),
    yesNo('user_restrictions', 'user-restrictions (lock managed settings)', false),
  ];

  function platformEntry(label, output, ext, defaultName, killSwitch, settings) {
    return Object.freeze({
      label,
      output,
      ext,
      defaultName,
      killSwitch,
      settings: Object.freeze(settings),
    });
  }

  globalThis.TLX_DATA = Object.freeze({
    platforms: Object.freeze({
      windows: platformEntry('Windows', 'json', '.tlxc', 'global-config.tlxc', false,
        WINDOWS_SETTINGS),
      macos: platformEntry('macOS', 'json', '.tlxc', 'global-config.tlxc', false,
        MACOS_SETTINGS),
      ios: platformEntry('iOS', 'plist', '.plist', 'ios-app-config.plist', true,
        IOS_SETTINGS),
    }),
  });
})();
