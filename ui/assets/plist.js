// XML property-list writer for plain value trees (records, lists, texts,
// numbers, booleans). Does all escaping itself, so callers pass raw texts.
(function () {
  'use strict';

  const HEADER = [
    '<?xml version="1.0" encoding="UTF-8"?>',
    '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" ' +
      '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
    '<plist version="1.0">',
  ];

  // Characters that XML 1.0 cannot hold, not even as character references:
  // the C0 controls but tab, line feed and carriage return; U+FFFE and U+FFFF;
  // a surrogate that is not half of a pair. Written raw, one of them makes the
  // whole document unreadable, so they are left out.
  const UNWRITABLE = /[\0-\x08\x0B\x0C\x0E-\x1F\uD800-\uDFFF\uFFFE\uFFFF]/gu;

  const NEEDS_CHANGE = /[&<>\r\0-\x08\x0B\x0C\x0E-\x1F\uD800-\uDFFF\uFFFE\uFFFF]/u;

  // How many characters of the text the written document leaves out.
  function countLeftOut(s) {
    return (String(s).match(UNWRITABLE) || []).length;
  }

  // Ampersand first, so the entities made afterwards stay intact. A raw
  // carriage return would be read back as a line feed by every XML reader;
  // as a character reference it survives.
  function escapeXml(s) {
    const text = String(s);
    // Most texts need nothing; a large document holds tens of thousands.
    if (!NEEDS_CHANGE.test(text)) return text;
    return text.replace(UNWRITABLE, '')
      .replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/\r/g, '&#13;');
  }

  // Integers always as plain digits: past 1e21 the engine would switch to an
  // exponent form, which an <integer> element cannot hold.
  function integerText(n) {
    const text = String(n);
    const exponent = /^(-?)(\d)(?:\.(\d+))?e\+(\d+)$/.exec(text);
    if (!exponent) return text;
    const [, sign, lead, rest = '', power] = exponent;
    return sign + lead + rest + '0'.repeat(Number(power) - rest.length);
  }

  function isRecord(value) {
    return value !== null && typeof value === 'object';
  }

  // Each indent is made once: a large document asks for it tens of
  // thousands of times.
  const PADS = [];

  function padOf(indent) {
    return PADS[indent] ?? (PADS[indent] = '  '.repeat(indent));
  }

  function keyLine(pad, key) {
    return pad + '<key>' + escapeXml(key) + '</key>';
  }

  // Each value as its lines, into `lines`: one list for the whole document,
  // so that a large one is not joined again at every level.
  function write(value, indent, lines) {
    const pad = padOf(indent);
    if (value === true) {
      lines.push(pad + '<true/>');
    } else if (value === false) {
      lines.push(pad + '<false/>');
    } else if (typeof value === 'number') {
      lines.push(Number.isInteger(value)
        ? pad + '<integer>' + integerText(value) + '</integer>'
        : pad + '<real>' + String(value) + '</real>');
    } else if (Array.isArray(value)) {
      if (value.length === 0) {
        lines.push(pad + '<array/>');
        return;
      }
      lines.push(pad + '<array>');
      for (const item of value) write(item, indent + 1, lines);
      lines.push(pad + '</array>');
    } else if (isRecord(value)) {
      const keys = Object.keys(value);
      if (keys.length === 0) {
        lines.push(pad + '<dict/>');
        return;
      }
      lines.push(pad + '<dict>');
      const inner = padOf(indent + 1);
      for (const key of keys) {
        lines.push(keyLine(inner, key));
        write(value[key], indent + 1, lines);
      }
      lines.push(pad + '</dict>');
    } else {
      lines.push(pad + '<string>' + escapeXml(value) + '</string>');
    }
  }

  // As write does for the root dictionary, with its arrays' items written a
  // few thousand a step: each `yield` ends one.
  function* rootInSteps(root, lines) {
    const keys = isRecord(root) && !Array.isArray(root) ? Object.keys(root) : [];
    if (keys.length === 0) {
      write(root, 0, lines);
      return;
    }
    lines.push('<dict>');
    for (const key of keys) {
      lines.push(keyLine('  ', key));
      const member = root[key];
      if (!Array.isArray(member) || member.length === 0) {
        write(member, 1, lines);
        continue;
      }
      lines.push('  <array>');
      for (let index = 0; index < member.length; index += 1) {
        write(member[index], 2, lines);
        if (TLXSteps.endsStep(index)) yield;
      }
      lines.push('  </array>');
    }
    lines.push('</dict>');
  }

  // The document, as steps; the text is the value returned.
  function* toPlistInSteps(obj) {
    const lines = [...HEADER];
    yield* rootInSteps(obj, lines);
    lines.push('</plist>');
    return lines.join('\n') + '\n';
  }

  function toPlist(obj) {
    return TLXSteps.finish(toPlistInSteps(obj));
  }

  globalThis.TLXPlist = Object.freeze({ toPlist, toPlistInSteps, countLeftOut });
})();
