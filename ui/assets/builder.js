// The builder of both documents: the global config file's JSON, or the
// managed app configuration's property list, of the answers for the
// platform that they have chosen.
(function () {
  'use strict';

  const { trimmed, portValue, profileTexts, proxyTexts } = TLXCards;

  // Without a prototype, a key such as "__proto__" from an opened file is a
  // member like any other.
  function collectSettings(answers) {
    const copy = Object.create(null);
    for (const [key, value] of answers.settings) copy[key] = value;
    return copy;
  }

  function collectProfiles(answers) {
    const withKillSwitch = TLX_DATA.platforms[answers.os].killSwitch;
    const entries = [];
    for (const record of answers.profiles) {
      const texts = profileTexts(record);
      if (!texts) continue;
      const entry = {};
      if (texts.name) entry.profile_name = texts.name;
      if (texts.path) entry.profile_path = texts.path;
      if (withKillSwitch && record.killSwitch === true) entry.kill_switch = true;
      entries.push(entry);
    }
    return entries;
  }

  function collectProxies(answers) {
    const entries = [];
    for (const record of answers.proxies) {
      const texts = proxyTexts(record);
      if (!texts) continue;
      const entry = {};
      if (texts.name) entry.proxy_name = texts.name;
      if (texts.host) entry.proxy_host = texts.host;
      if (texts.port) entry.proxy_port = portValue(texts.port);
      entry.basic_auth = record.basicAuth === true;
      if (texts.username) entry.proxy_username = texts.username;
      if (texts.password) entry.proxy_password = texts.password;
      entries.push(entry);
    }
    return entries;
  }

  // JSON.stringify's two-space form is the document's layout. It writes a lone
  // surrogate as a \u escape, which keeps the file valid UTF-8.
  function toJson(value) {
    return JSON.stringify(value, null, 2);
  }

  // The document of `answers` (the wizard's state, or answers of the same
  // shape), for the platform that they have chosen; as steps, for a large
  // property list.
  function* buildingSteps(answers) {
    const settings = collectSettings(answers);
    const profiles = collectProfiles(answers);
    const proxies = collectProxies(answers);
    const importUrl = trimmed(answers.url);

    let restrictions = null;
    if ('user_restrictions' in settings) {
      if (settings.user_restrictions === true) restrictions = { all: true };
      delete settings.user_restrictions;
    }

    const doc = {};
    const isPlist = TLX_DATA.platforms[answers.os].output === 'plist';
    if (isPlist) doc.modifiedWhen = new Date().toISOString();
    if (Object.keys(settings).length > 0) doc.settings = settings;
    if (isPlist && restrictions) doc.user_restrictions = restrictions;
    if (proxies.length > 0) doc.proxies = proxies;
    if (profiles.length > 0) doc.profiles = profiles;
    if (importUrl) doc['import-url'] = importUrl;
    return isPlist ? yield* TLXPlist.toPlistInSteps(doc) : toJson(doc);
  }

  function build(answers) {
    return TLXSteps.finish(buildingSteps(answers));
  }

  // Whether the document of `answers` holds a proxy's password.
  function holdsPassword(answers) {
    return collectProxies(answers).some((entry) => 'proxy_password' in entry);
  }

  globalThis.TLXBuilder = Object.freeze({ buildingSteps, build, holdsPassword });
})();
