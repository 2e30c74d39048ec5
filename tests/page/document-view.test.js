'use strict';
// The Review's document from the keyboard: Ctrl+End and Ctrl+Home in the
// "Configuration document" region, for a document shown in parts.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const { bridgeScript } = require('./support/bridge');
const o = require('./support/opening');
const w = require('./support/wizard');

const browser = useBrowser();

// Over 256 KiB: shown in blocks, a few at first and the rest in later tasks.
function longJson() {
  const profiles = Array.from({ length: 5000 }, (_, i) => ({ profile_name: `Site ${i}`, profile_path: `/p/${i}.tlx` }));
  return JSON.stringify({ profiles }, null, 2);
}

async function openLong(t, beforeOpen = () => {}) {
  const page = await browser.open(t, { initScripts: [bridgeScript(o.WAITING_HOST)] });
  await w.chooseOs(page, 'windows');
  await page.evaluate(beforeOpen);
  const text = longJson();
  await o.openThroughHost(page, o.hostFile('/srv/long.tlxc', text));
  await w.waitForStatus(page, 'Opened long.tlxc.');
  return { page, text };
}

// Where the caret and the view are: the text from the start of the document
// to the caret, and whether the view is at the end.
function whereAmI(pre) {
  const selection = document.getSelection();
  const before = document.createRange();
  before.setStart(pre, 0);
  before.setEnd(selection.focusNode, selection.focusOffset);
  return {
    caret: before.toString().length,
    atEnd: pre.scrollTop + pre.clientHeight >= pre.scrollHeight - 1,
    atStart: pre.scrollTop === 0,
    focused: document.activeElement === pre,
  };
}

// Presses Ctrl+End in the region in the task that shows the document's first
// part, before any later part; what was shown then and what is shown after.
function pressAtFirstPart() {
  window.atFirstPart = new Promise((resolve) => {
    new MutationObserver((changes, observer) => {
      const pre = document.querySelector('pre.output');
      if (!pre || !pre.firstChild) return;
      observer.disconnect();
      const shown = pre.textContent.length;
      pre.focus();
      pre.dispatchEvent(new KeyboardEvent('keydown', { key: 'End', ctrlKey: true, bubbles: true, cancelable: true }));
      resolve({ shown, whole: pre.textContent.length });
    }).observe(document.getElementById('step-body'), { childList: true, subtree: true });
  });
}

test('Ctrl+End as soon as the first part shows takes the caret and the view to the end of the whole document',
  async (t) => {
    const { page, text } = await openLong(t, pressAtFirstPart);
    const atFirstPart = await page.evaluate(() => window.atFirstPart);
    assert.ok(atFirstPart.shown < text.length, 'the document came whole at once');
    assert.equal(atFirstPart.whole, text.length);
    const pre = page.locator('pre.output');
    assert.deepEqual(await pre.evaluate(whereAmI), { caret: text.length, atEnd: true, atStart: false, focused: true });
    assert.equal(await pre.textContent(), text);
    await pre.getByText('"profile_path": "/p/4999.tlx"').waitFor();
  });

test('Ctrl+Home and Ctrl+End by key move through the region; other keys are the browser\'s', async (t) => {
  const { page, text } = await openLong(t);
  const pre = page.locator('pre.output');
  await pre.focus();
  await page.keyboard.press('Control+End');
  assert.deepEqual(await pre.evaluate(whereAmI), { caret: text.length, atEnd: true, atStart: false, focused: true });
  await page.keyboard.press('Control+Home');
  assert.deepEqual(await pre.evaluate(whereAmI), { caret: 0, atEnd: false, atStart: true, focused: true });
  // Shift+Ctrl+End selects as the browser does; the caret is not moved here.
  const prevented = await pre.evaluate((element) => {
    const event = new KeyboardEvent('keydown',
      { key: 'End', ctrlKey: true, shiftKey: true, bubbles: true, cancelable: true });
    element.dispatchEvent(event);
    return event.defaultPrevented;
  });
  assert.equal(prevented, false);
});
