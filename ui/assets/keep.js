// Hands the answers to the host at each change, and takes them back when the
// host reloaded the page because its process ended. The proxies' passwords
// go as what the host keeps in memory only, never on disk.
(function () {
  'use strict';

  // What the wizard lends (attach), and the host's facility.
  let wizard = null;
  let recovery = null;

  // Nothing is kept before the kept answers are back: the fresh page would
  // replace them.
  let restored = false;
  // The answers are handed over one call after another, so that the host's
  // answer to each is known before the next: a refusal drops what the host
  // kept, which must never drop later answers.
  let handing = Promise.resolve();
  let queued = false;
  // Whether the host holds this page's answers; said once as it changes.
  let kept = true;

  function nextTurn() {
    return new Promise((resolve) => setTimeout(resolve, 0));
  }

  async function keepNow() {
    queued = false;
    try {
      const { kept: snapshot, passwords } = TLXKeptForm.withoutPasswords(wizard.snapshot());
      await recovery.keep(snapshot, passwords);
      kept = true;
    } catch (reason) {
      // The host keeps nothing rather than older answers.
      await recovery.keep(null).catch(() => {});
      if (kept) wizard.answersNotKept(reason);
      kept = false;
    }
  }

  // Typing changes the answers at every key; they are handed over once per
  // turn of the event loop.
  function keepSoon() {
    if (!restored || queued) return;
    queued = true;
    handing = handing.then(nextTurn).then(keepNow);
  }

  // The answers that a page which ended twice in a row left are offered;
  // restored, they count as unsaved.
  async function restore() {
    let back = null;
    try {
      back = await recovery.kept();
      if (back && back.lastSession) {
        if (await wizard.agreesToRestore()) wizard.restore(back.kept, { unsaved: true });
      } else if (back && back.kept) {
        wizard.restore(back.kept, { passwords: back.memoryOnly });
      } else if (back) {
        wizard.restartedWithoutAnswers();
      }
    } catch {
      // A host without the facility, or answers that no longer fit: the
      // page starts afresh, and says so when it had some.
      if (back) wizard.restartedWithoutAnswers();
    }
    restored = true;
    keepSoon();
  }

  // engine: snapshot() gives the step and answers to keep; restore(kept,
  // { unsaved, passwords }) puts them back; agreesToRestore() asks about the
  // answers of the last session; restartedWithoutAnswers() and
  // answersNotKept(reason) say so; onChange(listener) calls it at each change.
  // Called once the page is drawn: the kept answers then replace a fresh
  // page's.
  function attach(engine) {
    recovery = window.__HOST__ && window.__HOST__.recovery;
    if (!recovery) return;
    wizard = engine;
    wizard.onChange(keepSoon);
    document.addEventListener('input', keepSoon);
    document.addEventListener('change', keepSoon);
    restore();
  }

  window.TLXKeep = Object.freeze({ attach });
})();
