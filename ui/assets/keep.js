// Hands the answers to the host at each change, and takes them back when the
// host reloaded the page because its process ended.
(function () {
  'use strict';

  const wizard = window.TLX_WIZARD;
  const recovery = window.__HOST__ && window.__HOST__.recovery;
  if (!wizard || !recovery) return;

  // Nothing is kept before the kept answers are back: the fresh page would
  // replace them.
  let restored = false;
  let scheduled = false;

  function keepNow() {
    scheduled = false;
    recovery.keep(wizard.snapshot()).catch(() => {});
  }

  // Typing changes the answers at every key; they are handed over once per
  // turn of the event loop.
  function keepSoon() {
    if (!restored || scheduled) return;
    scheduled = true;
    setTimeout(keepNow, 0);
  }

  async function restore() {
    try {
      const kept = await recovery.kept();
      if (kept) wizard.restore(kept);
    } catch {
      // A host without the facility, or answers that no longer fit: the
      // page starts afresh.
    }
    restored = true;
    keepNow();
  }

  wizard.onChange(keepSoon);
  document.addEventListener('input', keepSoon);
  document.addEventListener('change', keepSoon);
  window.addEventListener('DOMContentLoaded', restore);
})();
