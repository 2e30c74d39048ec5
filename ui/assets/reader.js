// The readers of both documents: what an opened text puts into the answers,
// which platform it opens as, and the "Not kept" list of what of it the
// next save will not write back; a text that is no document of ours is
// refused with the reason.
(function () {
  'use strict';

  const { trimmed, portValue, profileTexts, proxyTexts } = TLXCards;
  const { emptyAnswers, emptyProfile, emptyProxy } = TLXAnswers;
  const { Refusal } = TLXRefusals;
  const { endsStep } = TLXSteps;
  const JSON_PLATFORMS = ['windows', 'macos'];

  // Both kinds of document are looked into through one face, so one set of
  // rules decides what is kept: a value's type ("dict", "array", "string",
  // "integer", "real", "boolean", "null", "date", "data"), its plain value,
  // a record's members as [key, value] and the keys it gave more than once
  // as [key, times], and a list's items. Nothing is converted ahead of the
  // rules, so what they never look at costs nothing.
  const NO_REPEATS = Object.freeze([]);

  function jsonType(value) {
    if (value === null) return 'null';
    if (Array.isArray(value)) return 'array';
    if (typeof value === 'object') return 'dict';
    if (typeof value === 'number') return Number.isInteger(value) ? 'integer' : 'real';
    return typeof value;
  }

  function jsonTree(root, repeats) {
    return {
      isPlist: false,
      root,
      typeOf: jsonType,
      valueOf: (value) => value,
      pairsOf: (value) => Object.entries(value),
      itemsOf: (value) => value,
      repeatsOf: (value) => repeats.get(value) ?? NO_REPEATS,
    };
  }

  // Real numbers, dates and data keep only their type: the documents never
  // use them, so they are never kept.
  function plistTree(root) {
    return {
      isPlist: true,
      root,
      typeOf: (node) => node.type,
      valueOf: (node) => (node.type === 'integer' ? integerValue(node.value) : node.value),
      pairsOf: (node) => node.pairs,
      itemsOf: (node) => node.items,
      repeatsOf: (node) => node.repeated,
    };
  }

  // The object of `value` that `path` (keys and indexes) leads to, if any.
  function objectAt(value, path) {
    let inner = value;
    for (const member of path) {
      if (inner === null || typeof inner !== 'object' || !Object.hasOwn(inner, member)) return null;
      inner = inner[member];
    }
    return inner !== null && typeof inner === 'object' ? inner : null;
  }

  // The keys given again, per object of `value`, the value that JSON.parse
  // made of `text`: the object to [key, times]. As steps.
  function* repeatsByObject(text, value) {
    const counts = new Map();
    for (const [path, key] of yield* TLXJson.repeatedKeysInSteps(text, value)) {
      const object = objectAt(value, path);
      if (object === null) continue;
      if (!counts.has(object)) counts.set(object, new Map());
      const keys = counts.get(object);
      keys.set(key, (keys.get(key) || 1) + 1);
    }
    return new Map([...counts].map(([object, keys]) => [object, [...keys]]));
  }

  function describeJson(value) {
    if (value === null) return 'null';
    if (Array.isArray(value)) return 'an array';
    return 'a ' + typeof value;
  }

  // JSON.parse decides; the walk that says where only runs once it refused.
  function parseJson(text) {
    let value;
    try {
      value = JSON.parse(text);
    } catch (error) {
      const fault = TLXJson.faultOf(text);
      throw new Refusal('it is not valid JSON' + (fault ? ' (' + fault + ')' : ''));
    }
    if (value === null || typeof value !== 'object' || Array.isArray(value)) {
      throw new Refusal('its top level is ' + describeJson(value) + ', not an object');
    }
    return value;
  }

  function integerValue(text) {
    const digits = text.trim();
    return /^[+-]?[0-9]+$/.test(digits) ? Number(digits) : NaN;
  }

  function elementName(node) {
    if (node.type !== 'boolean') return node.type;
    return node.value ? 'true' : 'false';
  }

  function* readPlist(text) {
    const read = yield* TLXPlistReader.readInSteps(text);
    if (read.refusal) throw new Refusal(read.refusal);
    if (read.value.type !== 'dict') {
      throw new Refusal('its <plist> holds <' + elementName(read.value) + '>, not <dict>');
    }
    return read.value;
  }

  // Reading as steps, each a part of the time that a large document takes;
  // opening runs them as tasks of their own, so that the page goes on
  // answering keys meanwhile.
  function* readingSteps(text, chosenOs) {
    if (text.trim() === '') throw new Refusal('it is empty');
    let tree;
    if (/^\s*</.test(text)) {
      tree = plistTree(yield* readPlist(text));
    } else {
      const value = parseJson(text);
      yield;
      tree = jsonTree(value, yield* repeatsByObject(text, value));
    }
    yield;
    return yield* readAnswers(tree, chosenOs);
  }

  function read(text, chosenOs) {
    return TLXSteps.finish(readingSteps(text, chosenOs));
  }

  // Where a left-out member sat, in the words of the Review notes, counting
  // from one: "comment", settings: "theme", Profile 3: "note".
  function place(where, key) {
    return (where ? where + ': ' : '') + JSON.stringify(key);
  }

  // JSON.parse and the property-list reader both keep the last value of a
  // key given again; the earlier ones are lost, so they are named.
  function noteRepeats(tree, node, where, notKept) {
    for (const [key, times] of tree.repeatsOf(node)) {
      notKept.push((where ? where + ': ' : '') + key + ' given ' + (times === 2 ? 'twice' : times + ' times') +
        '; the last value is kept');
    }
  }

  // The builder writes texts trimmed: what that loses, after the place, or
  // '' when it loses nothing.
  function spacesNote(text) {
    if (text === trimmed(text)) return '';
    return trimmed(text) === '' ? ': it holds only spaces, which are not kept' : ': the spaces around it are not kept';
  }

  // Each reader gives the value the wizard holds for a member, or undefined
  // when the wizard cannot hold it.
  function asText(tree, member) {
    return tree.typeOf(member) === 'string' ? tree.valueOf(member) : undefined;
  }

  function asFlag(tree, member) {
    return tree.typeOf(member) === 'boolean' ? tree.valueOf(member) : undefined;
  }

  function asChoice(tree, member) {
    const type = tree.typeOf(member);
    return type === 'string' || type === 'boolean' ? tree.valueOf(member) : undefined;
  }

  // A card holds its port as text. Numbers are kept as the builder writes
  // them: whole, not negative and exact.
  function asPort(tree, member) {
    const type = tree.typeOf(member);
    if (type === 'string') return tree.valueOf(member);
    const value = tree.valueOf(member);
    if (type === 'integer' && Number.isSafeInteger(value) && value >= 0) return String(value);
    return undefined;
  }

  // Document member to record field and reader, per kind of card.
  const PROXY_MEMBERS = new Map([
    ['proxy_name', ['name', asText]],
    ['proxy_host', ['host', asText]],
    ['proxy_port', ['port', asPort]],
    ['basic_auth', ['basicAuth', asFlag]],
    ['proxy_username', ['username', asText]],
    ['proxy_password', ['password', asText]],
  ]);
  const PROFILE_MEMBERS = new Map([
    ['profile_name', ['name', asText]],
    ['profile_path', ['path', asText]],
  ]);
  // The kill switch is written into the managed app config alone.
  const APP_CONFIG_PROFILE_MEMBERS = new Map([...PROFILE_MEMBERS, ['kill_switch', ['killSwitch', asFlag]]]);

  const CARD_KINDS = {
    proxies: {
      title: 'Proxy', makeEmpty: emptyProxy, texts: proxyTexts, leftOut: TLXReviewNotes.leftOutProxyText,
      textFields: ['name', 'host', 'port', 'username', 'password'],
    },
    profiles: {
      title: 'Profile', makeEmpty: emptyProfile, texts: profileTexts, leftOut: TLXReviewNotes.leftOutProfileText,
      textFields: ['name', 'path'],
    },
  };

  // A card is named only once something of it is noted: most cards keep all
  // they hold, and naming each would take a good part of the reading.
  function cardName(kind, number) {
    return kind.title + ' ' + number;
  }

  // What of a read card the next save will not write back.
  function noteCardLosses(record, kind, number, notKept) {
    if (kind.texts(record) === null) {
      const text = kind.leftOut(cardName(kind, number), record);
      if (text !== '') notKept.push(text);
      return;
    }
    for (const field of kind.textFields) {
      const note = spacesNote(record[field]);
      if (note !== '') notKept.push(cardName(kind, number) + ', ' + field + note);
    }
  }

  // A port given as a text of digits is written as a number: a change of
  // the file that the answers, which hold it as text either way, do not
  // show. Such cards are kept in `textPorts`.
  function isTextPort(tree, rule, member, value) {
    return rule[1] === asPort && tree.typeOf(member) === 'string' && typeof portValue(trimmed(value)) === 'number';
  }

  function readCard(tree, node, members, kind, number, notKept, textPorts) {
    if (tree.typeOf(node) !== 'dict') {
      notKept.push(cardName(kind, number));
      return null;
    }
    if (tree.repeatsOf(node).length > 0) noteRepeats(tree, node, cardName(kind, number), notKept);
    const record = kind.makeEmpty();
    for (const [key, member] of tree.pairsOf(node)) {
      const rule = members.get(key);
      const value = rule ? rule[1](tree, member) : undefined;
      if (value === undefined) {
        notKept.push(place(cardName(kind, number), key));
      } else {
        record[rule[0]] = value;
        if (isTextPort(tree, rule, member, value)) textPorts.add(record);
      }
    }
    noteCardLosses(record, kind, number, notKept);
    return record;
  }

  // Every card of the file is loaded, also past the limit of the "+" button;
  // a step ends after each few thousand.
  function* readCards(tree, node, members, section, notKept, textPorts) {
    const kind = CARD_KINDS[section];
    if (tree.typeOf(node) !== 'array') {
      notKept.push(place('', section));
      return [kind.makeEmpty()];
    }
    const records = [];
    const items = tree.itemsOf(node);
    for (let index = 0; index < items.length; index += 1) {
      const record = readCard(tree, items[index], members, kind, index + 1, notKept, textPorts);
      if (record !== null) records.push(record);
      if (endsStep(index)) yield;
    }
    return records.length > 0 ? records : [kind.makeEmpty()];
  }

  // Every key goes in, known to the catalogue or not: the builder writes every
  // stored choice. "user_restrictions" is never written inside the settings.
  function* readSettings(tree, node, settings, notKept) {
    if (tree.typeOf(node) !== 'dict') {
      notKept.push(place('', 'settings'));
      return;
    }
    noteRepeats(tree, node, 'settings', notKept);
    const pairs = tree.pairsOf(node);
    for (let index = 0; index < pairs.length; index += 1) {
      const [key, member] = pairs[index];
      const value = asChoice(tree, member);
      if (value === undefined || key === 'user_restrictions') notKept.push(place('settings', key));
      else settings.set(key, value);
      if (endsStep(index)) yield;
    }
  }

  // Only a true "all" is written: false is the setting's default.
  function readRestrictions(tree, node, settings, notKept) {
    if (tree.typeOf(node) !== 'dict') {
      notKept.push(place('', 'user_restrictions'));
      return;
    }
    noteRepeats(tree, node, 'user_restrictions', notKept);
    for (const [key, member] of tree.pairsOf(node)) {
      const all = asFlag(tree, member);
      if (key === 'all' && all !== undefined) {
        settings.set('user_restrictions', all);
        if (!all) notKept.push('user_restrictions: "all" is false, which is the default and not written');
      } else {
        notKept.push(place('user_restrictions', key));
      }
    }
  }

  // A JSON document suits Windows and macOS alike; a setting that only one of
  // their catalogues offers tells which one it was made for.
  function jsonPlatform(settings, chosen) {
    if (JSON_PLATFORMS.includes(chosen)) return chosen;
    const hinted = new Set();
    for (const key of settings.keys()) {
      const offering = JSON_PLATFORMS.filter((os) =>
        TLX_DATA.platforms[os].settings.some((setting) => setting.key === key));
      if (offering.length === 1) hinted.add(offering[0]);
    }
    return hinted.size === 1 ? [...hinted][0] : null;
  }

  // Reads one top-level member into `answers`; false when it was left out.
  // A string time stamp counts as read: every build stamps a new one.
  function* readMember(tree, key, node, answers, notKept, textPorts) {
    const isPlist = tree.isPlist;
    if (key === 'settings') {
      yield* readSettings(tree, node, answers.settings, notKept);
    } else if (key === 'proxies') {
      answers.proxies = yield* readCards(tree, node, PROXY_MEMBERS, key, notKept, textPorts);
    } else if (key === 'profiles') {
      const members = isPlist ? APP_CONFIG_PROFILE_MEMBERS : PROFILE_MEMBERS;
      answers.profiles = yield* readCards(tree, node, members, key, notKept, textPorts);
    } else if (key === 'import-url' && asText(tree, node) !== undefined) {
      answers.url = asText(tree, node);
      const note = spacesNote(answers.url);
      if (note !== '') notKept.push('URL / SiteTag' + note);
    } else if (isPlist && key === 'user_restrictions') {
      readRestrictions(tree, node, answers.settings, notKept);
    } else if (!(isPlist && key === 'modifiedWhen' && asText(tree, node) !== undefined)) {
      return false;
    }
    return true;
  }

  // The answers, what of the file they do not keep, and the places among
  // the proxies of the cards whose port the file gave as text.
  function* readAnswers(tree, chosenOs) {
    const answers = emptyAnswers();
    const notKept = [];
    const textPorts = new Set();
    noteRepeats(tree, tree.root, '', notKept);
    const pairs = tree.pairsOf(tree.root);
    for (let index = 0; index < pairs.length; index += 1) {
      const [key, node] = pairs[index];
      if (!(yield* readMember(tree, key, node, answers, notKept, textPorts))) notKept.push(place('', key));
      if (endsStep(index)) yield;
    }
    answers.os = tree.isPlist ? 'ios' : jsonPlatform(answers.settings, chosenOs);
    const portsAsText = textPorts.size === 0 ? []
      : answers.proxies.flatMap((record, index) => (textPorts.has(record) ? [index] : []));
    return { answers, notKept, portsAsText };
  }

  // The heading of the "Not kept" list of the file `name`.
  function notKeptHeading(name) {
    return 'Not kept from ' + name + ':';
  }

  globalThis.TLXReader = Object.freeze({ readingSteps, read, notKeptHeading });
})();
