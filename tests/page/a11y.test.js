'use strict';
// Keyboard-first and screen-reader friendly: axe-core on every step, names
// and states of the controls, and a walk through the wizard without a mouse.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const { accessibleTexts } = require('./support/accessibility');
const { audit, unknownContrast } = require('./support/axe');
const { LOOKS, SCREENS, reachScreen } = require('./support/looks');
const { bridgeScript, saveCalls } = require('./support/bridge');
const { APP_CONFIG_EXAMPLE, APP_CONFIG_MOMENT } = require('./support/expected');
const { settingsOf } = require('./support/catalogue');
const { arrowTo, focused, tabRound, tabTo, tagControls } = require('./support/keyboard');
const w = require('./support/wizard');

const browser = useBrowser();
const OS_GROUP = "Select the app's operating system:";

for (const look of LOOKS) {
  for (const os of ['windows', 'macos', 'ios']) {
    test(`${look.name} look, ${os}: axe finds nothing to mend on any step`, async (t) => {
      const page = await browser.open(t, {
        initScripts: [bridgeScript("{ core: { invoke: () => Promise.resolve('/srv/a.cfg') } }")],
      });
      await page.emulateMedia(look.media);
      for (const screen of SCREENS) {
        await page.evaluate(reachScreen, { os, screen });
        const result = await audit(page, { enhanced: look.name === 'high contrast' });
        assert.deepEqual(result.violations, [], screen);
        assert.deepEqual(unknownContrast(look, result.contrast), [], screen);
      }
    });
  }
}

test('controls carry their names and states for assistive technology', async (t) => {
  const page = await browser.open(t);
  assert.equal(await page.getByRole('status').count(), 1);
  await page.getByRole('button', { name: 'iOS' }).click();
  assert.equal(await page.getByRole('button', { name: 'iOS', pressed: true }).count(), 1);
  assert.equal(await page.getByRole('button', { name: 'Windows', pressed: false }).count(), 1);
  assert.equal(await page.getByRole('button', { name: 'Android (coming soon)', disabled: true }).count(), 1);
  assert.equal(await page.getByRole('group', { name: OS_GROUP }).getByRole('button').count(), 4);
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
  const themeDescriptions = async () =>
    (await accessibleTexts(page, '[aria-label="theme"] > .opt')).map((text) => text.description);
  assert.deepEqual(await themeDescriptions(), ['default', '', '']);
  await theme.getByRole('button', { name: 'dark' }).click();
  assert.equal(await theme.getByRole('button', { name: 'dark', pressed: true }).count(), 1);
  assert.deepEqual(await themeDescriptions(), ['', '', '']);

  await w.goToStep(page, 'Review & Finish');
  assert.equal(await page.getByRole('region', { name: 'Configuration document' }).count(), 1);
});

test('every default option is described as the default', async (t) => {
  const page = await browser.open(t);
  for (const os of ['windows', 'macos', 'ios']) {
    await w.chooseOs(page, os);
    await w.goToStep(page, 'Settings');
    const described = await accessibleTexts(page, '.setting .opt');
    const expected = settingsOf(os).flatMap((setting) => setting.options.map(([value, label]) =>
      ({ name: label, description: value === setting.default ? 'default' : '' })));
    assert.deepEqual(described, expected, os);
  }
});

test('Tab reaches every Tab stop of every step', async (t) => {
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
  await tabTo(page, { group: OS_GROUP });
  await arrowTo(page, { name: 'iOS' });
  await page.keyboard.press('Space');
  assert.deepEqual(await focused(page), { tag: 'button', type: 'button', name: 'iOS', group: OS_GROUP },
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
  await tabTo(page, next);
  await page.keyboard.press('Enter');

  for (const [group, name] of [['theme', 'dark'], ['user-restrictions (lock managed settings)', 'Yes'],
    ['battery-saver', 'Yes']]) {
    await tabTo(page, { group });
    await arrowTo(page, { group, name });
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
  assert.deepEqual(await focused(page), { tag: 'button', type: 'button', name: 'Create Config!', group: null },
    'the save leaves the focus where it was');
  const [[, args]] = await saveCalls(page);
  assert.equal(args.content, APP_CONFIG_EXAMPLE);
});

// [how, from step, the press, step reached, shows a focus ring]
const STEP_CHANGES = [
  ['Enter on Next', 'Welcome', (page) => page.focus('#next').then(() => page.keyboard.press('Enter')),
    'URL / SiteTag Import', true],
  ['Space on Previous, which then hides', 'URL / SiteTag Import',
    (page) => page.focus('#prev').then(() => page.keyboard.press('Space')), 'Welcome', true],
  ['a click on Next', 'Proxy', (page) => page.click('#next'), 'Settings', false],
  ['a click on Previous', 'Review & Finish', (page) => page.click('#prev'), 'Settings', false],
];

test('a step change moves the focus to the new step\'s heading', async (t) => {
  const page = await browser.open(t);
  await w.chooseOs(page, 'macos');
  for (const [how, from, press, reached, ring] of STEP_CHANGES) {
    await w.goToStep(page, from);
    await press(page);
    const heading = await page.evaluate(() => ({
      focused: document.activeElement === document.querySelector('#step-body > h1'),
      ring: document.activeElement.matches(':focus-visible'),
      step: document.querySelector('.dot.active').textContent,
    }));
    assert.deepEqual(heading, { focused: true, ring, step: reached }, how);
  }
  // Tab goes on from the heading into the step.
  await page.keyboard.press('Tab');
  assert.deepEqual(await focused(page), { tag: 'button', type: 'button', name: 'adaptive', group: 'VPN protocol' });
});

// [screen, how to get there, group, its Tab stop, its options in order]
const GROUPS = [
  ['Welcome, none chosen', async () => {}, OS_GROUP, 'Windows', ['Windows', 'macOS', 'iOS']],
  ['Welcome, iOS chosen', async (page) => w.chooseOs(page, 'ios'), OS_GROUP, 'iOS',
    ['Windows', 'macOS', 'iOS']],
  ['Proxy', async (page) => w.goToStep(page, 'Proxy'), 'Basic auth', 'No', ['Yes', 'No']],
  ['Settings, unchosen', async (page) => w.goToStep(page, 'Settings'), 'theme', 'system',
    ['system', 'light', 'dark']],
  ['Settings, chosen', async (page) => w.chooseSetting(page, 'theme', 'light'), 'theme', 'light',
    ['system', 'light', 'dark']],
];

async function pressedNames(page) {
  return page.locator('[role="group"] [aria-pressed="true"]').allTextContents();
}

test('a group of choices is one Tab stop that the arrow keys walk', async (t) => {
  const page = await browser.open(t);
  for (const [screen, reach, group, stop, options] of GROUPS) {
    await reach(page);
    const chosen = await pressedNames(page);
    await page.evaluate(() => document.activeElement.blur());
    await tabTo(page, { group });
    assert.equal((await focused(page)).name, stop, `${screen}: Tab lands on the Tab stop`);
    const start = options.indexOf(stop);
    const walk = [];
    for (let i = 0; i <= options.length; i += 1) {
      walk.push((await focused(page)).name);
      await page.keyboard.press(i % 2 ? 'ArrowDown' : 'ArrowRight');
    }
    assert.deepEqual(walk, options.slice(start).concat(options.slice(0, start), [stop]),
      `${screen}: the arrows go round`);
    await page.keyboard.press('End');
    assert.equal((await focused(page)).name, options.at(-1), `${screen}: End`);
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowUp');
    const twoBack = options[(2 * options.length - 3) % options.length];
    assert.equal((await focused(page)).name, twoBack, `${screen}: back round`);
    await page.keyboard.press('Home');
    assert.equal((await focused(page)).name, options[0], `${screen}: Home`);
    await page.keyboard.press('Tab');
    assert.notEqual((await focused(page))?.group, group, `${screen}: one Tab leaves the group`);
    // Coming back finds the option last focused, and the keys chose nothing.
    await page.evaluate(() => document.activeElement.blur());
    await tabTo(page, { group });
    assert.equal((await focused(page)).name, options[0], `${screen}: the last focused is the stop`);
    assert.deepEqual(await pressedNames(page), chosen, `${screen}: nothing chosen`);
  }
});

test('Space and Enter choose and withdraw with the focus kept', async (t) => {
  const page = await browser.open(t);
  await w.chooseOs(page, 'windows');
  await w.goToStep(page, 'Settings');
  await tabTo(page, { group: 'theme' });
  await arrowTo(page, { name: 'dark' });
  const theme = page.getByRole('group', { name: 'theme' });
  for (const [key, pressed] of [['Space', true], ['Enter', false], ['Enter', true], ['Space', false]]) {
    await page.keyboard.press(key);
    assert.equal(await theme.getByRole('button', { name: 'dark', pressed }).count(), 1, key);
    assert.deepEqual(await focused(page), { tag: 'button', type: 'button', name: 'dark', group: 'theme' },
      key);
  }
});
