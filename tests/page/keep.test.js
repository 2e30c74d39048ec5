'use strict';
// The answers handed to the host at each change, and the page that the host
// reloaded after its process ended coming back with them.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const w = require('./support/wizard');

const browser = useBrowser();

const RESTARTED = 'The page stopped unexpectedly and was restarted; your answers were kept.';

// A host whose recovery keeps every snapshot in window.__kept and gives back
// `restored` when the page asks for its kept answers.
function recoveringHost(restored) {
  return `(() => {
    const kept = [];
    Object.defineProperty(window, '__kept', { value: kept });
    window.__HOST__ = {
      core: { invoke: () => new Promise(() => {}) },
      recovery: {
        keep: async (answers) => { kept.push(JSON.parse(JSON.stringify(answers))); return null; },
        kept: async () => (${JSON.stringify(restored)}),
      },
    };
  })();`;
}

async function lastKept(page) {
  await page.waitForFunction(() => window.__kept.length > 0);
  return page.evaluate(() => window.__kept.at(-1));
}

// Answers on every step but Settings' defaults, ending on the Proxy step.
async function answerUpToProxy(page) {
  await w.chooseOs(page, 'macos');
  await w.goToStep(page, 'URL / SiteTag Import');
  await w.typeInto(page, w.field(page, 'URL / SiteTag'), 'vpn.example.com');
  await w.goToStep(page, 'Profile Import');
  await w.fillCard(page, 0, { 'Profile name': 'Office' });
  await w.goToStep(page, 'Proxy');
  await w.fillCard(page, 0, { 'Proxy name': 'Lab', 'Proxy port': '3128', Password: 's3cr\u00e9t' });
  await w.chooseInCard(page, 0, 'Basic auth', 'Yes');
  await w.addCard(page);
  await w.fillCard(page, 1, { 'Proxy hostname or IP address': 'proxy.example.com' });
}

async function shownFields(page) {
  return page.locator('#step-body input').evaluateAll((inputs) =>
    inputs.map((input) => [input.getAttribute('aria-label'), input.value]));
}

test('every change hands the step and the answers to the host, typing included', async (t) => {
  const page = await browser.open(t, { initScripts: [recoveringHost(null)] });
  assert.equal((await lastKept(page)).step, 0);
  await answerUpToProxy(page);
  await page.waitForFunction(() => window.__kept.at(-1).answers.proxies.length === 2 &&
    window.__kept.at(-1).answers.proxies[1].host === 'proxy.example.com');
  const kept = await lastKept(page);
  assert.equal(kept.step, 3);
  assert.equal(kept.answers.os, 'macos');
  assert.equal(kept.answers.url, 'vpn.example.com');
  assert.equal(kept.answers.profiles[0].name, 'Office');
  assert.deepEqual(kept.answers.proxies[0],
    { name: 'Lab', host: '', port: '3128', basicAuth: true, username: '', password: 's3cr\u00e9t' });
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
  const kept = await lastKept(first);

  const again = await browser.open(t, { initScripts: [recoveringHost(kept)] });
  await w.waitForStatus(again, RESTARTED);
  assert.equal(await w.currentStep(again), 3);
  assert.equal(await again.evaluate(() => document.activeElement.tagName), 'H1');
  assert.deepEqual(await shownFields(again), before.fields);
  assert.equal(await w.reviewText(again), before.review);
  // What it keeps from now on starts from the restored answers.
  assert.equal((await lastKept(again)).answers.url, 'vpn.example.com');
});

test('a page with nothing kept starts afresh, without the status', async (t) => {
  const page = await browser.open(t, { initScripts: [recoveringHost(null)] });
  await lastKept(page);
  assert.equal(await w.currentStep(page), 0);
  assert.equal(await w.statusText(page), '');
});
