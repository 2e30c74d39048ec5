'use strict';
// Review with texts that read differently from what they are: the document
// shows each such character as a mark and draws exactly what the same line
// shows with the marks written in place of the characters; the saved and
// copied documents keep them. A file's name and keys show theirs as well. The marks and notes themselves are tables in
// tables/marks.js and tables/notes.js.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const { audit } = require('./support/axe');
const { bridgeScript, saveCalls } = require('./support/bridge');
const { parseDocument } = require('./support/documents');
const o = require('./support/opening');
const w = require('./support/wizard');

const browser = useBrowser();

const NAME = 'Office \u202Eexe.ppa\u202C';
const URL = 'https://good.example\u202E/evil.example';
const PATH = '/profiles/office.tlx';
const NOTES = [
  'Profile 1, name: holds U+202E RIGHT-TO-LEFT OVERRIDE and U+202C POP DIRECTIONAL FORMATTING, ' +
    'which make it read differently; it is written as it is.',
  'URL / SiteTag: holds U+202E RIGHT-TO-LEFT OVERRIDE, which makes it read differently; it is written as it is.',
  `URL / SiteTag: "${URL}" is not a valid https address (the host name "good.example\u202E" is not valid).`,
];

// Answers each open with the file and each save with a path.
const HOST = `{ core: { invoke: record((command) => Promise.resolve(command === 'open_config'
  ? { path: '/srv/tricky.tlxc', name: 'tricky.tlxc', content: window.__file } : '/srv/saved')) } }`;

async function openReview(t, os, way) {
  const file = JSON.stringify({ profiles: [{ profile_name: NAME, profile_path: PATH }], 'import-url': URL }, null, 2);
  const page = await browser.open(t, {
    clock: new Date('2026-05-06T07:08:09.010Z'),
    initScripts: [`window.__file = ${JSON.stringify(file)};`, bridgeScript(HOST)],
  });
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  await w.chooseOs(page, os);
  if (way === 'opened') {
    await page.keyboard.press('Control+o');
    await w.waitForStatus(page, 'Opened tricky.tlxc.');
  } else {
    await w.goToStep(page, 'URL / SiteTag Import');
    await w.setValue(w.field(page, 'URL / SiteTag'), URL);
    await w.goToStep(page, 'Profile Import');
    await w.setValue(w.field(page, 'Profile name'), NAME);
    await w.setValue(w.field(page, 'Path or https link to your .tlx file'), PATH);
  }
  await w.goToStep(page, 'Review & Finish');
  await page.locator('.review-notes li').first().waitFor();
  return page;
}

// The picture of the document element within its padding, away from the
// rounded corners, which blend with what lies behind them.
async function picture(page) {
  const box = await page.locator('pre.output').boundingBox();
  const inset = 12;
  return page.screenshot({
    clip: { x: box.x + inset, y: box.y + inset, width: box.width - 2 * inset, height: box.height - 2 * inset },
  });
}

// Puts `fill` into the document element in place of what Review drew and
// takes its picture; the element keeps its place and size.
async function drawnAs(page, fill) {
  await page.evaluate(fill);
  return picture(page);
}

function withMarksWritten() {
  const output = document.querySelector('pre.output');
  const nodes = [];
  for (const node of output.childNodes) {
    if (node.nodeType === Node.TEXT_NODE) {
      nodes.push(node.cloneNode());
    } else {
      // The same mark, without the character inside it.
      const mark = document.createElement('span');
      mark.className = node.className;
      mark.dataset.mark = node.dataset.mark;
      nodes.push(mark);
    }
  }
  output.replaceChildren(...nodes);
}

function asPlainText() {
  const output = document.querySelector('pre.output');
  output.textContent = output.textContent;
}

for (const [os, way] of [['windows', 'opened'], ['ios', 'entered']]) {
  test(`${os}, ${way}: Review draws the marks in order and keeps every character`, async (t) => {
    const page = await openReview(t, os, way);
    const reviewed = await w.reviewText(page);
    const doc = parseDocument(reviewed, os);
    assert.equal(doc.profiles[0].profile_name, NAME);
    assert.equal(doc['import-url'], URL);
    assert.deepEqual(await page.locator('.review-notes li').allTextContents(), NOTES);
    // A note that quotes such a text shows it with its marks too.
    assert.deepEqual(await page.locator('.review-notes li').nth(2).locator('.text-mark').evaluateAll((marks) =>
      marks.map((mark) => mark.dataset.mark)), ['⟨U+202E⟩', '⟨U+202E⟩']);
    assert.deepEqual(await page.locator('pre.output .text-mark').evaluateAll((marks) =>
      marks.map((mark) => [mark.dataset.mark, getComputedStyle(mark, '::before').content])), [
      ['⟨U+202E⟩', '"⟨U+202E⟩"'], ['⟨U+202C⟩', '"⟨U+202C⟩"'], ['⟨U+202E⟩', '"⟨U+202E⟩"'],
    ]);

    assert.deepEqual((await audit(page)).violations, []);

    // The same pixels as the line with the marks and none of the characters;
    // as plain text, the same document would show reordered.
    const drawn = await picture(page);
    const written = await drawnAs(page, withMarksWritten);
    assert.ok(drawn.equals(written), 'Review draws the line as its marks alone');
    const plain = await drawnAs(page, asPlainText);
    assert.ok(!plain.equals(written), 'plain text would be drawn otherwise');

    await page.locator('.copy-btn').click();
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.ok(copied.includes(os === 'ios' ? `<string>${NAME}</string>` : `"profile_name": "${NAME}"`), copied);
    await page.click('#next');
    await w.waitForStatus(page, 'Saved to: /srv/saved');
    const calls = await saveCalls(page);
    assert.equal(calls[calls.length - 1][1].content, reviewed);
  });
}

test('a file\'s name and its keys show their marks in the status line and the "Not kept" list', async (t) => {
  const name = 'invoice\u202Efdp.tlxc';
  const file = JSON.stringify({ 'comment\u202E': 'x', 'import-url': 'examplecorp' });
  const page = await browser.open(t, { initScripts: [bridgeScript(o.WAITING_HOST)] });
  await w.chooseOs(page, 'windows');
  await o.openThroughHost(page, o.hostFile('/srv/' + name, file));
  const status = `Opened ${name}. Not kept from ${name}: "comment\u202E"`;
  await w.waitForStatus(page, status);
  const marks = (selector) => page.locator(selector).evaluateAll((found) => found.map((mark) => mark.dataset.mark));
  assert.deepEqual(await marks('#status .text-mark'), ['⟨U+202E⟩', '⟨U+202E⟩', '⟨U+202E⟩']);
  assert.equal(await page.locator('.not-kept p').textContent(), `Not kept from ${name}:`);
  assert.deepEqual(await marks('.not-kept p .text-mark'), ['⟨U+202E⟩']);
  assert.deepEqual(await o.notKeptList(page), ['"comment\u202E"']);
  assert.deepEqual(await marks('.not-kept li .text-mark'), ['⟨U+202E⟩']);
});
