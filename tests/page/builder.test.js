'use strict';
// The two documents as the Review step shows them, made by driving the wizard;
// the builder's own tables are in tables/builder.js.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const { checkWellFormedXml, plistutilRoundTrip, readPlist } = require('./support/documents');
const {
  APP_CONFIG_ANSWERS, APP_CONFIG_EXAMPLE, APP_CONFIG_MOMENT, GLOBAL_CONFIG_ANSWERS, GLOBAL_CONFIG_EXAMPLE,
} = require('./support/expected');
const w = require('./support/wizard');

const browser = useBrowser();

test('Windows: the worked example of the global config file', async (t) => {
  const page = await browser.open(t);
  await w.enterAnswers(page, GLOBAL_CONFIG_ANSWERS);
  const text = await w.reviewText(page);
  assert.equal(text, GLOBAL_CONFIG_EXAMPLE);
  assert.equal(JSON.parse(text).proxies[0].proxy_port, 8080);
});

test('iOS: the worked example of the managed app config', async (t) => {
  const page = await browser.open(t, { clock: APP_CONFIG_MOMENT });
  await w.enterAnswers(page, APP_CONFIG_ANSWERS);
  const text = await w.reviewText(page);
  assert.equal(text, APP_CONFIG_EXAMPLE);
  checkWellFormedXml(text);
  const values = {
    modifiedWhen: '2026-05-06T07:08:09.010Z',
    settings: { theme: 'dark', 'battery-saver': true },
    user_restrictions: { all: true },
    profiles: [{ profile_name: 'Corp VPN', profile_path: '/profiles/corp.tlx', kill_switch: true }],
    'import-url': 'examplecorp',
  };
  assert.deepEqual(readPlist(text), values);
  assert.deepEqual(plistutilRoundTrip(text), values);
});

test('the Review step shows the document as plain text', async (t) => {
  const page = await browser.open(t, { clock: APP_CONFIG_MOMENT });
  await w.chooseOs(page, 'ios');
  const text = await w.reviewText(page);
  const shown = await page.evaluate(() => {
    const output = document.querySelector('#step-body > pre.output');
    return {
      children: output.childElementCount,
      lead: document.querySelector('#step-body > .lead').textContent,
      heading: document.querySelector('#step-body > h1').textContent,
    };
  });
  assert.deepEqual(shown, {
    children: 0,
    lead: 'Please review your final configuration:',
    heading: 'Review & Finish',
  });
  assert.ok(text.startsWith('<?xml version="1.0" encoding="UTF-8"?>\n'));
});
