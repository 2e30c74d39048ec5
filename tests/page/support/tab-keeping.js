'use strict';
// The answers that a page without the host keeps in its tab's session
// storage, as one set of tests for every browser's driver. A driver is
// { name, open(t, { initScripts }), newTab(page) }; its pages take
// evaluate(fn, arg) and reload().
const assert = require('node:assert/strict');
const { test } = require('node:test');
const o = require('./opening');
const w = require('./wizard');

const PASSWORD = 's3cr\u00e9t';
const ANSWERS = {
  os: 'macos',
  url: 'vpn.example.com',
  profiles: [{ name: 'Office', path: '/profiles/office.tlx' }],
  proxies: [{ name: 'Lab', host: 'proxy.example.com', port: '3128', password: PASSWORD, basicAuth: true }],
};
const WITHOUT_PASSWORD = { ...ANSWERS, proxies: [{ ...ANSWERS.proxies[0], password: '' }] };

const RESTORED = 'Restored the answers kept in this tab; the password of Proxy 1 was not kept: enter it again.';
const TAB_KEPT = 'In this browser the answers are kept in this tab until it is closed, so that a reload ' +
  'keeps them; passwords are not kept.';
const LOST = 'Should this tab be reloaded, these answers would be lost: ';

// Runs in the page: once the tab's session storage holds a text with
// `expected` in it (the answers are kept a turn after a change), everything
// that the page's storages hold.
async function storedInPage(expected) {
  const entries = (storage) => Array.from({ length: storage.length }, (_, i) => storage.key(i))
    .map((key) => [key, storage.getItem(key)]);
  while (!entries(sessionStorage).some(([, text]) => text.includes(expected))) {
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
  return { session: entries(sessionStorage), local: entries(localStorage) };
}

// Runs in the page: the status line once it is not empty.
async function statusInPage() {
  const status = () => document.getElementById('status').textContent;
  while (status() === '') await new Promise((resolve) => requestAnimationFrame(resolve));
  return status();
}

// Runs in the page before its own scripts: the browser refuses the page its
// session storage, as it does where storage is turned off for a page.
const STORAGE_REFUSED = `Object.defineProperty(window, 'sessionStorage', {
  get() { throw new DOMException('The operation is insecure.', 'SecurityError'); },
});`;

// Runs in the page before its own scripts: fills the tab's session storage
// until the browser takes not one more character.
const STORAGE_FULL = `(() => {
  let chunk = 'x'.repeat(1 << 20);
  for (let n = 0; chunk.length > 0; n += 1) {
    try {
      sessionStorage.setItem('filler-' + n, chunk);
    } catch {
      chunk = chunk.slice(0, chunk.length >> 1);
    }
  }
})();`;

// The page's functions above wait for what they are to see; a page that never
// shows it fails the test rather than holding up the suite.
const LIMIT = { timeout: 60000 };

function tabKeepingTests(driver) {
  const name = (text) => `${driver.name}: ${text}`;

  const reloaded = 'a reload of the tab brings the answers back without the password, and a new tab starts empty';
  test(name(reloaded), LIMIT, async (t) => {
    const page = await driver.open(t);
    const [entered] = await w.enterEach(page, [ANSWERS]);
    const stored = await page.evaluate(storedInPage, 'proxy.example.com');
    assert.equal(stored.local.length, 0, 'nothing goes to local storage');
    assert.equal(stored.session.length, 1);
    assert.ok(!stored.session[0][1].includes('s3cr'), 'no password in the tab');
    assert.equal(await page.evaluate(() => document.querySelector('.tab-kept').textContent), TAB_KEPT);

    await page.reload();
    const restored = await page.evaluate(o.reviewInPage, { status: RESTORED });
    assert.equal(await page.evaluate(() => document.querySelector('.dot.active').textContent), 'Review & Finish');

    const fresh = await driver.newTab(page);
    assert.deepEqual(await fresh.evaluate(() => ({
      status: document.getElementById('status').textContent,
      step: document.querySelector('.dot.active').textContent,
      theOther: Object.values(sessionStorage).some((text) => text.includes('vpn.example.com')),
    })), { status: '', step: 'Welcome', theOther: false });
    const [again] = await w.enterEach(fresh, [WITHOUT_PASSWORD]);
    assert.equal(restored.document, again.text, 'the answers came back but for the password');
    assert.notEqual(entered.text, again.text, 'the password was in the document before');
  });

  test(name('answers in the tab that no longer fit the page: it starts afresh and says so'), LIMIT, async (t) => {
    const page = await driver.open(t);
    await page.evaluate(storedInPage, '"step"');
    await page.evaluate(() => {
      for (const key of Object.keys(sessionStorage)) sessionStorage.setItem(key, '{"step": 5, "answers": null}');
    });
    await page.reload();
    assert.equal(await page.evaluate(statusInPage), 'The answers kept in this tab could not be restored.');
    assert.equal(await page.evaluate(() => document.querySelector('.dot.active').textContent), 'Welcome');
  });

  const REFUSALS = [
    ['refused', STORAGE_REFUSED, 'this browser does not let the page keep them.'],
    ['full', STORAGE_FULL, 'this tab has no room left for them.'],
  ];
  for (const [what, script, reason] of REFUSALS) {
    test(name(`storage ${what}: the page says so and keeps the answers on the page`), LIMIT, async (t) => {
      const page = await driver.open(t, { initScripts: [script] });
      assert.equal(await page.evaluate(statusInPage), LOST + reason);
      const [entered] = await w.enterEach(page, [ANSWERS]);
      assert.ok(entered.text.includes('proxy.example.com'), entered.text);
      assert.equal(await page.evaluate(() => document.querySelectorAll('.tab-kept').length), 0,
        'Review claims nothing that did not happen');
      await page.reload();
      assert.equal(await page.evaluate(() => document.querySelector('.dot.active').textContent), 'Welcome');
    });
  }
}

module.exports = { tabKeepingTests };
