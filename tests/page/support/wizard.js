'use strict';
// Walks the wizard the way an administrator does: clicks and typing.
const STEP_TITLES = [
  'Welcome',
  'URL / SiteTag Import',
  'Profile Import',
  'Proxy',
  'Settings',
  'Review & Finish',
];

const OS_LABELS = { windows: 'Windows', macos: 'macOS', ios: 'iOS' };

function quoted(text) {
  return JSON.stringify(text);
}

async function currentStep(page) {
  return STEP_TITLES.indexOf(await page.locator('.dot.active').textContent());
}

async function goToStep(page, title) {
  const target = STEP_TITLES.indexOf(title);
  if (target < 0) throw new Error(`no step ${title}`);
  for (let index = await currentStep(page); index !== target; index = await currentStep(page)) {
    await page.click(index < target ? '#next' : '#prev');
  }
}

// Goes back to Welcome if needed and picks the operating system by its key.
async function chooseOs(page, os) {
  await goToStep(page, 'Welcome');
  await page.click(`.os-option:text-is(${quoted(OS_LABELS[os])})`);
}

function cards(page) {
  return page.locator('.repeat-list > .card');
}

function field(scope, caption) {
  return scope.locator(`.field:has(label:text-is(${quoted(caption)})) input`);
}

async function typeInto(page, input, text) {
  await input.click();
  await page.keyboard.type(text);
}

// Fills the given fields of card `index` on the current step by typing.
async function fillCard(page, index, values) {
  const card = cards(page).nth(index);
  for (const [caption, text] of Object.entries(values)) {
    await typeInto(page, field(card, caption), text);
  }
}

// Sets a field's value as a paste would, for texts that cannot be typed
// (control characters, broken surrogates); answers what the field then holds.
async function setValue(input, text) {
  return input.evaluate((element, value) => {
    element.value = value;
    element.dispatchEvent(new Event('input', { bubbles: true }));
    return element.value;
  }, text);
}

async function addCard(page) {
  await page.click('.add-btn');
}

async function chooseInCard(page, index, caption, option) {
  const row = cards(page).nth(index)
    .locator(`.field:has(label:text-is(${quoted(caption)})) .opt-row`);
  await row.locator(`.opt:text-is(${quoted(option)})`).click();
}

function settingOption(page, label, option) {
  return page.locator(`.setting:has(.setting-label:text-is(${quoted(label)}))`)
    .locator(`.opt:text-is(${quoted(option)})`);
}

async function chooseSetting(page, label, option) {
  await settingOption(page, label, option).click();
}

// The Settings step as shown: every box with its label and option buttons.
async function settingsView(page) {
  return page.locator('.setting').evaluateAll((boxes) => boxes.map((box) => ({
    label: box.querySelector('.setting-label').textContent,
    options: Array.from(box.querySelectorAll('.opt-row > .opt'), (button) => ({
      text: button.textContent,
      classes: button.className,
    })),
  })));
}

// Review builds a document of many cards after it is shown, busy meanwhile.
async function reviewText(page) {
  await goToStep(page, 'Review & Finish');
  return page.locator('pre.output:not([aria-busy])').textContent();
}

async function statusText(page) {
  return page.locator('#status').textContent();
}

async function waitForStatus(page, text) {
  await page.waitForFunction((expected) => document.getElementById('status').textContent === expected, text);
}

// The captions of a card's fields, by the names of the answers.
const CARD_FIELDS = {
  profiles: { name: 'Profile name', path: 'Path or https link to your .tlx file' },
  proxies: {
    name: 'Proxy name', host: 'Proxy hostname or IP address', port: 'Proxy port', username: 'Username',
    password: 'Password',
  },
};
const CARD_STEPS = { profiles: 'Profile Import', proxies: 'Proxy' };

// Runs in the page: enters each set of answers through the wizard's own
// controls, each text set as a paste sets it, and answers what each field
// then held and the document that Review showed. Answers are as
// enterAnswers takes them. A card added takes the focus, and the focus is
// kept through every redraw at the cost of a layout; nothing here needs it.
function enterEachInPage([list, { titles, osLabels, cardFields, cardSteps }]) {
  const one = (selector, scope = document) => scope.querySelector(selector);
  const all = (selector, scope = document) => Array.from(scope.querySelectorAll(selector));
  const withText = (selector, text, scope) => all(selector, scope).find((e) => e.textContent === text);
  const goTo = (title) => {
    for (let at = titles.indexOf(one('.dot.active').textContent); at !== titles.indexOf(title);
      at = titles.indexOf(one('.dot.active').textContent)) {
      one(at < titles.indexOf(title) ? '#next' : '#prev').click();
    }
  };
  const set = (scope, label, text) => {
    const input = one(`input[aria-label="${label}"]`, scope);
    input.value = text;
    input.dispatchEvent(new Event('input', { bubbles: true }));
    return input.value;
  };
  const cards = (count) => {
    while (all('.repeat-list > .card').length < count) one('.add-btn').click();
    while (all('.repeat-list > .card').length > count) one('.card .remove').click();
    document.activeElement.blur();
    return all('.repeat-list > .card');
  };
  const enterCards = (kind, records) => {
    goTo(cardSteps[kind]);
    // A choice redraws the step, so the choices go first.
    cards(records.length).forEach((card, i) => {
      const { killSwitch, basicAuth } = records[i];
      const box = one('input[type="checkbox"]', card);
      if (killSwitch !== undefined && box.checked !== killSwitch) box.click();
      if (basicAuth !== undefined) withText('.opt', basicAuth ? 'Yes' : 'No', card).click();
    });
    return all('.repeat-list > .card').map((card, i) => {
      const held = {};
      for (const [field, caption] of Object.entries(cardFields[kind])) {
        const text = records[i][field];
        held[field] = text === undefined ? one(`input[aria-label="${caption}"]`, card).value : set(card, caption, text);
      }
      const box = one('input[type="checkbox"]', card);
      if (box) held.killSwitch = box.checked;
      const chosen = one('.opt.selected', card);
      if (chosen) held.basicAuth = chosen.textContent === 'Yes';
      return held;
    });
  };

  return list.map((answers) => {
    const held = {};
    if (answers.os) withText('.os-option', osLabels[answers.os]).click();
    if (answers.url !== undefined) {
      goTo('URL / SiteTag Import');
      held.url = set(document, 'URL / SiteTag', answers.url);
    }
    for (const kind of ['profiles', 'proxies']) {
      if (answers[kind]) held[kind] = enterCards(kind, answers[kind]);
    }
    if (answers.settings) {
      goTo('Settings');
      for (const [label, option] of answers.settings) {
        const box = all('.setting').find((e) => one('.setting-label', e).textContent === label);
        withText('.opt', option, box).click();
      }
    }
    goTo('Review & Finish');
    return { held, text: one('pre.output').textContent };
  });
}

function inPageArguments(list) {
  return [list, { titles: STEP_TITLES, osLabels: OS_LABELS, cardFields: CARD_FIELDS, cardSteps: CARD_STEPS }];
}

// Enters many sets of answers one after the other, as enterEachInPage does.
async function enterEach(page, list) {
  return page.evaluate(enterEachInPage, inPageArguments(list));
}

async function typeCards(page, kind, records) {
  await goToStep(page, CARD_STEPS[kind]);
  for (let i = 0; i < records.length; i += 1) {
    if (i > 0) await addCard(page);
    const { killSwitch, basicAuth, ...texts } = records[i];
    for (const [name, text] of Object.entries(texts)) {
      if (text !== undefined) await typeInto(page, field(cards(page).nth(i), CARD_FIELDS[kind][name]), text);
    }
    if (basicAuth !== undefined) await chooseInCard(page, i, 'Basic auth', basicAuth ? 'Yes' : 'No');
    if (killSwitch) await cards(page).nth(i).locator('input[type="checkbox"]').check();
  }
}

// Enters answers through the wizard's controls, step by step, and stays on
// the last step it needed: { os, url, profiles, proxies, settings }, a card
// as the answers name its fields ({ name, path, killSwitch } of a profile,
// { name, host, port, username, password, basicAuth } of a proxy; a field
// left undefined stays empty), settings as [label, option] pairs. Texts are
// typed by key; with { set: true } set as a paste sets them, for any text
// (control characters, broken surrogates), ending on Review.
async function enterAnswers(page, answers, { set = false } = {}) {
  if (set) {
    const [entered] = await enterEach(page, [answers]);
    return entered;
  }
  if (answers.os) await chooseOs(page, answers.os);
  if (answers.url !== undefined) {
    await goToStep(page, 'URL / SiteTag Import');
    await typeInto(page, field(page, 'URL / SiteTag'), answers.url);
  }
  for (const kind of ['profiles', 'proxies']) {
    if (answers[kind]) await typeCards(page, kind, answers[kind]);
  }
  if (answers.settings) {
    await goToStep(page, 'Settings');
    for (const [label, option] of answers.settings) await chooseSetting(page, label, option);
  }
  return null;
}

module.exports = {
  STEP_TITLES,
  addCard,
  cards,
  chooseInCard,
  chooseOs,
  chooseSetting,
  currentStep,
  enterAnswers,
  enterEach,
  field,
  fillCard,
  goToStep,
  reviewText,
  setValue,
  settingOption,
  settingsView,
  statusText,
  typeInto,
  waitForStatus,
};
