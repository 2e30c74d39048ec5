'use strict';
// Layout in the host's window and in a wider browser window.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { useBrowser } = require('./support/browser');
const w = require('./support/wizard');

const browser = useBrowser();

async function box(page, selector) {
  return page.locator(selector).evaluate((e) => {
    const r = e.getBoundingClientRect();
    return { left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width, height: r.height };
  });
}

async function pageScrolls(page) {
  return page.evaluate(() => document.scrollingElement.scrollHeight > window.innerHeight
    || document.scrollingElement.scrollWidth > window.innerWidth);
}

// [window, expected panel left and width]
const WINDOWS = [
  [{ width: 960, height: 735 }, 0, 960],
  [{ width: 1400, height: 735 }, 200, 1000],
];

for (const [viewport, left, width] of WINDOWS) {
  test(`${viewport.width} x ${viewport.height}: the panel is ${width} px wide at ${left}`, async (t) => {
    const page = await browser.open(t, { viewport });
    const panel = await box(page, '.wizard');
    assert.deepEqual([panel.left, panel.width, panel.top, panel.height], [left, width, 0, viewport.height]);
    assert.equal(await pageScrolls(page), false);
  });
}

test('a long step scrolls inside the step body; strip and footer stay', async (t) => {
  const page = await browser.open(t);
  await w.chooseOs(page, 'windows');
  await w.goToStep(page, 'Profile Import');
  for (let i = 1; i < 10; i += 1) await w.addCard(page);
  const before = { progress: await box(page, '#progress'), footer: await box(page, '.footer') };
  const body = page.locator('#step-body');
  assert.ok(await body.evaluate((e) => e.scrollHeight > e.clientHeight), 'the step body overflows');
  await page.locator('.add-btn').scrollIntoViewIfNeeded();
  assert.ok(await body.evaluate((e) => e.scrollTop > 0), 'the step body scrolled');
  assert.deepEqual({ progress: await box(page, '#progress'), footer: await box(page, '.footer') }, before);
  // Both sit inside the panel's one-pixel border at the window's edges.
  assert.equal(before.progress.top, 1);
  assert.equal(before.footer.bottom, 734);
  assert.equal(await pageScrolls(page), false);
});

test('Previous is invisible on Welcome but keeps its place', async (t) => {
  const page = await browser.open(t);
  await page.click('.os-option:text-is("iOS")');
  const welcome = { prev: await box(page, '#prev'), next: await box(page, '#next') };
  assert.equal(await page.locator('#prev').evaluate((e) => getComputedStyle(e).visibility), 'hidden');
  await page.click('#next');
  const later = { prev: await box(page, '#prev'), next: await box(page, '#next') };
  assert.equal(await page.locator('#prev').evaluate((e) => getComputedStyle(e).visibility), 'visible');
  assert.deepEqual(welcome, later);
  const footer = await box(page, '.footer');
  assert.equal(later.next.right, footer.right - 24);
  assert.ok(later.prev.width > 0 && later.prev.right < later.next.left);
});

test('a review of ten proxies scrolls inside its box of at most half the window', async (t) => {
  const page = await browser.open(t);
  await w.chooseOs(page, 'macos');
  await w.goToStep(page, 'Proxy');
  for (let i = 0; i < 10; i += 1) {
    if (i > 0) await w.addCard(page);
    await w.fillCard(page, i, { 'Proxy name': `proxy ${i}`, 'Proxy hostname or IP address': `10.0.0.${i}` });
  }
  await w.reviewText(page);
  const output = page.locator('pre.output');
  const size = await output.evaluate((e) => ({ height: e.getBoundingClientRect().height,
    scrolls: e.scrollHeight > e.clientHeight }));
  assert.equal(size.height, 735 / 2);
  assert.equal(size.scrolls, true);
});

test('the style sheet gives the palette and the backdrop', async (t) => {
  const page = await browser.open(t, { viewport: { width: 1400, height: 735 } });
  await page.click('.os-option:text-is("Windows")');
  const look = await page.evaluate(async () => {
    const style = (selector) => getComputedStyle(document.querySelector(selector));
    const image = new Image();
    image.src = 'assets/bg.png';
    await image.decode();
    return {
      accent: style(':root').getPropertyValue('--accent').trim(),
      pill: style('.dot.active').backgroundColor,
      next: style('#next').backgroundColor,
      selected: style('.os-option.selected').borderColor,
      base: style('body').backgroundColor,
      backdrop: style('body').backgroundImage.includes('assets/bg.png'),
      attachment: style('body').backgroundAttachment,
      image: [image.naturalWidth, image.naturalHeight],
    };
  });
  assert.deepEqual(look, {
    accent: '#ea7600',
    pill: 'rgb(234, 118, 0)',
    next: 'rgb(234, 118, 0)',
    selected: 'rgb(234, 118, 0)',
    base: 'rgb(240, 241, 242)',
    backdrop: true,
    attachment: 'fixed, fixed',
    image: [940, 720],
  });
});
