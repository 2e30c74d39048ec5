// The command line's work on one file, over the page's own core: what
// --check says of it and what --convert writes. It gives the function that
// the host calls with one request at a time, as JSON values:
// { command: 'check' | 'convert', file, name, text, reason, os }, where
// `file` is the file as given on the command line, `name` its last
// component, and `reason` why the host could not read it (then `text` is
// null). The answer holds the lines for standard output (`out`) and
// standard error (`err`), the exit status, and --check's report of the file
// as JSON text, or --convert's document.
(function () {
  'use strict';

  const documents = globalThis.TLXDocuments;
  const platforms = globalThis.TLX_DATA.platforms;
  // A .tlxc suits either; one that tells neither is judged for both.
  const EITHER_JSON_PLATFORM = ['windows', 'macos'];

  const FINE = 0;
  const NOTED = 1;
  const UNREAD = 2;

  // The answers that opening the file as Ctrl+O does gives, or the reason it
  // is refused.
  function open(request) {
    if (request.reason !== null) return { reason: request.reason };
    try {
      return { read: documents.read(request.text, null) };
    } catch (refusal) {
      return { reason: refusal instanceof Error ? refusal.message : String(refusal) };
    }
  }

  // Review's notes of the answers with `os` chosen after the open.
  function notesAs(read, name, os) {
    const answers = { ...read.answers, os };
    return documents.notes(answers, { name, answers: read.answers })
      .map((note) => ({ text: note.text, kind: note.kind }));
  }

  // The notes for Windows and for macOS as one list in Review's order: a
  // note of both stands once, one of a single platform says which.
  function mergedNotes(windows, macos) {
    const inMacos = new Set(macos.map((note) => note.text));
    const inWindows = new Set(windows.map((note) => note.text));
    const merged = [];
    let next = 0;
    const macosOnlyBefore = (end) => {
      for (; next < end; next += 1) {
        if (!inWindows.has(macos[next].text)) merged.push({ ...macos[next], platform: 'macos' });
      }
    };
    for (const note of windows) {
      if (!inMacos.has(note.text)) {
        merged.push({ ...note, platform: 'windows' });
        continue;
      }
      const at = macos.findIndex((other, index) => index >= next && other.text === note.text);
      if (at >= 0) {
        macosOnlyBefore(at);
        next = at + 1;
      }
      merged.push(note);
    }
    macosOnlyBefore(macos.length);
    return merged;
  }

  function judged(read, name, os) {
    if (os !== null) return { platform: os, notes: notesAs(read, name, os) };
    if (read.answers.os !== null) {
      return { platform: read.answers.os, notes: notesAs(read, name, read.answers.os) };
    }
    const [windows, macos] = EITHER_JSON_PLATFORM.map((each) => notesAs(read, name, each));
    return { platform: EITHER_JSON_PLATFORM, notes: mergedNotes(windows, macos) };
  }

  function statusOf(notKept, notes) {
    return notes.length > 0 || notKept.length > 0 ? NOTED : FINE;
  }

  function noteLines(file, notKept, notes) {
    return [
      ...notKept.map((entry) => file + ': not kept: ' + entry),
      ...notes.map((note) =>
        file + ': ' + (note.platform ? platforms[note.platform].label + ': ' : '') + note.text),
    ];
  }

  function unread(request, reason) {
    return {
      out: [],
      err: [documents.couldNotOpen(request.file, reason)],
      status: UNREAD,
      report: { file: request.file, platform: null, notes: [], notKept: [], error: reason },
    };
  }

  function check(request) {
    const opened = open(request);
    if (opened.reason !== undefined) return unread(request, opened.reason);
    const { platform, notes } = judged(opened.read, request.name, request.os);
    const notKept = opened.read.notKept;
    return {
      out: noteLines(request.file, notKept, notes),
      err: [],
      status: statusOf(notKept, notes),
      report: { file: request.file, platform, notes, notKept, error: null },
    };
  }

  function convert(request) {
    const opened = open(request);
    if (opened.reason !== undefined) return unread(request, opened.reason);
    const answers = { ...opened.read.answers, os: request.os };
    const document = documents.build(answers);
    const notes = notesAs(opened.read, request.name, request.os);
    const notKept = opened.read.notKept;
    return {
      out: [],
      err: noteLines(request.file, notKept, notes),
      status: statusOf(notKept, notes),
      document,
      // The page's rule: a document that holds a proxy password is saved
      // readable by its owner alone.
      ownerOnly: documents.holdsPassword(answers),
    };
  }

  // A lone surrogate (of a quoted value) has no UTF-8 form; the host is
  // handed U+FFFD in its place. The documents never hold one.
  function wellFormed(value) {
    if (typeof value === 'string') return value.toWellFormed();
    if (Array.isArray(value)) return value.map(wellFormed);
    if (value === null || typeof value !== 'object') return value;
    return Object.fromEntries(Object.entries(value).map(([key, each]) => [key, wellFormed(each)]));
  }

  function answer(request) {
    if (request.command === 'convert') return wellFormed(convert(request));
    const checked = wellFormed(check(request));
    return { ...checked, report: JSON.stringify(checked.report) };
  }

  return answer;
})();
