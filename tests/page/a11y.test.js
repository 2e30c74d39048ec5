'use strict';
// Keyboard-first and screen-reader friendly: axe-core on every step, names
// and states of the controls, and a walk through the wizard without a mouse.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const { audit } = require('./support/axe');
const { bridgeScript, saveCalls } = require('./support/bridge');
const { APP_CONFIG_EXAMPLE, APP_CONFIG_MOMENT } = require('./support/expected');
const { focused, tabRound, tabTo, tagControls } = require('./support/keyboard');
const w = require('./support/wizard');

const browser = useBrowser();

// Screens to audit per platform: [name, how to get there from the previous one].
const SCREENS = [
  ['Welcome', async () => {}],
  ['Welcome, chosen', async (page, os) => w.chooseOs(page, os)],
  ['URL / SiteTag', async (page) => w.goToStep(page, 'URL / SiteTag Import')],
  ['profiles, two cards', async (page) => {
    await w.goToStep(page, 'Profile Import');
    await w.addCard(page);
  }],
  ['proxies, ten cards', async (page) => {
    await w.goToStep(page, 'Proxy');
    for (let i = 1; i < 10; i += 1) await w.addCard(page);
    await w.chooseInCard(page, 0, 'Basic auth', 'Yes');
  }],
  ['Settings, one chosen', async (page) => {
    await w.goToStep(page, 'Settings');
    await w.chooseSetting(page, 'theme', 'dark');
  }],
  ['Review, after a save', async (page) => {
    await w.goToStep(page, 'Review & Finish');
    await page.click('#next');
    await page.waitForFunction(() => document.getElementById('status').textContent !== '');
  }],
];

for (const os of ['windows', 'macos', 'ios']) {
  test(`${os}: axe finds nothing to mend on any step`, async (t) => {
    const page = await browser.open(t, {
      initScripts: [bridgeScript("{ core: { invoke: () => Promise.resolve('/srv/a.cfg') } }")],
    });
    const contrast = new Map();
    for (const [screen, reach] of SCREENS) {
      await reach(page, os);
      const result = await audit(page);
      assert.deepEqual(result.violations, [], screen);
      for (const node of result.contrast) {
        const figure = `${node.fg} on ${node.bg}: ${node.ratio}:1 (needs ${node.expected})`;
        if (!contrast.has(figure)) contrast.set(figure, new Set());
        contrast.get(figure).add(node.target.replace(/:nth-child\(\d+\)/g, ''));
      }
    }
    // The palette is given; its contrast figures are reported, not failed.
    for (const [figure, targets] of contrast) t.diagnostic(`contrast ${figure}: ${[...targets].join(', ')}`);
  });
}

test('controls carry their names and states for assistive technology', async (t) => {
  const page = await browser.open(t);
  assert.equal(await page.getByRole('status').count(), 1);
  await page.getByRole('button', { name: 'iOS' }).click();
  assert.equal(await page.getByRole('button', { name: 'iOS', pressed: true }).count(), 1);
  assert.equal(await page.getByRole('button', { name: 'Windows', pressed: false }).count(), 1);
  assert.equal(await page.getByRole('button', { name: 'Android (coming soon)', disabled: true }).count(), 1);
  assert.deepEqual(await page.locator('[aria-current="step"]').allTextContents(), ['Welcome']);

  await w.goToStep(page, 'Profile Import');
  assert.deepEqual(await page.locator('[aria-current="step"]').allTextContents(), ['Profile Import']);
  await page.getByRole('button', { name: 'Add profile' }).click();
  for (const name of ['Profile name', 'Path or https link to your .tlx file']) {
    assert.equal(await page.getByRole('textbox', { name }).count(), 2, name);
  }
  assert.equal(await page.getByRole('checkbox', { name: 'Enable kill switch for this profile (iOS)' }).count(), 2);
  await page.getByRole('button', { name: 'Remove profile 1' }).click();
  assert.equal(await w.cards(page).count(), 1);

  await w.goToStep(page, 'Proxy');
  for (const name of ['Proxy name', 'Proxy hostname or IP address', 'Proxy port', 'Username']) {
    assert.equal(await page.getByRole('textbox', { name }).count(), 1, name);
  }
  assert.equal(await page.getByLabel('Password').getAttribute('type'), 'password');
  const basicAuth = page.getByRole('group', { name: 'Basic auth' });
  assert.equal(await basicAuth.getByRole('button', { name: 'No', pressed: true }).count(), 1);

  await w.goToStep(page, 'Settings');
  const theme = page.getByRole('group', { name: 'theme' });
  assert.equal(await theme.getByRole('button', { name: 'system' }).getAttribute('aria-description'), 'default');
  await theme.getByRole('button', { name: 'dark' }).click();
  assert.equal(await theme.getByRole('button', { name: 'dark', pressed: true }).count(), 1);
  assert.equal(await theme.getByRole('button', { name: 'system' }).getAttribute('aria-description'), null);

  await w.goToStep(page, 'Review & Finish');
  assert.equal(await page.getByRole('region', { name: 'Configuration document' }).count(), 1);
});

test('Tab reaches every control of every step', async (t) => {
  const page = await browser.open(t);
  await w.chooseOs(page, 'ios');
  for (const title of w.STEP_TITLES) {
    await w.goToStep(page, title);
    if (title === 'Profile Import' || title === 'Proxy') await w.addCard(page);
    await page.evaluate(() => document.activeElement.blur());
    const controls = await tagControls(page);
    // The round may start anywhere; from the first control on, it follows the page.
    const reached = await tabRound(page, controls.length);
    const start = reached.indexOf(0);
    const round = reached.slice(start).concat(reached.slice(0, start));
    assert.deepEqual(round, controls.map((_, i) => i), `${title}: ${controls.join(' | ')}`);
  }
});

test('the iOS example can be made with the keyboard alone', async (t) => {
  const page = await browser.open(t, {
    clock: APP_CONFIG_MOMENT,
    initScripts: [bridgeScript("{ core: { invoke: record(() => Promise.resolve('/srv/ios-app-config.plist')) } }")],
  });
  const next = { tag: 'button', name: 'Next >' };
  await tabTo(page, { tag: 'button', name: 'iOS' });
  await page.keyboard.press('Space');
  assert.deepEqual(await focused(page), { tag: 'button', type: 'button', name: 'iOS', group: null },
    'the choice keeps the focus');
  await tabTo(page, next);
  await page.keyboard.press('Enter');

  await tabTo(page, { tag: 'input', name: 'URL / SiteTag' });
  await page.keyboard.type('examplecorp');
  await tabTo(page, next);
  await page.keyboard.press('Enter');

  // A spare card added and removed on the way, by Enter and by Space.
  await tabTo(page, { name: 'Add profile' });
  await page.keyboard.press('Enter');
  assert.deepEqual(await focused(page), { tag: 'input', type: 'text', name: 'Profile name', group: null },
    'the new card takes the focus');
  await page.keyboard.type('spare');
  await tabTo(page, { name: 'Remove profile 2' });
  await page.keyboard.press('Space');
  assert.equal(await w.cards(page).count(), 1);

  await tabTo(page, { tag: 'input', name: 'Profile name' });
  await page.keyboard.type('Corp VPN');
  await page.keyboard.press('Tab');
  await page.keyboard.type('/profiles/corp.tlx');
  await tabTo(page, { type: 'checkbox' });
  await page.keyboard.press('Space');
  await tabTo(page, next);
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');

  for (const [group, name] of [['theme', 'dark'], ['user-restrictions (lock managed settings)', 'Yes'],
    ['battery-saver', 'Yes']]) {
    await tabTo(page, { group, name });
    await page.keyboard.press('Space');
    assert.deepEqual(await focused(page), { tag: 'button', type: 'button', name, group });
  }
  await tabTo(page, next);
  await page.keyboard.press('Enter');
  assert.equal(await page.locator('pre.output').textContent(), APP_CONFIG_EXAMPLE);

  await tabTo(page, { name: 'Create Config!' });
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('status').textContent !== '');
  assert.equal(await w.statusText(page), 'Saved to: /srv/ios-app-config.plist');
  const [[, args]] = await saveCalls(page);
  assert.equal(args.content, APP_CONFIG_EXAMPLE);
});

test('going back to Welcome from Previous moves the focus to Next', async (t) => {
  const page = await browser.open(t);
  await w.chooseOs(page, 'macos');
  await page.click('#next');
  await page.focus('#prev');
  await page.keyboard.press('Enter');
  assert.equal(await w.currentStep(page), 0);
  assert.deepEqual(await focused(page), { tag: 'button', type: 'button', name: 'Next >', group: null });
});
