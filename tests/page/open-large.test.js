'use strict';
// Large but legal documents: each opens to its status and a drawn Review, and
// what Review draws of a long list is its first items and a count of the rest.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const o = require('./support/opening');
const w = require('./support/wizard');

const browser = useBrowser();

function numbered(prefix, index) {
  return prefix + String(index).padStart(6, '0');
}

function members(count, prefix, value) {
  return Array.from({ length: count }, (_, index) => `"${numbered(prefix, index)}":${value}`).join(',');
}

const NOT_KEPT_SPOKEN = Array.from({ length: 10 }, (_, index) => `"${numbered('m-', index)}"`).join('; ');

// [case, document, status, the drawn list's selector, its items drawn, its last item, whether
// Review's document is the one opened or empty]
const LARGE = [
  ['150,000 settings that no platform offers', `{"settings":{${members(150000, 'x-', '"on"')}}}`,
    'Opened large.tlxc.', '.review-notes', 1001, '\u2026 and 149,000 more', true],
  ['250,000 top-level members the wizard does not know', `{${members(250000, 'm-', '10')}}`,
    `Opened large.tlxc. Not kept from large.tlxc: ${NOT_KEPT_SPOKEN}; \u2026 and 249,990 more`,
    '.not-kept', 1001, '\u2026 and 249,000 more', false],
  ['an import-url of 200,000 zero width spaces',
    JSON.stringify({ 'import-url': 'https://vpn.example.com/' + '\u200b'.repeat(200000) }),
    'Opened large.tlxc.', '.review-notes', 1, 'URL / SiteTag: holds U+200B ZERO WIDTH SPACE, which makes it read ' +
      'differently; it is written as it is.', true],
];

// Review shows a long document in parts, one a task.
async function wholeDocument(page, length) {
  await page.waitForFunction((expected) => {
    const output = document.querySelector('pre.output:not([aria-busy])');
    return output !== null && output.textContent.length === expected;
  }, length);
  return page.locator('pre.output').textContent();
}

for (const [name, text, status, list, count, last, kept] of LARGE) {
  test(`a document of ${name} opens to its status and Review`, async (t) => {
    const page = await browser.open(t);
    await w.chooseOs(page, 'windows');
    await o.dropFiles(page, [{ name: 'large.tlxc', text }]);
    await w.waitForStatus(page, status);
    assert.equal(await w.currentStep(page), 5);
    const expected = JSON.stringify(kept ? JSON.parse(text) : {}, null, 2);
    assert.equal(await wholeDocument(page, expected.length), expected);
    const items = page.locator(`#step-body ${list} li`);
    await items.nth(count - 1).waitFor();
    assert.equal(await items.count(), count);
    assert.equal(await items.last().textContent(), last);
  });
}

test('a text of many invisible characters draws the first 1,000 as marks and counts the rest', async (t) => {
  const page = await browser.open(t);
  await w.chooseOs(page, 'windows');
  const url = 'https://vpn.example.com/' + '\u202e\u200b'.repeat(600) + 'end';
  await o.dropFiles(page, [{ name: 'marks.tlxc', text: JSON.stringify({ 'import-url': url }) }]);
  await w.waitForStatus(page, 'Opened marks.tlxc.');
  const output = page.locator('pre.output:not([aria-busy])');
  const marks = await output.evaluate((element) => Array.from(element.querySelectorAll('.text-mark'),
    (mark) => mark.dataset.mark));
  assert.equal(marks.length, 1001);
  assert.deepEqual(marks.slice(998), ['\u27e8U+202E\u27e9', '\u27e8U+200B\u27e9', '\u27e8\u2026 and 200 more\u27e9']);
  // Past the marks drawn the text is still the document's, its marked
  // characters out of the layout, where they could reorder nothing.
  assert.equal(JSON.parse(await output.textContent())['import-url'], url);
  assert.equal(await output.evaluate((element) => element.innerText),
    JSON.stringify({ 'import-url': 'https://vpn.example.com/end' }, null, 2));
});
