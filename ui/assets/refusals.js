// Why a file is not opened, in the words that the page, the host and the
// command line all use: "Could not open NAME: REASON."
(function () {
  'use strict';

  // A text or file that is no document of ours at all; the message gives
  // the reason.
  class Refusal extends Error {}

  // The host refuses larger files; a file from the browser is held to the
  // same limit, with the same texts.
  const MAX_OPEN_BYTES = 4 * 1024 * 1024;

  function couldNotOpen(name, reason) {
    return 'Could not open ' + name + ': ' + reason + '.';
  }

  function tooLarge(size) {
    return 'it is ' + TLXLists.grouped(size) + ' bytes; the limit is 4 MiB';
  }

  // The first byte of the first sequence that is not UTF-8, or -1; the
  // host tells the same byte.
  function firstInvalidUtf8(bytes) {
    for (let at = 0; at < bytes.length;) {
      const lead = bytes[at];
      if (lead < 0x80) {
        at += 1;
        continue;
      }
      const length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      if (lead < 0xC2 || lead > 0xF4) return at;
      // Overlong forms, surrogates and values past U+10FFFF show in the
      // second byte.
      const low = { 0xE0: 0xA0, 0xF0: 0x90 }[lead] || 0x80;
      const high = { 0xED: 0x9F, 0xF4: 0x8F }[lead] || 0xBF;
      if (!(bytes[at + 1] >= low && bytes[at + 1] <= high)) return at;
      for (let next = 2; next < length; next += 1) {
        if (!(bytes[at + next] >= 0x80 && bytes[at + next] <= 0xBF)) return at;
      }
      at += length;
    }
    return -1;
  }

  function byteText(value) {
    return '0x' + value.toString(16).toUpperCase().padStart(2, '0');
  }

  // The reason that `bytes` are no UTF-8 text, or null when they are.
  function notUtf8(bytes) {
    const at = firstInvalidUtf8(bytes);
    return at < 0 ? null : 'it is not UTF-8 text (byte ' + byteText(bytes[at]) + ' at offset ' + at + ')';
  }

  globalThis.TLXRefusals = Object.freeze({ Refusal, MAX_OPEN_BYTES, couldNotOpen, tooLarge, notUtf8 });
})();
