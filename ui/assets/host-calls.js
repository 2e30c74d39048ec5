// The page's calls to the host's commands (window.__HOST__.core), none in a
// browser, and how what they fail with is told.
(function () {
  'use strict';

  function hostCore() {
    const host = window.__HOST__;
    if (!host || !host.core || !host.core.invoke) return null;
    return host.core;
  }

  // A rejection value that cannot be concatenated (a symbol, an object without
  // a prototype) must still reach the status line.
  function failureText(failure) {
    try {
      return '' + failure;
    } catch (error) {
      return Object.prototype.toString.call(failure);
    }
  }

  // What a failure says: an Error's message, or the rejection value.
  function reasonOf(failure) {
    return failure instanceof Error ? failure.message : failureText(failure);
  }

  // Set while the host shows its save or open panel: the host shows one at a
  // time, so Ctrl+O then does nothing rather than fail.
  let panelUp = false;

  function isPanelUp() {
    return panelUp;
  }

  // `task`, while the host's panel is up.
  async function withPanel(task) {
    panelUp = true;
    try {
      return await task();
    } finally {
      panelUp = false;
    }
  }

  window.TLXHostCalls = Object.freeze({ hostCore, failureText, reasonOf, isPanelUp, withPanel });
})();
