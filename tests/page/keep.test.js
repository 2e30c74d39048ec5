'use strict';
// The answers handed to the host at each change, and the page that the host
// reloaded after its process ended coming back with them.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const o = require('./support/opening');
const { recoveringHost, shellLimits } = require('./support/recovery');
const w = require('./support/wizard');

const browser = useBrowser();

const RESTARTED = 'The page stopped unexpectedly and was restarted; your answers were kept.';
const LOST = 'The page stopped unexpectedly and was restarted; your answers could not be kept.';

// The last snapshot, once the host holds one for which `done` holds (a
// function run in the page on it): a change is handed over a turn later.
async function keptOnce(page, done = 'true') {
  await page.waitForFunction(`window.__kept.length > 0 && ((kept) => ${done})(window.__kept.at(-1))`);
  return page.evaluate(() => window.__kept.at(-1));
}

// What the host answers a page reloaded after the last snapshot: with what
// it keeps in memory only.
async function restartedWith(page, done = 'true') {
  const kept = await keptOnce(page, done);
  return { kept, memoryOnly: await page.evaluate(() => window.__memoryOnly) };
}

// Answers on every step but Settings' defaults, ending on the Proxy step.
async function answerUpToProxy(page) {
  await w.enterAnswers(page, {
    os: 'macos',
    url: 'vpn.example.com',
    profiles: [{ name: 'Office' }],
    proxies: [{ name: 'Lab', port: '3128', password: 's3cr\u00e9t', basicAuth: true }, { host: 'proxy.example.com' }],
  });
}

async function shownFields(page) {
  return page.locator('#step-body input').evaluateAll((inputs) =>
    inputs.map((input) => [input.getAttribute('aria-label'), input.value]));
}

// What the Review step says of an opened file.
async function reviewed(page) {
  await w.goToStep(page, 'Review & Finish');
  await page.waitForSelector('.changes');
  return { changes: await page.locator('.changes').textContent(), notKept: await o.notKeptList(page) };
}

function closeAsks(page) {
  return page.evaluate(() => window.__HOST__.window.deliver('close-request') === false);
}

test('every change hands the step and the answers to the host, typing included', async (t) => {
  const page = await browser.open(t, { initScripts: [recoveringHost(null)] });
  assert.equal((await keptOnce(page)).step, 0);
  await answerUpToProxy(page);
  const kept = await keptOnce(page, "kept.answers.proxies.length === 2 && kept.answers.proxies[1].host === 'proxy.example.com'");
  assert.equal(kept.step, 3);
  assert.equal(kept.answers.os, 'macos');
  assert.equal(kept.answers.url, 'vpn.example.com');
  assert.deepEqual(kept.answers.profiles, [{ name: 'Office' }]);
  // A card without its empty fields; its password only for the host's memory.
  assert.deepEqual(kept.answers.proxies[0], { name: 'Lab', port: '3128', basicAuth: true });
  assert.deepEqual(kept.passwordsLeftOut, [0]);
  const { saved, saving, ...passwords } = await page.evaluate(() => window.__memoryOnly);
  assert.deepEqual(passwords, { answers: [[0, 's3cr\u00e9t']], opened: [] });
  assert.deepEqual([typeof saved, saving], ['string', null], 'the digests with the passwords');
  assert.equal(await w.statusText(page), '');
});

test('a page reloaded with kept answers shows their step, every answer and the status', async (t) => {
  const first = await browser.open(t, { initScripts: [recoveringHost(null)] });
  await answerUpToProxy(first);
  await w.chooseOs(first, 'macos');
  await w.goToStep(first, 'Settings');
  await first.locator('.setting .opt').first().click();
  await w.goToStep(first, 'Proxy');
  const before = { fields: await shownFields(first), review: await w.reviewText(first) };
  await w.goToStep(first, 'Proxy');
  const restored = await restartedWith(first, 'kept.step === 3');

  const again = await browser.open(t, { initScripts: [recoveringHost(restored)] });
  await w.waitForStatus(again, RESTARTED);
  assert.equal(await w.currentStep(again), 3);
  assert.equal(await again.evaluate(() => document.activeElement.tagName), 'H1');
  assert.deepEqual(await shownFields(again), before.fields);
  assert.equal(await w.reviewText(again), before.review);
  // What it keeps from now on starts from the restored answers.
  assert.equal((await keptOnce(again, 'kept.step === 5')).answers.url, 'vpn.example.com');
});

test('a page with nothing kept starts afresh, without the status', async (t) => {
  const page = await browser.open(t, { initScripts: [recoveringHost(null)] });
  await keptOnce(page);
  assert.equal(await w.currentStep(page), 0);
  assert.equal(await w.statusText(page), '');
});

// A document near the largest that opens, most of it in settings, which
// no step draws one by one: full cards, settings, and members that are not
// kept.
function largeDocument() {
  const proxies = Array.from({ length: 3 }, (_, i) => ({
    proxy_name: 'Proxy ' + i, proxy_address: `10.0.0.${i}`, proxy_port: 3128, basic_auth: true,
    proxy_username: 'ops' + i, proxy_password: ' s3cret ' + i,
  }));
  const settings = Object.fromEntries(Array.from({ length: 20000 }, (_, i) =>
    ['custom-' + i, 'value ' + i + ' '.padEnd(170, '.')]));
  const document = { 'import-url': 'vpn.example.com', settings, proxies };
  for (let i = 0; i < 2000; i += 1) document['unknown-' + i] = i;
  return JSON.stringify(document, null, 1);
}

test('an opened document of near 4 MiB is kept once, and a reloaded page shows it and its changes', async (t) => {
  const text = largeDocument();
  assert.ok(text.length > 3.5 * 2 ** 20 && text.length < 4 * 2 ** 20, text.length);
  const first = await browser.open(t, { initScripts: [recoveringHost(null)] });
  await w.chooseOs(first, 'windows');
  await o.dropFiles(first, [{ name: 'site.tlxc', text }]);
  await first.waitForFunction(() => document.getElementById('status').textContent.startsWith('Opened site.tlxc.'));
  await w.goToStep(first, 'URL / SiteTag Import');
  await w.typeInto(first, w.field(first, 'URL / SiteTag'), '/edited');
  const held = await first.evaluate(() => window.__hostKept.length);
  // The opened answers are held as what differs from the answers now.
  assert.ok(held < text.length, `${held} bytes kept of a ${text.length}-byte document`);
  const before = await reviewed(first);
  assert.match(before.changes, /import-url: vpn\.example\.com → vpn\.example\.com\/edited/);
  const restored = await restartedWith(first, 'kept.step === 5');

  const again = await browser.open(t, { initScripts: [recoveringHost(restored)] });
  await w.waitForStatus(again, RESTARTED);
  assert.deepEqual(await reviewed(again), before);
  // It holds what the first page held: it hands the host the same again.
  assert.deepEqual(await restartedWith(again), restored);
});

test('no proxy password reaches what the host may write down; a restart within the run gets them back', async (t) => {
  const proxy = (name, password) => ({ proxy_name: name, proxy_address: '10.0.0.1', proxy_port: 3128,
    basic_auth: true, proxy_username: 'ops', ...(password && { proxy_password: password }) });
  const text = JSON.stringify({ 'import-url': 'vpn.example.com',
    proxies: [proxy('A', 'opened secret'), proxy('B'), proxy('C', 'third secret')] });
  const first = await browser.open(t, { initScripts: [recoveringHost(null)] });
  await w.chooseOs(first, 'windows');
  await o.dropFiles(first, [{ name: 'site.tlxc', text }]);
  await first.waitForFunction(() => document.getElementById('status').textContent.startsWith('Opened site.tlxc.'));
  // The opened file's password now differs from the answers': both are held.
  await w.goToStep(first, 'Proxy');
  await w.typeInto(first, w.field(first, 'Password').first(), ' changed');
  const before = await reviewed(first);
  const restored = await restartedWith(first, 'kept.step === 5');
  const held = JSON.parse(await first.evaluate(() => window.__hostKept));
  assert.doesNotMatch(JSON.stringify(held), /secret/);
  // The digests of saved answers are made of the passwords too.
  assert.equal('saved' in held || 'saving' in held, false);
  const { saved, saving, ...passwords } = restored.memoryOnly;
  assert.equal(typeof saved, 'string');
  assert.equal(saving, null);
  assert.deepEqual(passwords, {
    answers: [[0, 'opened secret changed'], [2, 'third secret']],
    opened: [[0, 'opened secret']],
  });

  const again = await browser.open(t, { initScripts: [recoveringHost(restored)] });
  await w.waitForStatus(again, RESTARTED);
  assert.deepEqual(await reviewed(again), before);
});

test('answers of the last session come back without passwords, and the page names the proxies that lack one', async (t) => {
  const cases = [
    [[undefined, 'one secret'], 'the password of Proxy 2 was not kept on disk: enter it again'],
    [['one secret', undefined, 'two secrets'], 'the passwords of Proxies 1 and 3 were not kept on disk: enter them again'],
  ];
  for (const [passwords, said] of cases) {
    const first = await browser.open(t, { initScripts: [recoveringHost(null)] });
    const proxies = passwords.map((password, index) => ({ name: 'P' + index, password, basicAuth: true }));
    await w.enterAnswers(first, { os: 'macos', url: 'vpn.example.com', proxies });
    // What the shell writes to disk: the snapshot without what it keeps in memory only.
    const kept = await keptOnce(first, `kept.answers.proxies.length === ${proxies.length} && ` +
      `kept.answers.proxies.at(-1).name === 'P${proxies.length - 1}'`);

    const page = await browser.open(t, { initScripts: [recoveringHost({ kept, lastSession: true })] });
    await page.waitForFunction(() => window.__questions.length === 1);
    await page.evaluate(() => window.__questions[0].resolve(1));
    await w.waitForStatus(page, `Restored the answers from the last session; ${said}.`);
    const shown = await shownFields(page);
    assert.deepEqual(shown.filter(([label]) => label === 'Password').map(([, value]) => value),
      passwords.map(() => ''), said);
    assert.deepEqual(shown.filter(([label]) => label === 'Proxy name').map(([, value]) => value),
      proxies.map((card) => card.name), said);
  }
});

test('answers too large to keep leave the host none, and the page says so then and after a restart', async (t) => {
  const { mostBytes, tooLarge } = shellLimits();
  const page = await browser.open(t, { initScripts: [recoveringHost(null)] });
  await w.chooseOs(page, 'macos');
  await w.goToStep(page, 'URL / SiteTag Import');
  await keptOnce(page, 'kept.step === 1');
  const url = w.field(page, 'URL / SiteTag');
  await w.setValue(url, 'x'.repeat(mostBytes));
  await w.waitForStatus(page, `Should the page stop unexpectedly, these answers would be lost: ${tooLarge}.`);
  assert.equal(await page.evaluate(() => window.__hostKept), null, 'the older answers were dropped');
  await w.setValue(url, 'vpn.example.com');
  await keptOnce(page, "kept.answers.url === 'vpn.example.com'");

  const again = await browser.open(t, { initScripts: [recoveringHost({ kept: null })] });
  await w.waitForStatus(again, LOST);
  assert.equal(await w.currentStep(again), 0);
});

test('answers saved before the restart are still saved after it; changed ones still unsaved', async (t) => {
  const first = await browser.open(t, { initScripts: [recoveringHost(null)] });
  await w.chooseOs(first, 'macos');
  await w.goToStep(first, 'URL / SiteTag Import');
  await w.typeInto(first, w.field(first, 'URL / SiteTag'), 'vpn.example.com');
  await w.goToStep(first, 'Review & Finish');
  await first.click('#next');
  await w.waitForStatus(first, 'Saved to: /home/ops/site.tlxc');
  const saved = await keptOnce(first, 'kept.memoryOnly.saved !== window.__kept[0].memoryOnly.saved');
  await w.goToStep(first, 'URL / SiteTag Import');
  await w.typeInto(first, w.field(first, 'URL / SiteTag'), '/more');
  const changed = await keptOnce(first, "kept.answers.url.endsWith('/more')");

  for (const [kept, asks] of [[saved, false], [changed, true]]) {
    const again = await browser.open(t, { initScripts: [recoveringHost({ kept, memoryOnly: kept.memoryOnly })] });
    await w.waitForStatus(again, RESTARTED);
    assert.equal(await closeAsks(again), asks, kept.answers.url);
  }
});

test('answers left by the last session are offered; restored they are unsaved, discarded they are gone', async (t) => {
  const first = await browser.open(t, { initScripts: [recoveringHost(null)] });
  await w.chooseOs(first, 'ios');
  await w.goToStep(first, 'URL / SiteTag Import');
  await w.typeInto(first, w.field(first, 'URL / SiteTag'), 'vpn.example.com');
  const kept = await keptOnce(first, "kept.answers.url === 'vpn.example.com'");

  for (const [button, step, status] of [
    ['Restore', 1, 'Restored the answers from the last session.'],
    ['Discard', 0, ''],
  ]) {
    const page = await browser.open(t, { initScripts: [recoveringHost({ kept, lastSession: true })] });
    await page.waitForFunction(() => window.__questions.length === 1);
    assert.deepEqual(await page.evaluate(() => window.__questions[0].question), {
      text: 'Restore the answers from the last session?',
      buttons: ['Discard', 'Restore'], defaultButton: 1, cancelButton: 0,
    });
    // The host holds the file until the page has decided.
    assert.equal(await page.evaluate(() => window.__kept.length), 0);
    await page.evaluate((index) => window.__questions[0].resolve(index), button === 'Restore' ? 1 : 0);
    const now = await keptOnce(page);
    assert.equal(await w.currentStep(page), step, button);
    assert.equal(await w.statusText(page), status, button);
    assert.equal(now.answers.url, button === 'Restore' ? 'vpn.example.com' : '', button);
    assert.equal(await closeAsks(page), button === 'Restore', button);
  }
});

// A first page whose save is under way when it ends: what the host kept.
async function keptDuringSave(t) {
  const first = await browser.open(t, { initScripts: [recoveringHost(null, { savesAtOnce: false })] });
  await w.enterAnswers(first, { os: 'windows', url: 'vpn.example.com' });
  await w.goToStep(first, 'Review & Finish');
  await first.click('#next');
  return keptOnce(first, "typeof kept.memoryOnly.saving === 'string'");
}

const UNTOLD = 'A save was under way, and the page cannot tell whether it ended: save again to be sure.';

test('a page restarted during a save tells how the host says it ended, and saved answers count as saved', async (t) => {
  const kept = await keptDuringSave(t);
  // What the host answers, what the page then says after RESTARTED, and
  // whether closing asks about unsaved changes.
  const cases = [
    [{ answer: '/home/ops/site.tlxc' }, 'Saved to: /home/ops/site.tlxc', false],
    [{ answer: null }, 'Save cancelled.', true],
    [{ error: 'No space left on device (os error 28)' }, 'Error saving: No space left on device (os error 28)', true],
    [null, UNTOLD, true],
    ['refused', UNTOLD, true],
  ];
  for (const [saveOutcome, said, asks] of cases) {
    const again = await browser.open(t, { initScripts: [recoveringHost({ kept, memoryOnly: kept.memoryOnly }, { saveOutcome })] });
    await w.waitForStatus(again, RESTARTED + ' ' + said);
    assert.equal(await closeAsks(again), asks, said);
    // Told, the save is no longer under way in what the host keeps.
    const now = await keptOnce(again, 'kept.memoryOnly.saving === null');
    assert.equal(now.memoryOnly.saved === kept.memoryOnly.saving, !asks, said);
  }
});

test('a page restarted during a save waits for its end, still noting it, and counts only the answers saved', async (t) => {
  const kept = await keptDuringSave(t);
  const again = await browser.open(t, { initScripts: [recoveringHost({ kept, memoryOnly: kept.memoryOnly }, { saveOutcome: 'later' })] });
  await w.waitForStatus(again, RESTARTED);
  await again.waitForFunction(() => window.__saveOutcome);
  // Ended again now, the next page would still ask.
  assert.equal((await keptOnce(again)).memoryOnly.saving, kept.memoryOnly.saving);
  await w.goToStep(again, 'URL / SiteTag Import');
  await w.typeInto(again, w.field(again, 'URL / SiteTag'), '/more');
  await keptOnce(again, "kept.answers.url.endsWith('/more')");
  await again.evaluate(() => window.__saveOutcome.resolve({ answer: '/home/ops/site.tlxc' }));
  await w.waitForStatus(again, RESTARTED + ' Saved to: /home/ops/site.tlxc');
  assert.equal(await closeAsks(again), true, 'changed since the save');
  await w.setValue(w.field(again, 'URL / SiteTag'), 'vpn.example.com');
  assert.equal(await closeAsks(again), false, 'the saved answers again');
});

test('a page restarted during a save that the host cannot tell of saves again to be sure', async (t) => {
  const kept = await keptDuringSave(t);
  const again = await browser.open(t, { initScripts: [recoveringHost({ kept, memoryOnly: kept.memoryOnly }, { saveOutcome: 'later' })] });
  await again.waitForFunction(() => window.__saveOutcome);
  await again.evaluate(() => window.__saveOutcome.reject('The program is quitting before the save ended'));
  await w.waitForStatus(again, RESTARTED + ' ' + UNTOLD);
  assert.equal(await closeAsks(again), true);
  await again.click('#next');
  await w.waitForStatus(again, 'Saved to: /home/ops/site.tlxc');
  assert.equal(await closeAsks(again), false);
  assert.equal((await keptOnce(again, 'kept.memoryOnly.saving === null')).memoryOnly.saving, null);
});
