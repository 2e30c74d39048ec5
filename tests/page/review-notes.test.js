'use strict';
// The tables of Review notes and of changes since an open, each row run in
// the page as it stands (see tables/review-notes.js).
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const tables = require('./tables/review-notes');

const browser = useBrowser();

test('every row of the notes and changes tables', async (t) => {
  const page = await browser.open(t);
  const { NOTES, QUIET, CHANGES } = tables;
  const results = await page.evaluate(tables.runInPage, { NOTES, QUIET, CHANGES });
  assert.equal(results.length, tables.NOTES.length + tables.QUIET.length + tables.CHANGES.length);
  for (const { name, actual, expected } of results) assert.deepEqual(actual, expected, name);
});

test('the notes are frozen and making them changes no answer', async (t) => {
  const page = await browser.open(t);
  const outcome = await page.evaluate(() => {
    const answers = {
      os: 'macos',
      url: ' htps://a b ',
      profiles: [{ name: ' Corp ', path: 'C:\\x.tlx', killSwitch: true }, { name: 'Corp', path: '' }],
      proxies: [{ name: '', host: '', port: '80', basicAuth: true, username: 'u', password: 'p' }],
      settings: new Map([['enable-dco', true], ['colour', 'blue']]),
    };
    const before = JSON.stringify({ ...answers, settings: [...answers.settings] });
    const notes = TLXReviewNotes.notesFor(answers);
    const changes = TLXReviewNotes.changesSince(answers, answers);
    return {
      unchanged: JSON.stringify({ ...answers, settings: [...answers.settings] }) === before,
      frozen: Object.isFrozen(notes) && notes.every((note) => Object.isFrozen(note)) && Object.isFrozen(changes),
      module: Object.isFrozen(TLXReviewNotes),
      some: notes.length > 0,
    };
  });
  assert.deepEqual(outcome, { unchanged: true, frozen: true, module: true, some: true });
});
