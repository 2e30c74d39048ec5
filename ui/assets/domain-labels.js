// A domain name as a URL parser maps it before it looks at its characters:
// case and compatibility forms folded, the characters that mapping drops
// dropped, each label of the ASCII form "xn--" decoded, and each label held
// to the rules for characters that no label may hold and for text that
// runs right to left. Written with ECMAScript alone; where the engine has
// its own URL parser, that one decides (host-names.js).
(function () {
  'use strict';

  // Characters that mapping drops.
  const IGNORED = /[\u00AD\u034F\u180B-\u180D\u200B\u2060\uFE00-\uFE0F\uFEFF]/gu;
  // Characters that no label may hold: controls, format characters,
  // surrogates, private use, unassigned and separators.
  const DISALLOWED = /[\p{Cc}\p{Cf}\p{Cs}\p{Co}\p{Cn}\p{Z}]/u;
  const MARK_FIRST = /^\p{M}/u;
  const ASCII = /^[\u0000-\u007F]*$/;

  // The scripts written right to left, and the digits that read as Arabic
  // numbers.
  const RTL_SCRIPT = new RegExp('[' + ['Hebrew', 'Arabic', 'Syriac', 'Thaana', 'Nko', 'Samaritan', 'Mandaic',
    'Adlam', 'Hanifi_Rohingya', 'Mende_Kikakui', 'Imperial_Aramaic', 'Phoenician', 'Avestan', 'Kharoshthi',
    'Old_South_Arabian', 'Old_North_Arabian', 'Nabataean', 'Palmyrene', 'Hatran', 'Manichaean', 'Psalter_Pahlavi',
    'Inscriptional_Pahlavi', 'Inscriptional_Parthian', 'Lydian', 'Cypriot', 'Old_Hungarian', 'Sogdian',
    'Old_Sogdian', 'Elymaic', 'Chorasmian', 'Yezidi', 'Old_Uyghur'].map((script) => '\\p{Script=' + script + '}')
    .join('') + ']', 'u');
  const ARABIC_NUMBER = /[\u0600-\u0605\u0660-\u0669\u066B\u066C\u06DD\u0890\u0891\u08E2\u{10D30}-\u{10D39}]/u;
  const EUROPEAN_NUMBER = /[0-9\u06F0-\u06F9\u00B2\u00B3\u00B9]/u;
  const MARK = /\p{M}/u;

  // A character that runs right to left: of such a script, but no mark and
  // no digit that reads as in Europe, or an Arabic number.
  function isRtl(character) {
    if (ARABIC_NUMBER.test(character)) return true;
    return RTL_SCRIPT.test(character) && !MARK.test(character) && !EUROPEAN_NUMBER.test(character);
  }

  function isLeftToRight(character) {
    return /\p{L}/u.test(character) && !RTL_SCRIPT.test(character);
  }

  // The last character that is no mark.
  function lastBase(characters) {
    for (let at = characters.length - 1; at >= 0; at -= 1) {
      if (!MARK.test(characters[at])) return characters[at];
    }
    return '';
  }

  // The rules for a label of a domain that holds text written right to
  // left: it begins with a letter (or an Arabic number), and keeps to one
  // direction.
  function keepsDirection(label) {
    const characters = Array.from(label);
    const first = characters[0];
    const last = lastBase(characters);
    if (isRtl(first)) {
      const arabicNumbers = characters.some((c) => ARABIC_NUMBER.test(c));
      const europeanNumbers = characters.some((c) => EUROPEAN_NUMBER.test(c));
      return !characters.some(isLeftToRight) && !(arabicNumbers && europeanNumbers) &&
        (isRtl(last) || EUROPEAN_NUMBER.test(last));
    }
    if (isLeftToRight(first)) {
      return !characters.some(isRtl) && (isLeftToRight(last) || EUROPEAN_NUMBER.test(last));
    }
    return false;
  }

  const BASE = 36;
  const T_MIN = 1;
  const T_MAX = 26;
  const SKEW = 38;
  const DAMP = 700;

  function adapt(delta, count, first) {
    let scaled = first ? Math.floor(delta / DAMP) : delta >> 1;
    scaled += Math.floor(scaled / count);
    let k = 0;
    for (; scaled > ((BASE - T_MIN) * T_MAX) >> 1; k += BASE) scaled = Math.floor(scaled / (BASE - T_MIN));
    return k + Math.floor(((BASE - T_MIN + 1) * scaled) / (scaled + SKEW));
  }

  function digitOf(character) {
    const code = character.charCodeAt(0);
    if (code >= 48 && code <= 57) return code - 22;
    if (code >= 97 && code <= 122) return code - 97;
    return -1;
  }

  // The label that an ASCII form ("xn--" taken off) stands for, or null.
  function decoded(ascii) {
    const end = ascii.lastIndexOf('-');
    const output = end > 0 ? Array.from(ascii.slice(0, end), (c) => c.codePointAt(0)) : [];
    let code = 128;
    let bias = 72;
    let index = 0;
    for (let at = end > 0 ? end + 1 : 0; at < ascii.length;) {
      const before = index;
      for (let weight = 1, k = BASE; ; k += BASE) {
        if (at >= ascii.length) return null;
        const digit = digitOf(ascii[at]);
        at += 1;
        if (digit < 0) return null;
        index += digit * weight;
        const threshold = k <= bias ? T_MIN : k >= bias + T_MAX ? T_MAX : k - bias;
        if (digit < threshold) break;
        weight *= BASE - threshold;
        if (!Number.isSafeInteger(index)) return null;
      }
      bias = adapt(index - before, output.length + 1, before === 0);
      code += Math.floor(index / (output.length + 1));
      index %= output.length + 1;
      if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return null;
      output.splice(index, 0, code);
      index += 1;
    }
    return String.fromCodePoint(...output);
  }

  // A label as it stands once mapped, or null where it holds what no
  // label may.
  function validLabel(label) {
    let unicode = label;
    if (label.startsWith('xn--')) {
      if (!ASCII.test(label)) return null;
      unicode = decoded(label.slice(4));
      if (unicode === null || unicode === '' || ASCII.test(unicode)) return null;
      if (unicode !== unicode.normalize('NFC')) return null;
      if (unicode.normalize('NFKC').toLowerCase() !== unicode) return null;
    }
    if (DISALLOWED.test(unicode.replace(/[\u0000-\u007F]/g, '')) || MARK_FIRST.test(unicode)) return null;
    return unicode;
  }

  // The domain's mapped form, or null when a URL parser refuses it.
  function mapped(domain) {
    const folded = domain.normalize('NFKC').toLowerCase().replace(IGNORED, '');
    const labels = folded.split('.').map(validLabel);
    if (labels.includes(null)) return null;
    const bidi = labels.some((label) => Array.from(label).some(isRtl));
    if (bidi && !labels.every((label) => label === '' || keepsDirection(label))) return null;
    return folded;
  }

  globalThis.TLXDomainLabels = Object.freeze({ mapped });
})();
