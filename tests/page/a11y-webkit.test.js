'use strict';
// axe-core in the program's own web view (WebKitGTK), in each look as the
// desktop's GTK theme gives it: every step and Review with notes.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const webkit = require('./engines/webkit');
const { audit, unknownContrast } = require('./support/axe');
const { LOOKS, SCREENS, reachScreen } = require('./support/looks');

// The web view takes its look from GTK's theme, which GTK_THEME names; the
// engine's X server passes the environment on.
async function launchWithTheme(theme) {
  const before = process.env.GTK_THEME;
  process.env.GTK_THEME = theme;
  try {
    return await webkit.launch();
  } finally {
    if (before === undefined) delete process.env.GTK_THEME;
    else process.env.GTK_THEME = before;
  }
}

for (const look of LOOKS) {
  test(`webkit, ${look.name} look: axe finds nothing to mend on any step`, async (t) => {
    const engine = await launchWithTheme(look.gtkTheme);
    t.after(() => engine.close());
    assert.deepEqual(await engine.evaluate(() => [
      matchMedia('(prefers-color-scheme: dark)').matches,
      matchMedia('(prefers-contrast: more)').matches,
    ], null), [look.media.colorScheme === 'dark', look.media.contrast === 'more']);
    for (const screen of SCREENS) {
      await engine.evaluate(reachScreen, { os: 'ios', screen });
      const result = await audit(engine, { enhanced: look.name === 'high contrast' });
      assert.deepEqual(result.violations, [], screen);
      assert.deepEqual(unknownContrast(look, result.contrast), [], screen);
    }
  });
}
