'use strict';
// Stub script bridges, installed before the page's own scripts run.

// `host` is the source text of the value given to window.__HOST__. Inside
// it, record(fn) wraps an invoke function so that each call lands in
// window.__saveCalls; settle(value, fails) finishes a call made through
// `deferred` at the moment the test chooses.
function bridgeScript(host) {
  return `(() => {
    const calls = [];
    const pending = [];
    const record = (fn) => function (...args) {
      calls.push(args);
      return fn.apply(this, args);
    };
    const deferred = () => new Promise((resolve, reject) => pending.push({ resolve, reject }));
    Object.defineProperty(window, '__saveCalls', { value: calls });
    Object.defineProperty(window, '__settle', {
      value: (value, fails) => {
        const call = pending.shift();
        if (fails) call.reject(value); else call.resolve(value);
      },
    });
    window.__HOST__ = ${host};
  })();`;
}

async function saveCalls(page) {
  return page.evaluate(() => window.__saveCalls);
}

module.exports = { bridgeScript, saveCalls };
