'use strict';
// A document that the host was handed after start (a file manager's open
// request, a later start given a file): the shell tells the page with the
// window event "document-handed-over", and the page asks for it as for the
// document given at start, asking first when it would replace answers.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const { bridgeScript, saveCalls } = require('./support/bridge');
const { shellScript } = require('./support/shell-scripts');
const o = require('./support/opening');
const w = require('./support/wizard');

const browser = useBrowser();

// A core whose start_file answers the documents in window.__handedOver, one
// a call, then null; every other call waits until the test settles it. The
// dialog and window sections over it are the shell's own.
const HANDING_HOST = `(() => {
  const handedOver = [];
  Object.defineProperty(window, '__handedOver', { value: handedOver });
  return { startFile: true, core: { invoke: record((command) =>
    command === 'start_file' ? Promise.resolve(handedOver.shift() || null) : deferred()) } };
})()`;

function openWizard(t) {
  return browser.open(t, {
    initScripts: [bridgeScript(HANDING_HOST), shellScript('dialog.js'), shellScript('window.js')],
  });
}

const SITE = JSON.stringify({ settings: { 'enable-dco': true }, 'import-url': 'examplecorp' }, null, 2);

async function handOver(page, file) {
  await page.evaluate((document) => {
    window.__handedOver.push(document);
    window.__HOST__.window.deliver('document-handed-over');
  }, file);
}

async function commands(page) {
  return (await saveCalls(page)).map(([command]) => command);
}

test('a document handed over opens as one given at start', async (t) => {
  const page = await openWizard(t);
  await page.waitForFunction(() => window.__saveCalls.length === 1);
  await handOver(page, o.hostFile('/srv/site.tlxc', SITE));
  await w.waitForStatus(page, 'Opened site.tlxc.');
  assert.equal(await w.currentStep(page), 5);
  assert.equal(await w.reviewText(page), SITE);
  assert.deepEqual(await commands(page), ['start_file', 'start_file']);
});

test('a document handed over asks before it replaces the answers entered', async (t) => {
  const page = await openWizard(t);
  await w.chooseOs(page, 'macos');
  await w.goToStep(page, 'URL / SiteTag Import');
  await w.typeInto(page, w.field(page, 'URL / SiteTag'), 'vpn.example.com');
  for (const [answer, opened] of [[0, false], [1, true]]) {
    await handOver(page, o.hostFile('/srv/site.tlxc', SITE));
    await page.waitForFunction(() => window.__saveCalls.at(-1)[0] === 'dialog.ask');
    // The question of every open (its buttons are the session tests').
    assert.equal((await saveCalls(page)).at(-1)[1].text,
      'Opening site.tlxc replaces the answers entered so far.');
    await page.evaluate((button) => window.__settle(button), answer);
    if (opened) {
      await w.waitForStatus(page, 'Opened site.tlxc.');
      assert.equal(await w.reviewText(page), SITE);
    } else {
      // The page goes on as it was: its next step is still the one shown.
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve))));
      assert.equal(await w.currentStep(page), 1);
      assert.equal(await w.field(page, 'URL / SiteTag').inputValue(), 'vpn.example.com');
    }
  }
});
