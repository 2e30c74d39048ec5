// What the answers now change in the file that was opened, setting by
// setting and card by card, as the document would write them.
(function () {
  'use strict';

  const { trimmed, portValue, profileTexts, proxyTexts } = TLXCards;
  const stepEnds = TLXSteps.endsStep;

  // What an answer means for the file, as the document would write it.
  function shownValue(value) {
    return typeof value === 'string' ? value : JSON.stringify(value);
  }

  function yesNo(flag) {
    return flag ? 'Yes' : 'No';
  }

  function valueChange(what, before, now, show) {
    if (before === now) return [];
    if (before === undefined) return [what + ' added: ' + show(now)];
    if (now === undefined) return [what + ' removed'];
    return [what + ': ' + show(before) + ' \u2192 ' + show(now)];
  }

  // A password is named, never shown again.
  function secretChange(what, before, now) {
    if (before === now) return [];
    if (before === undefined) return [what + ' added'];
    if (now === undefined) return [what + ' removed'];
    return [what + ' changed'];
  }

  // A file may hold 150,000 settings: they are compared in steps.
  function* settingChanges(before, now, changes) {
    let index = 0;
    for (const [key, value] of before) {
      changes.push(...valueChange(key, value, now.get(key), shownValue));
      if (stepEnds(index)) yield;
      index += 1;
    }
    for (const [key, value] of now) {
      if (!before.has(key)) changes.push(...valueChange(key, undefined, value, shownValue));
      if (stepEnds(index)) yield;
      index += 1;
    }
  }

  function present(text) {
    return text === '' ? undefined : text;
  }

  function flagChange(what, before, now) {
    return valueChange(what, before, now, yesNo);
  }

  // A port that the opened file gave as text, "8080", is written as the
  // number 8080: named as such, since both read alike.
  function portForm(value) {
    return typeof value === 'string' ? 'the text "' + value + '"' : 'the number ' + value;
  }

  function portChange(what, before, now) {
    if (before === undefined || now === undefined || typeof before === typeof now) {
      return valueChange(what, before, now, shownValue);
    }
    return [what + ': ' + portForm(before) + ' \u2192 ' + portForm(now)];
  }

  // The fields that the file holds of a card; null for a card not written.
  // `portAsText`: the opened file gave its port as text.
  function proxyFields(record, portAsText = false) {
    const texts = proxyTexts(record);
    if (!texts) return null;
    const port = portAsText ? texts.port : portValue(texts.port);
    return [
      ['name', present(texts.name)],
      ['host', present(texts.host)],
      ['port', texts.port === '' ? undefined : port, portChange],
      ['username', present(texts.username)],
      ['password', present(texts.password), secretChange],
      ['basic auth', record.basicAuth === true, flagChange],
    ];
  }

  function profileFields(record) {
    const texts = profileTexts(record);
    if (!texts) return null;
    return [
      ['name', present(texts.name)],
      ['path', present(texts.path)],
      ['kill switch', record.killSwitch === true, flagChange],
    ];
  }

  // Each written card as its fields, with its place among the cards.
  function* writtenCards(records, fieldsOf) {
    const cards = [];
    for (const [index, record] of records.entries()) {
      const fields = fieldsOf(record, index);
      if (fields) cards.push({ index, fields });
      if (stepEnds(index)) yield;
    }
    return cards;
  }

  function sameCard(a, b) {
    return a.fields.every(([, value], i) => value === b.fields[i][1]);
  }

  function fieldChanges(card, before, now) {
    return now.fields.flatMap(([field, value, compare], i) => {
      const what = card + ', ' + field;
      const was = before.fields[i][1];
      return compare ? compare(what, was, value) : valueChange(what, was, value, shownValue);
    });
  }

  // Cards kept in front and at the end are matched as they stand, so one
  // card added or removed is named as such and not as a change of every
  // card after it; the cards between are compared place by place.
  function* cardChanges(noun, records, fieldsOf, changes) {
    const before = yield* writtenCards(records.before, fieldsOf.before);
    const now = yield* writtenCards(records.now, fieldsOf.now);
    let head = 0;
    while (head < before.length && head < now.length && sameCard(before[head], now[head])) {
      if (stepEnds(head)) yield;
      head += 1;
    }
    let tail = 0;
    while (tail < before.length - head && tail < now.length - head &&
      sameCard(before[before.length - 1 - tail], now[now.length - 1 - tail])) {
      if (stepEnds(tail)) yield;
      tail += 1;
    }
    const was = before.slice(head, before.length - tail);
    const is = now.slice(head, now.length - tail);
    for (let i = 0; i < Math.max(was.length, is.length); i += 1) {
      if (!was[i]) changes.push(noun + ' ' + (is[i].index + 1) + ' added');
      else if (!is[i]) changes.push(noun + ' ' + (was[i].index + 1) + ' removed');
      else changes.push(...fieldChanges(noun + ' ' + (is[i].index + 1), was[i], is[i]));
      if (stepEnds(i)) yield;
    }
  }

  // The answers are compared, not the texts, so the builder's order and the
  // time stamp of a property list are no change. `before` may also hold
  // `portsAsText`, the places of the proxies whose port the file gave as
  // text.
  function* changesInSteps(before, now) {
    const platforms = TLX_DATA.platforms;
    const changes = [];
    if (before.os !== null && before.os !== now.os) {
      changes.push('platform: ' + platforms[before.os].label + ' \u2192 ' + platforms[now.os].label);
    }
    yield* settingChanges(before.settings, now.settings, changes);
    const portsAsText = new Set(before.portsAsText || []);
    const fieldsBefore = (record, index) => proxyFields(record, portsAsText.has(index));
    yield* cardChanges('Proxy', { before: before.proxies, now: now.proxies }, { before: fieldsBefore, now: proxyFields },
      changes);
    yield* cardChanges('Profile', { before: before.profiles, now: now.profiles },
      { before: profileFields, now: profileFields }, changes);
    changes.push(...valueChange('import-url', present(trimmed(before.url)), present(trimmed(now.url)),
      shownValue));
    return Object.freeze(changes);
  }

  function changesSince(before, now) {
    return TLXSteps.finish(changesInSteps(before, now));
  }

  globalThis.TLXChanges = Object.freeze({ changesSince, changesInSteps });
})();
