'use strict';
// The wizard shell: page skeleton, step table, render cycle and Welcome step.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { ROOT, useBrowser } = require('./support/browser');
const { bridgeScript } = require('./support/bridge');
const w = require('./support/wizard');

const browser = useBrowser();

const HEADINGS = [
  'Welcome to the Tunnelix Connect Global Config Wizard',
  'URL / SiteTag Import',
  'Profile Import',
  'Proxy',
  'Settings',
  'Review & Finish',
];

function listFiles(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory()
      ? listFiles(path.join(dir, entry.name)).map((name) => `${entry.name}/${name}`)
      : [entry.name]);
}

async function chrome(page) {
  return page.evaluate(() => ({
    pills: Array.from(document.querySelectorAll('#progress > *'),
      (pill) => [pill.tagName, pill.className, pill.textContent]),
    heading: document.querySelector('#step-body h1').textContent,
    prevVisibility: getComputedStyle(document.getElementById('prev')).visibility,
    nextText: document.getElementById('next').textContent,
    nextDisabled: document.getElementById('next').disabled,
    status: document.getElementById('status').textContent,
  }));
}

function expectedPills(current) {
  return w.STEP_TITLES.map((title, index) => {
    let classes = 'dot';
    if (index === current) classes += ' active';
    if (index < current) classes += ' done';
    return ['SPAN', classes, title];
  });
}

test('the page directory holds exactly the page files', () => {
  assert.deepEqual(listFiles(path.join(ROOT, 'ui')).sort(), [
    'assets/answers.js', 'assets/app.js', 'assets/bg.png', 'assets/builder.js', 'assets/cards.js',
    'assets/changes.js', 'assets/characters.js', 'assets/copy.js', 'assets/data.js',
    'assets/document-view.js', 'assets/documents.js', 'assets/elements.js', 'assets/host-calls.js',
    'assets/host-names.js', 'assets/json-check.js', 'assets/keep.js', 'assets/kept-form.js',
    'assets/lists.js', 'assets/marked-text.js', 'assets/marks.js', 'assets/notes-view.js',
    'assets/opening.js', 'assets/plist-reader.js', 'assets/plist.js', 'assets/reader.js',
    'assets/refusals.js', 'assets/restore.js', 'assets/review-notes.js', 'assets/saving.js',
    'assets/session.js', 'assets/steps.js',
    'assets/styles.css', 'assets/tasks.js', 'index.html',
  ]);
});

test('the skeleton loads its style sheet and its plain scripts in order', async (t) => {
  const page = await browser.open(t);
  const skeleton = await page.evaluate(() => ({
    title: document.title,
    lang: document.documentElement.lang,
    doctype: document.doctype && document.doctype.name,
    charset: document.characterSet,
    viewport: document.querySelector('meta[name="viewport"]').content,
    styles: Array.from(document.querySelectorAll('link[rel="stylesheet"]'),
      (link) => link.getAttribute('href')),
    scripts: Array.from(document.scripts, (script) => [script.getAttribute('src'), script.type]),
    prev: [document.getElementById('prev').className, document.getElementById('prev').textContent],
    next: [document.getElementById('next').className],
    footer: Array.from(document.querySelector('.wizard > .footer').children, (e) => e.className),
    wizard: Array.from(document.querySelector('body > .wizard').children, (e) => e.id || e.className),
  }));
  assert.deepEqual(skeleton, {
    title: 'Tunnelix Connect — Global Config Wizard',
    lang: 'en',
    doctype: 'html',
    charset: 'UTF-8',
    viewport: 'width=device-width, initial-scale=1.0',
    styles: ['assets/styles.css'],
    scripts: [['assets/data.js', ''], ['assets/steps.js', ''], ['assets/lists.js', ''],
      ['assets/characters.js', ''], ['assets/plist.js', ''], ['assets/plist-reader.js', ''],
      ['assets/json-check.js', ''], ['assets/cards.js', ''], ['assets/answers.js', ''],
      ['assets/marks.js', ''], ['assets/host-names.js', ''], ['assets/review-notes.js', ''],
      ['assets/changes.js', ''], ['assets/builder.js', ''], ['assets/refusals.js', ''],
      ['assets/reader.js', ''], ['assets/documents.js', ''], ['assets/tasks.js', ''],
      ['assets/elements.js', ''], ['assets/marked-text.js', ''], ['assets/document-view.js', ''],
      ['assets/notes-view.js', ''], ['assets/session.js', ''], ['assets/kept-form.js', ''],
      ['assets/keep.js', ''], ['assets/host-calls.js', ''], ['assets/copy.js', ''], ['assets/opening.js', ''],
      ['assets/saving.js', ''], ['assets/restore.js', ''], ['assets/app.js', '']],
    prev: ['nav-btn', '< Previous'],
    next: ['nav-btn primary'],
    footer: ['status', 'nav'],
    wizard: ['progress', 'step-body', 'footer'],
  });
});

test('the scripts publish their frozen objects and nothing else', async (t) => {
  const page = await browser.open(t);
  const added = await page.evaluate(() => {
    const blank = document.createElement('iframe');
    document.body.appendChild(blank);
    const own = new Set(Object.getOwnPropertyNames(blank.contentWindow));
    blank.remove();
    return Object.getOwnPropertyNames(window).filter((name) => !own.has(name)).sort()
      .map((name) => [name, Object.isFrozen(window[name])]);
  });
  assert.deepEqual(added, [['TLXAnswers', true], ['TLXBuilder', true], ['TLXCards', true],
    ['TLXChanges', true], ['TLXCharacters', true], ['TLXCopy', true], ['TLXDocumentView', true],
    ['TLXDocuments', true], ['TLXElements', true], ['TLXHostCalls', true], ['TLXHostNames', true],
    ['TLXJson', true], ['TLXKeep', true], ['TLXKeptForm', true], ['TLXLists', true], ['TLXMarkedText', true],
    ['TLXMarks', true], ['TLXNotesView', true], ['TLXOpening', true], ['TLXPlist', true],
    ['TLXPlistReader', true], ['TLXReader', true], ['TLXRefusals', true], ['TLXRestore', true],
    ['TLXReviewNotes', true], ['TLXSaving', true], ['TLXSession', true], ['TLXSteps', true],
    ['TLXTasks', true], ['TLX_DATA', true]]);
});

test('the first screen is Welcome with Previous hidden and Next disabled', async (t) => {
  const page = await browser.open(t);
  assert.deepEqual(await chrome(page), {
    pills: expectedPills(0),
    heading: HEADINGS[0],
    prevVisibility: 'hidden',
    nextText: 'Next >',
    nextDisabled: true,
    status: '',
  });
  assert.equal(await page.textContent('.lead'), "Select the app's operating system:");
  const buttons = await page.locator('.os-list > button').evaluateAll((list) =>
    list.map((b) => [b.textContent, b.className, b.getAttribute('disabled')]));
  assert.deepEqual(buttons, [
    ['Windows', 'os-option', null],
    ['macOS', 'os-option', null],
    ['iOS', 'os-option', null],
    ['Android (coming soon)', 'os-option disabled', 'true'],
  ]);
});

test('each step draws its pills, heading and buttons', async (t) => {
  const page = await browser.open(t, { initScripts: [bridgeScript('{ core: { invoke: () => null } }')] });
  await w.chooseOs(page, 'windows');
  for (let index = 0; index < w.STEP_TITLES.length; index += 1) {
    if (index > 0) await page.click('#next');
    assert.deepEqual(await chrome(page), {
      pills: expectedPills(index),
      heading: HEADINGS[index],
      prevVisibility: index === 0 ? 'hidden' : 'visible',
      nextText: index === 5 ? 'Create Config!' : 'Next >',
      nextDisabled: false,
      status: '',
    }, `step ${index}`);
  }
  await page.click('#next');
  assert.equal(await w.currentStep(page), 5, 'Create Config! stays on Review');
});

test('the operating-system choice moves its mark and enables Next', async (t) => {
  const page = await browser.open(t);
  const selected = () => page.locator('.os-option.selected').allTextContents();
  await page.click('.os-option:text-is("iOS")');
  assert.deepEqual(await selected(), ['iOS']);
  assert.equal(await page.locator('#next').isEnabled(), true);
  await page.click('.os-option:text-is("Windows")');
  assert.deepEqual(await selected(), ['Windows']);
});

test('Android and a disabled Next change nothing', async (t) => {
  const page = await browser.open(t);
  // Events dispatched straight at the elements reach any listener even though
  // the buttons are disabled.
  await page.locator('.os-option:text-is("Android (coming soon)")').dispatchEvent('click');
  await page.locator('#next').dispatchEvent('click');
  assert.deepEqual(await page.locator('.os-option.selected').count(), 0);
  assert.equal(await w.currentStep(page), 0);
  await page.click('.os-option:text-is("macOS")');
  await page.locator('.os-option:text-is("Android (coming soon)")').dispatchEvent('click');
  assert.deepEqual(await page.locator('.os-option.selected').allTextContents(), ['macOS']);
});

test('answers survive going back to Welcome and changing the system', async (t) => {
  const page = await browser.open(t);
  await w.chooseOs(page, 'macos');
  await page.click('#next');
  await w.typeInto(page, w.field(page, 'URL / SiteTag'), 'examplecorp');
  await w.goToStep(page, 'Review & Finish');
  await w.goToStep(page, 'Welcome');
  assert.deepEqual(await page.locator('.os-option.selected').allTextContents(), ['macOS']);
  await page.click('.os-option:text-is("iOS")');
  await page.click('#next');
  assert.equal(await w.field(page, 'URL / SiteTag').inputValue(), 'examplecorp');
});
