'use strict';
// A task that fails where nobody awaits it (an open, a save) ends in a status
// and the answers of before, never in a half-drawn step with nothing said.
// The faults are put in by the test: the page has none to show them.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const { bridgeScript } = require('./support/bridge');
const o = require('./support/opening');
const w = require('./support/wizard');

const browser = useBrowser();

// Review's document cannot be drawn while window.__breakDrawing is set.
const BREAKABLE_DRAWING = `(() => {
  const append = Element.prototype.append;
  Element.prototype.append = function (...nodes) {
    if (window.__breakDrawing && this.matches('pre.output')) throw new Error('the document could not be drawn');
    return append.apply(this, nodes);
  };
})();`;

// A host that is gone once window.__hostGone is set: reaching it throws.
const VANISHING_HOST = `{
  invoke: record(deferred),
  get core() {
    if (window.__hostGone) throw new Error('the host is gone');
    return { invoke: this.invoke };
  },
}`;

const SITE = JSON.stringify({ settings: { 'enable-dco': true }, 'import-url': 'examplecorp' });

test('an open whose step cannot be drawn leaves the answers of before, and says why', async (t) => {
  const page = await browser.open(t, { initScripts: [BREAKABLE_DRAWING] });
  await w.chooseOs(page, 'macos');
  await w.goToStep(page, 'URL / SiteTag Import');
  await w.typeInto(page, w.field(page, 'URL / SiteTag'), 'vpn.example.com');
  const before = await w.reviewText(page);
  await w.goToStep(page, 'URL / SiteTag Import');
  await page.evaluate(() => { window.__breakDrawing = true; });
  page.on('dialog', (dialog) => dialog.accept());
  await o.dropFiles(page, [{ name: 'site.tlxc', text: SITE }]);
  await w.waitForStatus(page, 'Could not open site.tlxc: the document could not be drawn.');
  assert.equal(await w.currentStep(page), 1);
  assert.equal(await w.field(page, 'URL / SiteTag').inputValue(), 'vpn.example.com');
  await page.evaluate(() => { window.__breakDrawing = false; });
  assert.equal(await w.reviewText(page), before);
  assert.equal(await page.locator('.changes').count(), 0, 'nothing was opened');
});

test('a save that fails before it reaches the host ends in a status', async (t) => {
  const page = await browser.open(t, { initScripts: [bridgeScript(VANISHING_HOST)] });
  await w.chooseOs(page, 'windows');
  await w.goToStep(page, 'Review & Finish');
  await page.evaluate(() => { window.__hostGone = true; });
  await page.click('#next');
  await w.waitForStatus(page, 'Error saving: the host is gone');
});
