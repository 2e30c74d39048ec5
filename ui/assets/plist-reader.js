// XML property-list reader. Written by hand rather than left to the engine's
// XML parser: engines differ in what they expand (one expands nested entity
// declarations until the page runs out of memory), while this reads only
// what property lists use, in one pass, the same everywhere. A large text is
// read as steps of a slice each, so that the page goes on answering meanwhile.
(function () {
  'use strict';

  const { codePoint, placeIn } = TLXCharacters;

  const MAX_DEPTH = 64;
  const SCANNED_KEYS = 16;
  // Characters read in a step: a tenth of a second's reading, or less.
  const SLICE = 512 * 1024;
  const PREDEFINED = new Map([['amp', '&'], ['lt', '<'], ['gt', '>'], ['quot', '"'], ['apos', "'"]]);
  const VALUE_TYPES = new Set(['dict', 'array', 'string', 'integer', 'real', 'date', 'data', 'true', 'false']);
  const KNOWN_NAMES = ['key', 'string', 'dict', 'array', 'integer', 'true', 'false', 'real', 'date', 'data',
    'plist', 'version'];
  const KNOWN_BY_LENGTH = [];
  for (const known of KNOWN_NAMES) (KNOWN_BY_LENGTH[known.length] ||= []).push(known);
  const END_TAGS = new Map(KNOWN_NAMES.map((known) => [known, '</' + known + '>']));
  const NOT_WELL_FORMED = 'it is not well-formed XML';

  // Characters that XML does not allow raw in a document.
  const FORBIDDEN = /[\0-\x08\x0B\x0C\x0E-\x1F\uFFFE\uFFFF]/;
  const REFERENCE = /&(?:#([0-9]{1,7})|#x([0-9A-Fa-f]{1,6})|([A-Za-z_:][A-Za-z0-9_:.\-]*));/y;
  const CHAR_SPACE = 32;
  const CHAR_TAB = 9;
  const CHAR_LF = 10;
  const CHAR_LT = 60;
  const CHAR_AMP = 38;
  const CHAR_BRACKET = 93;
  // A key with a plain value, or a plain value alone, with the spaces before
  // it, found in one match: most of a large file. Anything else (a
  // reference, a "]", a comment or space inside, an attribute) is left to
  // the reading element by element, which answers the same for what these
  // match. They capture nothing: where the texts lie follows from the match,
  // and captures cost more than finding them again.
  const PLAIN_VALUE_SOURCE = '<(?:string>[^<&\\]]*</string>|integer>[^<&\\]]*</integer>|(?:true|false)/>)';
  const PLAIN_PAIR = new RegExp('[ \\t\\n]*<key>[^<&\\]]*</key>[ \\t\\n]*' + PLAIN_VALUE_SOURCE, 'y');
  const PLAIN_VALUE = new RegExp('[ \\t\\n]*' + PLAIN_VALUE_SOURCE, 'y');
  // A run of text without markup, a reference or a "]".
  const PLAIN_TEXT = /[^<&\]]*/y;

  // Thrown inside the reader only; read() turns it into its answer.
  class Fault {
    constructor(at, reason, detail) {
      this.at = at;
      this.reason = reason;
      this.detail = detail;
    }
  }

  function isAllowedCharacter(code) {
    if (code === CHAR_TAB || code === CHAR_LF || code === 13) return true;
    if (code < CHAR_SPACE || code > 0x10FFFF) return false;
    if (code >= 0xD800 && code <= 0xDFFF) return false;
    return code !== 0xFFFE && code !== 0xFFFF;
  }

  // The node of a plain value of `text`, from its start tag at `start` to
  // the end of its end tag at `end`: <string>…</string>, <integer>…</integer>,
  // <true/> or <false/>.
  function plainNodeAt(text, start, end) {
    const tag = text[start + 1];
    if (tag === 's') return { type: 'string', value: text.slice(start + '<string>'.length, end - '</string>'.length) };
    if (tag === 'i') return { type: 'integer', value: text.slice(start + '<integer>'.length, end - '</integer>'.length) };
    return { type: 'boolean', value: tag === 't' };
  }

  function scanForKey(pairs, key) {
    for (let index = 0; index < pairs.length; index += 1) {
      if (pairs[index][0] === key) return index;
    }
    return undefined;
  }

  // A container whose start tag has been read: its members so far, and in a
  // dict the key whose value is being read.
  class Open {
    constructor(type, opened, depth) {
      this.type = type;
      this.opened = opened;
      this.depth = depth;
      this.items = [];
      this.indexOfKey = null;
      this.repeated = null;
      this.key = null;
    }

    // A key given again replaces the value in the place of the first, as
    // JSON.parse does for an object.
    add(member) {
      if (this.type === 'array') {
        this.items.push(member);
        return;
      }
      const pairs = this.items;
      const key = this.key;
      // A few keys are looked up by scanning; a long dict gets an index.
      if (this.indexOfKey === null && pairs.length >= SCANNED_KEYS) {
        this.indexOfKey = new Map(pairs.map(([known], index) => [known, index]));
      }
      const earlier = this.indexOfKey ? this.indexOfKey.get(key) : scanForKey(pairs, key);
      if (earlier === undefined) {
        if (this.indexOfKey) this.indexOfKey.set(key, pairs.length);
        pairs.push([key, member]);
      } else {
        pairs[earlier][1] = member;
        if (!this.repeated) this.repeated = new Map();
        this.repeated.set(key, (this.repeated.get(key) || 1) + 1);
      }
    }

    node() {
      if (this.type === 'array') return { type: 'array', items: this.items };
      return { type: 'dict', pairs: this.items, repeated: this.repeated ? [...this.repeated] : [] };
    }
  }

  function makeReader(text) {
    let at = 0;
    let pause = SLICE;

    function malformed(where, detail) {
      return new Fault(where, NOT_WELL_FORMED, detail);
    }

    function startsHere(token) {
      return text.startsWith(token, at);
    }

    function skipSpace() {
      for (;;) {
        const code = text.charCodeAt(at);
        if (code !== CHAR_SPACE && code !== CHAR_LF && code !== CHAR_TAB) return;
        at += 1;
      }
    }

    function expect(token, detail) {
      if (!startsHere(token)) throw malformed(at, detail);
      at += token.length;
    }

    function isNameCharacter(code, first) {
      if ((code >= 97 && code <= 122) || (code >= 65 && code <= 90) || code === 95 || code === 58) return true;
      return !first && ((code >= 48 && code <= 57) || code === 46 || code === 45);
    }

    function name() {
      const start = at;
      if (!isNameCharacter(text.charCodeAt(at), true)) throw malformed(at, 'a name was expected');
      at += 1;
      while (isNameCharacter(text.charCodeAt(at), false)) at += 1;
      // The names of a property list come back as the same strings, which
      // spares a new string for every element of a large file.
      const known = KNOWN_BY_LENGTH[at - start];
      if (known) {
        for (const candidate of known) {
          if (text.startsWith(candidate, start)) return candidate;
        }
      }
      return text.slice(start, at);
    }

    function skipComment() {
      const end = text.indexOf('-->', at + 4);
      if (end < 0) throw malformed(at, 'the comment is not closed');
      at = end + 3;
    }

    // Space and comments; true when something else follows.
    function skipMisc() {
      for (;;) {
        skipSpace();
        if (!startsHere('<!--')) return at < text.length;
        skipComment();
      }
    }

    function quoted() {
      const quote = text[at];
      if (quote !== '"' && quote !== "'") throw malformed(at, 'a quoted text was expected');
      const end = text.indexOf(quote, at + 1);
      if (end < 0) throw malformed(at, 'the quoted text is not closed');
      const value = text.slice(at + 1, end);
      if (value.includes('<')) throw malformed(at + 1 + value.indexOf('<'), '"<" is not allowed in a quoted text');
      at = end + 1;
      return value;
    }

    // The text was read as UTF-8; a file that says it is in another
    // encoding would read differently in every XML reader, so it is refused.
    function declaration() {
      if (!/^<\?xml[ \t\n]/.test(text.slice(at, at + 6))) return;
      const end = text.indexOf('?>', at);
      if (end < 0) throw malformed(at, 'the XML declaration is not closed');
      const encoding = /[ \t\r\n]encoding[ \t\r\n]*=[ \t\r\n]*(["'])([^"']*)\1/.exec(text.slice(at, end));
      if (encoding && encoding[2].toUpperCase() !== 'UTF-8') {
        throw new Fault(at + encoding.index + encoding[0].length - encoding[2].length - 1,
          'it declares the encoding ' + encoding[2] + ', but only UTF-8 is read');
      }
      at = end + 2;
    }

    // The document type may name an external definition, which is never
    // fetched; an internal subset is where entities are declared.
    function documentType() {
      at += '<!DOCTYPE'.length;
      const start = at;
      skipSpace();
      if (at === start) throw malformed(at, 'a space was expected');
      name();
      skipSpace();
      if (startsHere('PUBLIC') || startsHere('SYSTEM')) {
        const isPublic = startsHere('PUBLIC');
        at += 6;
        skipSpace();
        quoted();
        if (isPublic) {
          skipSpace();
          quoted();
        }
        skipSpace();
      }
      if (text[at] === '[') {
        const subset = at;
        const closing = text.indexOf(']', subset);
        const entity = text.indexOf('<!ENTITY', subset);
        if (entity >= 0 && (closing < 0 || entity < closing)) {
          throw new Fault(entity, 'it declares entities, which a property list does not use');
        }
        throw new Fault(subset, 'its document type declaration has an internal subset, ' +
          'which a property list does not use');
      }
      expect('>', '">" was expected');
    }

    function prolog() {
      skipSpace();
      declaration();
      let seenDocumentType = false;
      for (;;) {
        if (!skipMisc()) throw new Fault(at, 'it holds no <plist> element');
        if (startsHere('<!DOCTYPE') && !seenDocumentType) {
          documentType();
          seenDocumentType = true;
        } else if (startsHere('<?')) {
          throw new Fault(at, 'it holds a processing instruction, which a property list does not use');
        } else if (text.charCodeAt(at) === CHAR_LT && text[at + 1] !== '/' && text[at + 1] !== '!') {
          return;
        } else {
          throw malformed(at, 'an element was expected');
        }
      }
    }

    // Attributes are refused where a property list has none; only
    // <plist> has one, its version.
    function attributes(element, allowed) {
      let seen = false;
      for (;;) {
        const before = at;
        skipSpace();
        if (startsHere('/>') || startsHere('>')) return;
        if (at === before) throw malformed(at, 'a space, ">" or "/>" was expected');
        const place = at;
        const attribute = name();
        if (attribute !== allowed) {
          throw new Fault(place, 'the <' + element + '> element has the attribute "' + attribute +
            '", which a property list does not use');
        }
        if (seen) throw malformed(place, 'the attribute "' + attribute + '" is given twice');
        seen = true;
        skipSpace();
        expect('=', '"=" was expected');
        skipSpace();
        quoted();
      }
    }

    // After the name and attributes: true for an element with content,
    // false for an empty-element tag.
    function tagEnd() {
      if (startsHere('/>')) {
        at += 2;
        return false;
      }
      expect('>', '">" was expected');
      return true;
    }

    function place(offset) {
      return placeIn(text, offset);
    }

    function endTag(element, opened) {
      const known = END_TAGS.get(element);
      if (known && text.startsWith(known, at)) {
        at += known.length;
        return;
      }
      const start = at;
      at += 2;
      const closing = name();
      skipSpace();
      expect('>', '">" was expected');
      if (closing !== element) {
        const where = place(opened);
        throw malformed(start, 'the <' + element + '> opened at line ' + where.line + ', column ' +
          where.column + ' is closed by </' + closing + '>');
      }
    }

    function endOfText(element, opened) {
      const where = place(opened);
      return malformed(text.length, 'the text ends inside the <' + element + '> opened at line ' +
        where.line + ', column ' + where.column);
    }

    function reference() {
      const start = at;
      REFERENCE.lastIndex = at;
      const match = REFERENCE.exec(text);
      if (!match) throw malformed(start, '"&" begins no entity or character reference');
      at = REFERENCE.lastIndex;
      if (match[3] !== undefined) {
        const character = PREDEFINED.get(match[3]);
        if (character === undefined) throw new Fault(start, 'it holds the unknown entity "' + match[0] + '"');
        return character;
      }
      const code = match[1] !== undefined ? Number(match[1]) : parseInt(match[2], 16);
      if (!isAllowedCharacter(code)) {
        throw malformed(start, 'the character reference "' + match[0] + '" stands for no character XML allows');
      }
      return String.fromCodePoint(code);
    }

    // The text of a <key>, <string>, <integer>, ... element, up to and with
    // its end tag.
    function textContent(element, opened) {
      const parts = [];
      for (;;) {
        let end = at;
        for (;;) {
          PLAIN_TEXT.lastIndex = end;
          PLAIN_TEXT.test(text);
          end = PLAIN_TEXT.lastIndex;
          if (text.charCodeAt(end) !== CHAR_BRACKET) break;
          if (text.startsWith(']]>', end)) throw malformed(end, '"]]>" is allowed only to end a CDATA section');
          end += 1;
        }
        if (parts.length === 0 && text.startsWith(END_TAGS.get(element), end)) {
          const whole = text.slice(at, end);
          at = end + element.length + 3;
          return whole;
        }
        if (end > at) parts.push(text.slice(at, end));
        at = end;
        if (at >= text.length) throw endOfText(element, opened);
        if (text.charCodeAt(at) === CHAR_AMP) {
          parts.push(reference());
        } else if (startsHere('</')) {
          endTag(element, opened);
          return parts.join('');
        } else if (startsHere('<!--')) {
          skipComment();
        } else if (startsHere('<![CDATA[')) {
          const close = text.indexOf(']]>', at + 9);
          if (close < 0) throw malformed(at, 'the CDATA section is not closed');
          parts.push(text.slice(at + 9, close));
          at = close + 3;
        } else {
          const start = at;
          at += 1;
          if (!/[A-Za-z_:]/.test(text[at] || '')) throw malformed(start, 'a name was expected after "<"');
          throw new Fault(start, 'a <' + element + '> holds the element <' + name() +
            '>, but it holds only text');
        }
      }
    }

    // What follows the start of a container's content, up to the next
    // element or end tag; text there is refused.
    function nextMarkup(element, opened) {
      if (!skipMisc()) throw endOfText(element, opened);
      if (text.charCodeAt(at) !== CHAR_LT || startsHere('<![CDATA[')) {
        throw new Fault(at, 'a <' + element + '> holds text outside its values');
      }
    }

    function value(depth) {
      const opened = at;
      at += 1;
      const type = name();
      if (!VALUE_TYPES.has(type)) {
        if (type === 'key') throw new Fault(opened, 'a <key> stands outside a <dict>');
        if (type === 'plist') throw new Fault(opened, 'a <plist> stands inside another value');
        throw new Fault(opened, 'it holds the element <' + type + '>, which a property list does not use');
      }
      attributes(type, null);
      const hasContent = tagEnd();
      if (type === 'dict' || type === 'array') {
        if (depth > MAX_DEPTH) {
          throw new Fault(opened, 'it nests values more than ' + MAX_DEPTH + ' levels deep');
        }
        if (!hasContent) return type === 'dict' ? { type, pairs: [], repeated: [] } : { type, items: [] };
        return new Open(type, opened, depth);
      }
      if (type === 'true' || type === 'false') {
        if (hasContent) {
          if (!startsHere('</')) throw new Fault(at, 'a <' + type + '> holds nothing');
          endTag(type, opened);
        }
        return { type: 'boolean', value: type === 'true' };
      }
      return { type, value: hasContent ? textContent(type, opened) : '' };
    }

    // A dict's key, up to the start of its value.
    function keyOf(open) {
      const keyAt = at;
      at += 1;
      const element = name();
      if (element !== 'key') {
        throw new Fault(keyAt, 'a <dict> holds a <' + element + '> without a <key>');
      }
      attributes('key', null);
      const key = tagEnd() ? textContent('key', keyAt) : '';
      nextMarkup('dict', open.opened);
      if (startsHere('</') || startsHere('<key')) {
        throw new Fault(keyAt, 'the <key> ' + JSON.stringify(key) + ' has no value');
      }
      return key;
    }

    // The plain member of a dict that follows, if there is one.
    function plainPair(top) {
      PLAIN_PAIR.lastIndex = at;
      if (!PLAIN_PAIR.test(text)) return false;
      const end = PLAIN_PAIR.lastIndex;
      const keyStart = text.indexOf('<key>', at) + '<key>'.length;
      const keyEnd = text.indexOf('</key>', keyStart);
      top.key = text.slice(keyStart, keyEnd);
      top.add(plainNodeAt(text, text.indexOf('<', keyEnd + '</key>'.length), end));
      at = end;
      return true;
    }

    // The plain value that follows, if there is one.
    function plainValue(top) {
      PLAIN_VALUE.lastIndex = at;
      if (!PLAIN_VALUE.test(text)) return false;
      const end = PLAIN_VALUE.lastIndex;
      top.add(plainNodeAt(text, text.indexOf('<', at), end));
      at = end;
      return true;
    }

    // A value whole. The containers open around the one being read wait on
    // a stack, so that the reading can stop between any two members: a step
    // ends, with a `yield`, once a slice has been read.
    function* wholeValue(depth) {
      const first = value(depth);
      if (!(first instanceof Open)) return first;
      const open = [first];
      for (;;) {
        if (at >= pause) {
          pause = at + SLICE;
          yield;
        }
        const top = open[open.length - 1];
        if (top.type === 'dict' ? plainPair(top) : plainValue(top)) continue;
        nextMarkup(top.type, top.opened);
        if (startsHere('</')) {
          endTag(top.type, top.opened);
          open.pop();
          if (open.length === 0) return top.node();
          open[open.length - 1].add(top.node());
          continue;
        }
        if (top.type === 'dict') {
          top.key = keyOf(top);
          if (plainValue(top)) continue;
        }
        const member = value(top.depth + 1);
        if (member instanceof Open) open.push(member);
        else top.add(member);
      }
    }

    function* plist() {
      const opened = at;
      at += 1;
      const root = name();
      if (root !== 'plist') throw new Fault(opened, 'its root element is <' + root + '>, not <plist>');
      attributes('plist', 'version');
      const values = [];
      if (tagEnd()) {
        for (;;) {
          nextMarkup('plist', opened);
          if (startsHere('</')) break;
          if (values.length === 1) throw new Fault(at, 'its <plist> holds more than one value');
          values.push(yield* wholeValue(1));
        }
        endTag('plist', opened);
      }
      if (values.length === 0) throw new Fault(opened, 'its <plist> holds no value');
      return values[0];
    }

    function epilogue() {
      if (!skipMisc()) return;
      if (text.charCodeAt(at) === CHAR_LT && /[A-Za-z_:]/.test(text[at + 1] || '')) {
        const start = at;
        at += 1;
        throw new Fault(start, 'it holds a second root element, <' + name() + '>');
      }
      throw malformed(at, 'nothing may follow the <plist> element');
    }

    function* document() {
      const forbidden = FORBIDDEN.exec(text);
      if (forbidden) {
        throw malformed(forbidden.index, 'the character ' + codePoint(forbidden[0].charCodeAt(0)) +
          ' is not allowed in XML');
      }
      prolog();
      const root = yield* plist();
      epilogue();
      return root;
    }

    return { document };
  }

  // The value tree of a property list, as { value }, or the reason it is
  // refused, as { refusal }. Nodes: { type: 'dict', pairs, repeated },
  // { type: 'array', items }, { type: 'boolean', value }, and for the text
  // elements { type, value } with their text. As steps: each `yield` ends
  // one, and the answer is the value returned.
  function* readInSteps(source) {
    // Every line break reads as a line feed, as in any XML reader.
    const text = String(source).replace(/\r\n?/g, '\n');
    try {
      return { value: yield* makeReader(text).document() };
    } catch (fault) {
      if (!(fault instanceof Fault)) throw fault;
      const where = placeIn(text, fault.at);
      const spot = 'line ' + where.line + ', column ' + where.column;
      return { refusal: fault.reason + ' (' + spot + (fault.detail ? ': ' + fault.detail : '') + ')' };
    }
  }

  function read(source) {
    return TLXSteps.finish(readInSteps(source));
  }

  globalThis.TLXPlistReader = Object.freeze({ read, readInSteps });
})();
