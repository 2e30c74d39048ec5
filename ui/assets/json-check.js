// What JSON.parse does not tell: where a text stops being JSON (the engines'
// messages differ, and one gives no place), and which keys an object gives
// more than once (JSON.parse keeps the last value without a word). One walk
// over the text, without building its values; for repeated keys only once
// the text's colons tell that there are any.
(function () {
  'use strict';

  const NUMBER = /-?(?:0|[1-9][0-9]*)(?:\.[0-9]+)?(?:[eE][+-]?[0-9]+)?/y;
  const SPACE = /[ \n\r\t]*/y;
  const LITERALS = ['true', 'false', 'null'];
  const SCANNED_KEYS = 16;
  // Characters walked in a step: a large text is walked as steps, so that
  // the page goes on answering meanwhile.
  const SLICE = 512 * 1024;

  class Fault {
    constructor(at, detail) {
      this.at = at;
      this.detail = detail;
    }
  }

  function isSpace(code) {
    return code === 32 || code === 10 || code === 13 || code === 9;
  }

  // The keys one object has given, looked up by scanning while they are
  // few.
  class KeySet {
    constructor() {
      this.list = [];
      this.set = null;
    }

    // False when the key was given before.
    add(key) {
      if (this.set) {
        if (this.set.has(key)) return false;
        this.set.add(key);
        return true;
      }
      if (this.list.includes(key)) return false;
      this.list.push(key);
      if (this.list.length > SCANNED_KEYS) this.set = new Set(this.list);
      return true;
    }
  }

  // Each `yield` ends a step.
  function* walk(text, onRepeat) {
    let at = 0;
    let pause = SLICE;
    // Open containers: { close, keys, member, count, around, dropped,
    // within }; `member` is the key or index under which the container sits
    // in the one `around` it. While repeats are looked for, an object keeps
    // its members that are containers `within` it by key, so that a key
    // given again marks the container it replaces as `dropped`.
    const stack = [];
    let lastKey = null;

    function skipSpace() {
      if (!isSpace(text.charCodeAt(at))) return;
      SPACE.lastIndex = at;
      SPACE.test(text);
      at = SPACE.lastIndex;
    }

    // Past a string from its opening quote; its text when `wanted`.
    function string(wanted) {
      const start = at;
      at += 1;
      let escaped = false;
      for (;;) {
        if (at >= text.length) throw new Fault(at, 'the text ends inside a string');
        const code = text.charCodeAt(at);
        if (code === 34) break;
        if (code < 32) {
          throw new Fault(at, 'a control character in a string must be written as an escape');
        }
        if (code === 92) {
          escaped = true;
          const next = text[at + 1];
          if (next === 'u') {
            if (!/^[0-9A-Fa-f]{4}$/.test(text.slice(at + 2, at + 6))) {
              throw new Fault(at, '"\\u" must be followed by four hexadecimal digits');
            }
            at += 6;
            continue;
          }
          if (next === undefined || !'"\\/bfnrt'.includes(next)) {
            throw new Fault(at, 'a backslash in a string must begin an escape');
          }
          at += 2;
          continue;
        }
        at += 1;
      }
      at += 1;
      if (!wanted) return null;
      return escaped ? JSON.parse(text.slice(start, at)) : text.slice(start + 1, at - 1);
    }

    function scalar() {
      const code = text.charCodeAt(at);
      if (code === 34) return string(false);
      if (code === 45 || (code >= 48 && code <= 57)) {
        NUMBER.lastIndex = at;
        if (!NUMBER.exec(text)) throw new Fault(at, 'a value was expected');
        at = NUMBER.lastIndex;
        return null;
      }
      const literal = LITERALS.find((word) => text.startsWith(word, at));
      if (!literal) throw new Fault(at, 'a value was expected');
      at += literal.length;
      return null;
    }

    function memberOfTop() {
      const top = stack[stack.length - 1];
      if (!top) return null;
      return top.keys ? lastKey : top.count;
    }

    // One value: a scalar, or the opening of a container (its members are
    // read by the loop in walk).
    function value() {
      const code = text.charCodeAt(at);
      if (code === 123 || code === 91) {
        const member = memberOfTop();
        const around = stack[stack.length - 1] || null;
        const open = {
          close: code === 123 ? '}' : ']', keys: code === 123 ? new KeySet() : null, member, count: 0,
          around, dropped: false, within: null,
        };
        if (onRepeat && around && around.keys) {
          if (!around.within) around.within = new Map();
          around.within.set(member, open);
        }
        stack.push(open);
        at += 1;
        return true;
      }
      scalar();
      return false;
    }

    function key(top) {
      if (text.charCodeAt(at) !== 34) throw new Fault(at, 'a name in double quotes was expected');
      lastKey = string(true);
      if (!top.keys.add(lastKey) && onRepeat) {
        const replaced = top.within && top.within.get(lastKey);
        if (replaced) replaced.dropped = true;
        onRepeat(top, stack.slice(1).map((open) => open.member), lastKey);
      }
      skipSpace();
      if (text[at] !== ':') throw new Fault(at, 'a colon was expected');
      at += 1;
      skipSpace();
    }

    // After a value: a comma and the next member, or the container's end.
    function afterValue() {
      for (;;) {
        skipSpace();
        const top = stack[stack.length - 1];
        if (!top) {
          if (at < text.length) throw new Fault(at, 'nothing may follow the value');
          return false;
        }
        top.count += 1;
        if (text[at] === top.close) {
          stack.pop();
          at += 1;
          continue;
        }
        if (text[at] !== ',') throw new Fault(at, 'a comma or "' + top.close + '" was expected');
        at += 1;
        skipSpace();
        if (top.keys) key(top);
        return true;
      }
    }

    skipSpace();
    for (;;) {
      if (at >= pause) {
        pause = at + SLICE;
        yield;
      }
      if (value()) {
        const top = stack[stack.length - 1];
        skipSpace();
        if (text[at] === top.close) {
          stack.pop();
          at += 1;
        } else if (top.keys) {
          key(top);
          continue;
        } else {
          continue;
        }
      }
      if (!afterValue()) return;
    }
  }

  // For a text that JSON.parse refused: "line 4, column 17: a comma or "}"
  // was expected", or null should the walk find no fault.
  function faultOf(text) {
    try {
      TLXSteps.finish(walk(text, null));
    } catch (fault) {
      if (!(fault instanceof Fault)) throw fault;
      const where = TLXCharacters.placeIn(text, fault.at);
      return 'line ' + where.line + ', column ' + where.column + ': ' + fault.detail;
    }
    return null;
  }

  function colonsIn(text) {
    let count = 0;
    for (let at = text.indexOf(':'); at >= 0; at = text.indexOf(':', at + 1)) count += 1;
    return count;
  }

  // The colons of a text that JSON.parse took and of the value it made of it.
  // Outside strings every colon follows a key; inside one, a colon is
  // written as it is or as a \u escape. So the text holds more colons than
  // the value exactly when an object gave a key again and its member was
  // dropped. An escaped backslash before "u003a" counts as an escape too,
  // which can only send the text on to the walk that tells.
  function colonsOfText(text) {
    const escaped = text.includes('\\u') ? (text.match(/\\u003[aA]/g) || []).length : 0;
    return colonsIn(text) + escaped;
  }

  function colonsOfValue(value) {
    let count = 0;
    const pending = [value];
    while (pending.length > 0) {
      const next = pending.pop();
      if (typeof next === 'string') {
        count += colonsIn(next);
      } else if (Array.isArray(next)) {
        for (const item of next) pending.push(item);
      } else if (next !== null && typeof next === 'object') {
        for (const key of Object.keys(next)) {
          count += 1 + colonsIn(key);
          pending.push(next[key]);
        }
      }
    }
    return count;
  }

  function isKept(open) {
    for (let inner = open; inner; inner = inner.around) {
      if (inner.dropped) return false;
    }
    return true;
  }

  // For a text that JSON.parse took, and the value it made of it: each key
  // that an object gives again, as [path of the object (keys and indexes),
  // key], in the order of the text, once for every repetition; as steps,
  // the list is the value returned. An object that a later value of its own
  // key replaced, or that sits in one, is not in the value: its repeats are
  // not either.
  function* repeatedKeysInSteps(text, value) {
    // Most texts give no key twice; the walk that tells where is for those
    // that do. The two counts take a step each.
    const colons = colonsOfText(text);
    yield;
    if (colons === colonsOfValue(value)) return [];
    const found = [];
    yield* walk(text, (open, path, key) => found.push({ open, path, key }));
    return found.filter((repeat) => isKept(repeat.open)).map((repeat) => [repeat.path, repeat.key]);
  }

  globalThis.TLXJson = Object.freeze({ faultOf, repeatedKeysInSteps });
})();
