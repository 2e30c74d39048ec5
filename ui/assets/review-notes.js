// Review notes: what the document will do that the administrator may not
// expect. They are read from the answers alone and change nothing; a "Leave
// out" note names the choice it would withdraw, which the page alone does.
(function () {
  'use strict';

  const { trimmed, portValue, profileTexts, proxyTexts } = TLXCards;
  const { listed } = TLXLists;
  const PORT_MIN = 1;
  const PORT_MAX = 65535;
  const stepEnds = TLXSteps.endsStep;

  // Each note says its kind, a word that a caller may sort or filter by:
  // "carried-setting", "not-written", "left-out-card", "incomplete-card",
  // "port", "password", "characters-left-out", "marks", "windows-path",
  // "duplicate", "address".
  function note(kind, text) {
    return Object.freeze({ text, kind });
  }

  function leaveOutNote(text, key, label) {
    return Object.freeze({
      text, kind: 'carried-setting', leaveOut: Object.freeze({ key, label, name: 'Leave out ' + label }),
    });
  }

  // A note on one card that is said once for all the cards it is true of:
  // `say(label, several)` is its text for the card or the cards that `label`
  // names, and `value` this card's own value that the text quotes, which
  // the note on several cards lists after it.
  function cardNote(kind, card, say, value) {
    return { kind, card, say, value };
  }

  const PLURALS = { Proxy: 'Proxies', Profile: 'Profiles' };

  function cardOf(noun, index) {
    return { noun, number: index + 1 };
  }

  function nameOf(card) {
    return card.noun + ' ' + card.number;
  }

  // "1–4 and 7", "2, 3 and 5": a run of three or more as a range.
  function numbersListed(numbers) {
    const words = [];
    for (let at = 0; at < numbers.length;) {
      let end = at;
      while (end + 1 < numbers.length && numbers[end + 1] === numbers[end] + 1) end += 1;
      if (end - at >= 2) words.push(numbers[at] + '\u2013' + numbers[end]);
      else words.push(...numbers.slice(at, end + 1));
      at = end + 1;
    }
    return listed(words.map(String));
  }

  // "Proxy 3", "Proxies 1–4 and 7".
  function cardsNamed(noun, numbers) {
    return numbers.length === 1 ? noun + ' ' + numbers[0] : PLURALS[noun] + ' ' + numbersListed(numbers);
  }

  function severalNote(members) {
    const { kind, card, say, value } = members[0];
    const numbers = members.map((member) => member.card.number);
    const text = say(cardsNamed(card.noun, numbers), true);
    if (value === undefined) return note(kind, text);
    const values = members.map((member) => nameOf(member.card) + ': ' + member.value);
    return note(kind, text + ' ' + values.join('; ') + '.');
  }

  // Notes of one kind and text on several cards become one, where the
  // first of them stands; a note on one card alone reads as it is.
  function groupedByKind(notes) {
    const kinds = new Map();
    const order = [];
    for (const found of notes) {
      if (found === null) continue;
      if (!found.card) {
        order.push([found]);
        continue;
      }
      const kind = found.card.noun + '\n' + found.say('', true);
      if (!kinds.has(kind)) {
        kinds.set(kind, []);
        order.push(kinds.get(kind));
      }
      kinds.get(kind).push(found);
    }
    return order.map((members) => {
      if (!members[0].card) return members[0];
      const [only] = members;
      if (members.length === 1) return note(only.kind, only.say(nameOf(only.card), false));
      return severalNote(members);
    });
  }

  // Whether the setting holds what the opened file gave it.
  function isFromFile(opened, key, value) {
    return opened !== null && opened.answers.settings.has(key) &&
      JSON.stringify(opened.answers.settings.get(key)) === JSON.stringify(value);
  }

  // Each key of the catalogue to the platforms that offer it, with their
  // setting: looked up for every setting of a file that may hold 150,000.
  const OFFERINGS = new Map();
  for (const entry of Object.values(TLX_DATA.platforms)) {
    for (const setting of entry.settings) {
      if (!OFFERINGS.has(setting.key)) OFFERINGS.set(setting.key, []);
      OFFERINGS.get(setting.key).push({ entry, setting });
    }
  }

  const NOWHERE = Object.freeze([]);

  function offeredOn(key) {
    return OFFERINGS.get(key) || NOWHERE;
  }

  // "user_restrictions" has no place in the global config file: a true one
  // chosen for iOS is not written there, which is said. A false one is the
  // default, which no document writes.
  function restrictionsNote(value, here) {
    if (value !== true) return null;
    const label = offeredOn('user_restrictions')[0].setting.label;
    return note('not-written', label + ' was chosen for iOS and is not written: a document for ' + here.label +
      ' has no place for it.');
  }

  // A choice that the Settings step of the platform now chosen does not show
  // can be neither seen nor withdrawn there, so its note withdraws it.
  function carriedSettingNote(key, value, here, opened) {
    const offering = offeredOn(key);
    if (offering.some(({ entry }) => entry === here)) return null;
    if (key === 'user_restrictions' && here.output !== 'plist') return restrictionsNote(value, here);
    const label = offering.length > 0 ? offering[0].setting.label : key;
    let origin = 'no platform offers it';
    if (offering.length === 1) origin = 'it was chosen for ' + offering[0].entry.label;
    if (offering.length > 1) origin = 'it was chosen for another platform';
    if (offering.length > 0 && isFromFile(opened, key, value)) origin = 'it was in ' + opened.name;
    return leaveOutNote(label + ' is not offered for ' + here.label + ' but is written: ' + origin + '.', key, label);
  }

  // An opened file may hold 150,000 settings: their notes are made in steps.
  function* settingNotes(answers, noteOf, notes) {
    let index = 0;
    for (const [key, value] of answers.settings) {
      notes.push(noteOf(key, value));
      if (stepEnds(index)) yield;
      index += 1;
    }
  }

  function charactersLeftOut(count) {
    return count === 1
      ? '1 character that a property list cannot hold is left out.'
      : count + ' characters that a property list cannot hold are left out.';
  }

  function leftOutNote(label, text) {
    const count = TLXPlist.countLeftOut(text);
    return count === 0 ? null : note('characters-left-out', label + ': ' + charactersLeftOut(count));
  }

  function leftOutCardNote(card, field, text) {
    const count = TLXPlist.countLeftOut(text);
    if (count === 0) return null;
    return cardNote('characters-left-out', card, (label, several) => label + ', ' + field + ': ' + (several
      ? 'characters that a property list cannot hold are left out.'
      : charactersLeftOut(count)), count === 1 ? '1 character' : count + ' characters');
  }

  function leftOutCardNotes(card, texts) {
    return Object.entries(texts).map(([field, text]) => leftOutCardNote(card, field, text));
  }

  // A text that holds a character which changes how it reads (marks.js),
  // in every kind of document.
  function markNote(label, text) {
    const found = TLXMarks.note(label, text);
    return found === null ? null : note('marks', found);
  }

  function markNotes(card, texts) {
    return Object.entries(texts).map(([field, text]) => {
      const found = TLXMarks.note(field, text);
      return found === null ? null : cardNote('marks', card, (label) => label + ', ' + found);
    });
  }

  // Only an opened file gives a setting a key or a text of its own.
  function settingMarkNote(key, value) {
    return markNote('Settings, ' + TLXMarks.spelled(key), typeof value === 'string' ? key + value : key);
  }

  function portNote(card, port) {
    if (!port) return null;
    const value = portValue(port);
    if (typeof value === 'number' && value >= PORT_MIN && value <= PORT_MAX) return null;
    const isNumber = typeof value === 'number';
    const range = ' is not a number from ' + PORT_MIN + ' to ' + PORT_MAX + '; it is written as ';
    const say = (label, several) => (several
      ? label + ': the port' + range + (isNumber ? 'a number' : 'text') + '.'
      : label + ': port "' + port + '"' + range + (isNumber ? 'the number ' + value : 'text') + '.');
    return cardNote('port', card, say, '"' + port + '"');
  }

  const PROXY_FIELD_WORDS = [['port', 'a port'], ['username', 'a user name'], ['password', 'a password']];

  // What a proxy card holds that is worth a word; '' for nothing.
  function proxyHolds(record) {
    const held = PROXY_FIELD_WORDS.filter(([field]) => trimmed(record[field]) !== '')
      .map(([, words]) => words);
    if (held.length > 0) return listed(held);
    return record.basicAuth === true ? 'Basic auth set to Yes' : '';
  }

  function leftOutSaid(label, holds, lacks, several) {
    return label + (several ? ' have ' : ' has ') + holds + ' but ' + lacks + ', so ' +
      (several ? 'they are' : 'it is') + ' left out';
  }

  const NO_ADDRESS = 'no name and no address';
  const NO_PATH = 'no name and no path';
  const KILL_SWITCH = 'the kill switch ticked';

  // Why a card without a name and a host, which is not written at all, is
  // left out; '' when it holds nothing worth a word. The "Not kept" list of
  // an opened file says it in the same words.
  function leftOutProxyText(card, record) {
    const holds = proxyHolds(record);
    return holds === '' ? '' : leftOutSaid(card, holds, NO_ADDRESS, false);
  }

  function leftOutProfileText(card, record) {
    return record.killSwitch === true ? leftOutSaid(card, KILL_SWITCH, NO_PATH, false) : '';
  }

  function leftOutProxyNote(card, record) {
    const holds = proxyHolds(record);
    if (holds === '') return null;
    return cardNote('left-out-card', card, (label, several) => leftOutSaid(label, holds, NO_ADDRESS, several) + '.');
  }

  // "Proxy 3 has no address.", "Proxies 3 and 4 have no address."
  function hasNote(kind, card, what) {
    return cardNote(kind, card, (label, several) => label + (several ? ' have ' : ' has ') + what + '.');
  }

  // The first card of each key, to name it in the notes of the later ones.
  function firstOf(key, index, seen) {
    if (!seen.has(key)) {
      seen.set(key, index);
      return null;
    }
    return seen.get(key);
  }

  function sameProxyNote(card, texts, index, seen) {
    if (!texts.host) return null;
    const first = firstOf(JSON.stringify([texts.host, portValue(texts.port)]), index, seen);
    if (first === null) return null;
    const other = 'Proxy ' + (first + 1);
    if (texts.port) return hasNote('duplicate', card, 'the same address and port as ' + other);
    return cardNote('duplicate', card, (label, several) => label + (several
      ? ' have the same address as ' + other + ', and none has a port.'
      : ' has the same address as ' + other + ', and neither has a port.'));
  }

  // What the program does about it when it saves (the page asks for it).
  const OWNER_ONLY = ' A new file holding it is created readable only by its owner.';

  function proxyCardNotes(record, index, isPlist, seen) {
    const card = cardOf('Proxy', index);
    const texts = proxyTexts(record);
    if (!texts) return [leftOutProxyNote(card, record)];
    const notes = [];
    if (!texts.host) notes.push(hasNote('incomplete-card', card, 'no address'));
    notes.push(portNote(card, texts.port));
    if (texts.password) {
      const stored = isPlist
        ? ': the password is stored in the managed app configuration, which the device keeps unencrypted.'
        : ': the password is stored in the file as plain text.';
      notes.push(cardNote('password', card, (label) => label + stored + OWNER_ONLY));
    }
    if (isPlist) notes.push(...leftOutCardNotes(card, texts));
    notes.push(...markNotes(card, texts));
    notes.push(sameProxyNote(card, texts, index, seen));
    return notes;
  }

  function* proxyNotes(answers, isPlist, notes) {
    const seen = new Map();
    for (const [index, record] of answers.proxies.entries()) {
      notes.push(...proxyCardNotes(record, index, isPlist, seen));
      if (stepEnds(index)) yield;
    }
  }

  // A drive letter or a backslash: the client on a Mac or an iPhone cannot
  // read such a path. A path from "/" may well be meant for Windows.
  function isWindowsPath(path) {
    return /^[A-Za-z]:[\\/]/.test(path) || path.includes('\\');
  }

  function profileCardNote(card, texts) {
    if (!texts.path) return hasNote('incomplete-card', card, 'a name but no path');
    if (!texts.name) return hasNote('incomplete-card', card, 'a path but no name');
    return null;
  }

  function windowsPathNote(card, path, here) {
    const rest = ' is a Windows path, but this document is for ' + here.label + '.';
    return cardNote('windows-path', card, (label, several) => label + ': ' + (several ? 'the path' : '"' + path + '"') + rest,
      '"' + path + '"');
  }

  function profileCardNotes(answers, here, record, index, seen) {
    const isPlist = here.output === 'plist';
    const card = cardOf('Profile', index);
    const texts = profileTexts(record);
    if (!texts) {
      if (!here.killSwitch || record.killSwitch !== true) return [];
      return [cardNote('left-out-card', card, (label, several) => leftOutSaid(label, KILL_SWITCH, NO_PATH, several) + '.')];
    }
    const notes = [profileCardNote(card, texts)];
    if (answers.os !== 'windows' && isWindowsPath(texts.path)) notes.push(windowsPathNote(card, texts.path, here));
    if (isPlist) notes.push(...leftOutCardNotes(card, texts));
    notes.push(...markNotes(card, texts));
    const first = texts.name ? firstOf(texts.name, index, seen) : null;
    if (first !== null) notes.push(hasNote('duplicate', card, 'the same name as Profile ' + (first + 1)));
    return notes;
  }

  function* profileNotes(answers, here, notes) {
    const seen = new Map();
    for (const [index, record] of answers.profiles.entries()) {
      notes.push(...profileCardNotes(answers, here, record, index, seen));
      if (stepEnds(index)) yield;
    }
  }

  function whiteSpaceIn(part, where) {
    const found = /\s/.exec(part);
    if (!found) return null;
    return (found[0] === ' ' ? 'there is a space in ' : 'there is white space in ') + where;
  }

  // A SiteTag has no fixed form, so only a text that means to be an address
  // (it holds "://") and certainly is not a working one is named; every
  // reason found is given.
  function addressFaults(url) {
    const at = url.indexOf('://');
    if (at < 0) return null;
    const scheme = url.slice(0, at);
    const rest = url.slice(at + 3);
    const end = rest.search(/[/?#]/);
    const authority = end < 0 ? rest : rest.slice(0, end);
    const hostAndPort = authority.slice(authority.lastIndexOf('@') + 1);
    const port = /:([^:\]]*)$/.exec(hostAndPort);
    const host = port ? hostAndPort.slice(0, port.index) : hostAndPort;
    const known = ['http', 'https'].includes(scheme.toLowerCase());
    const faults = [];
    if (!known) faults.push('the scheme "' + scheme + '" is unknown');
    faults.push(whiteSpaceIn(authority, 'the host name'), whiteSpaceIn(end < 0 ? '' : rest.slice(end), 'the path'));
    if (port && port[1] !== '') {
      if (!/^[0-9]+$/.test(port[1])) faults.push('the port "' + port[1] + '" is not a number');
      else if (Number(port[1]) < PORT_MIN || Number(port[1]) > PORT_MAX) {
        faults.push('port ' + port[1] + ' is out of range');
      }
    }
    if (host === '') faults.push('there is no host name');
    const found = faults.filter((fault) => fault !== null);
    if (found.length === 0 && !TLXHostNames.parses(url)) found.push('the host name "' + host + '" is not valid');
    if (found.length === 0) return null;
    return { kind: known ? scheme.toLowerCase() : 'https', faults: found };
  }

  function urlNotes(answers, isPlist) {
    const url = trimmed(answers.url);
    const notes = [];
    if (isPlist) notes.push(leftOutNote('URL / SiteTag', url));
    notes.push(markNote('URL / SiteTag', url));
    const address = addressFaults(url);
    if (address) {
      notes.push(note('address', 'URL / SiteTag: "' + url + '" is not a valid ' + address.kind + ' address (' +
        address.faults.join('; ') + ').'));
    }
    return notes;
  }

  // In the order of the document: settings, proxies, profiles, the URL /
  // SiteTag. `answers` are the wizard's (answers.js), with the settings as
  // a Map; `opened`, after an open, the file's `name` and the `answers` it
  // gave, in the same shape.
  function* notesInSteps(answers, opened = null) {
    const here = TLX_DATA.platforms[answers.os];
    const isPlist = here.output === 'plist';
    const notes = [];
    yield* settingNotes(answers, (key, value) => carriedSettingNote(key, value, here, opened), notes);
    yield* settingNotes(answers, settingMarkNote, notes);
    yield* proxyNotes(answers, isPlist, notes);
    yield* profileNotes(answers, here, notes);
    notes.push(...urlNotes(answers, isPlist));
    // Each note is frozen, the list is not: freezing the list of a file of
    // many settings, a note each, kept the page from answering for a tenth
    // of a second in one task.
    return groupedByKind(notes);
  }

  function notesFor(answers, opened = null) {
    return TLXSteps.finish(notesInSteps(answers, opened));
  }

  globalThis.TLXReviewNotes = Object.freeze({
    leftOutProxyText,
    leftOutProfileText,
    cardsNamed,
    notesFor, notesInSteps,
  });
})();
