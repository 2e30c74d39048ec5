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

module.exports = {
  STEP_TITLES,
  addCard,
  cards,
  chooseInCard,
  chooseOs,
  chooseSetting,
  currentStep,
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
