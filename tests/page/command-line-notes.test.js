'use strict';
// The command line judges a file as the page does: for every document that
// the reading tables give, `--check --json` on that file names what is not
// kept and the notes with the page's own texts, in the page's order, or
// refuses it with the page's reason. The page here is Chromium's, opening
// the file as a fresh wizard does and making its Review notes, each with
// its kind.
const assert = require('node:assert/strict');
const { execFile } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before, test } = require('node:test');
const { promisify } = require('node:util');
const chromium = require('./engines/chromium');
const { ROOT } = require('./support/browser');

const PROGRAM = path.join(process.env.GCW_BUILD_DIR || path.join(ROOT, 'build'), 'host',
  'global-config-wizard');
const TABLES = path.join(__dirname, 'tables');
// The tables whose cases hand the page a document to read, and where.
const DOCUMENTS = {
  'hostile-files.js': (arg) => [arg.text],
  'json-faults.js': (arg) => [arg.text],
  'not-kept.js': (arg) => [arg.text],
  'plist-reader.js': (arg) => [arg.text],
  'reading.js': (arg) => [arg.text],
  'roundtrip.js': (arg) => arg.texts.map((text) => ({ text, plistOf: arg.os === 'ios' })),
};
const BYTE_ORDER_MARK = '\uFEFF';

// Runs in the page: the file opened as Ctrl+O opens it on a fresh wizard,
// and Review's notes for the platform it tells, or for Windows and for
// macOS when it tells neither.
function pageJudges({ name, text }) {
  let read;
  try {
    read = TLXDocuments.read(text, null);
  } catch (refusal) {
    return { error: refusal.message };
  }
  const platforms = read.answers.os ? [read.answers.os] : ['windows', 'macos'];
  const notesAs = (os) => TLXDocuments.notes({ ...read.answers, os }, { name, answers: read.answers })
    .map((note) => ({ text: note.text, kind: note.kind }));
  return { notKept: read.notKept, notes: Object.fromEntries(platforms.map((os) => [os, notesAs(os)])) };
}

// A lone surrogate that a note quotes has no UTF-8 form: the command line
// prints U+FFFD in its place.
function printable(texts) {
  return texts.map((text) => text.toWellFormed());
}

function printableNotes(notes) {
  return notes.map(({ text, kind }) => ({ text: text.toWellFormed(), kind }));
}

function plistsOf(texts) {
  return texts.map((text) => TLXPlist.toPlist(JSON.parse(text)));
}

function tableDocuments() {
  const found = [];
  for (const [file, documentsOf] of Object.entries(DOCUMENTS)) {
    const table = require(path.join(TABLES, file));
    for (const c of table.cases) {
      for (const each of documentsOf(c.arg)) {
        found.push({ row: `${table.name}: ${c.name}`, ...(typeof each === 'string' ? { text: each } : each) });
      }
    }
  }
  return found;
}

let page;
let folder;
before(async () => {
  page = await chromium.launch();
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'gcw-notes-'));
});
after(async () => {
  if (page) await page.close();
  if (folder) fs.rmSync(folder, { recursive: true, force: true });
});

test('the command line notes every table document as the page does', async () => {
  const documents = tableDocuments();
  const plists = await page.evaluate(plistsOf, documents.filter((each) => each.plistOf).map((each) => each.text));
  const files = documents.map((each, index) => {
    const text = each.plistOf ? plists.shift() : each.text;
    const name = `row-${index + 1}${text.trimStart().startsWith('<') ? '.plist' : '.tlxc'}`;
    fs.writeFileSync(path.join(folder, name), text);
    // What the file holds as the page would read it: valid UTF-8 (a lone
    // surrogate was written as U+FFFD), without a byte-order mark.
    const held = fs.readFileSync(path.join(folder, name), 'utf8');
    return { row: each.row, name, text: held.startsWith(BYTE_ORDER_MARK) ? held.slice(1) : held };
  });

  // Some files have notes and some cannot be opened: it ends with status 2.
  const checked = await promisify(execFile)(PROGRAM, ['--check', '--json', ...files.map((file) => file.name)],
    { cwd: folder, maxBuffer: 1 << 28 }).catch((ended) => ended);
  assert.equal(checked.code, 2, checked.stderr);
  const reports = JSON.parse(checked.stdout);
  assert.equal(reports.length, files.length);

  for (const [index, file] of files.entries()) {
    const judged = await page.evaluate(pageJudges, { name: file.name, text: file.text });
    const report = reports[index];
    const where = `${file.row} (${file.name})`;
    assert.equal(report.file, file.name, where);
    if ('error' in judged) {
      assert.deepEqual({ error: report.error, platform: report.platform },
        { error: judged.error.toWellFormed(), platform: null }, where);
      continue;
    }
    assert.equal(report.error, null, where);
    assert.deepEqual(report.notKept, printable(judged.notKept), where);
    const platforms = Object.keys(judged.notes);
    assert.deepEqual(report.platform, platforms.length === 1 ? platforms[0] : platforms, where);
    for (const os of platforms) {
      const heldFor = report.notes.filter((note) => note.platform === undefined || note.platform === os);
      assert.deepEqual(heldFor.map(({ text, kind }) => ({ text, kind })), printableNotes(judged.notes[os]),
        `${where}, for ${os}`);
    }
  }
});
