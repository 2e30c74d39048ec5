'use strict';
// Keyboard-only driving: find controls by pressing Tab, act with Enter/Space.

// What a person hears for the focused control: its role-ish tag, its name
// (aria-label or text) and the group it sits in.
async function focused(page) {
  return page.evaluate(() => {
    const e = document.activeElement;
    if (!e || e === document.body) return null;
    const group = e.closest('[role="group"]');
    const labelledBy = group && document.getElementById(group.getAttribute('aria-labelledby'));
    return {
      tag: e.tagName.toLowerCase(),
      type: e.type || '',
      name: e.getAttribute('aria-label') || e.textContent,
      group: group ? group.getAttribute('aria-label') || labelledBy.textContent : null,
    };
  });
}

function matches(control, wanted) {
  return control !== null && Object.entries(wanted).every(([key, value]) => control[key] === value);
}

// Presses Tab until the focused control matches `wanted`; fails after a full
// round of the page without finding it.
async function tabTo(page, wanted, limit = 120) {
  for (let i = 0; i < limit; i += 1) {
    await page.keyboard.press('Tab');
    if (matches(await focused(page), wanted)) return;
  }
  throw new Error(`Tab never reached ${JSON.stringify(wanted)}`);
}

// Presses `key` until the focused control matches `wanted`; fails after
// `limit` presses.
async function arrowTo(page, wanted, key = 'ArrowRight', limit = 12) {
  for (let i = 0; i < limit; i += 1) {
    if (matches(await focused(page), wanted)) return;
    await page.keyboard.press(key);
  }
  throw new Error(`${key} never reached ${JSON.stringify(wanted)}`);
}

// Every Tab stop, in document order, each tagged so that the Tab walk can
// tell them apart.
async function tagControls(page) {
  return page.evaluate(() => {
    const controls = Array.from(document.querySelectorAll('button, input, [tabindex]'))
      .filter((e) => !e.disabled && e.tabIndex >= 0)
      .filter((e) => e.checkVisibility({ visibilityProperty: true }));
    controls.forEach((e, i) => { e.tabStop = i; });
    return controls.map((e) => e.getAttribute('aria-label') || e.textContent);
  });
}

// The controls reached by Tab in one round of the page, in order.
async function tabRound(page, count) {
  const reached = [];
  for (let i = 0; i < count * 2 + 4 && reached.length < count; i += 1) {
    await page.keyboard.press('Tab');
    const stop = await page.evaluate(() => document.activeElement.tabStop);
    if (stop !== undefined && !reached.includes(stop)) reached.push(stop);
  }
  return reached;
}

module.exports = { arrowTo, focused, tabRound, tabTo, tagControls };
