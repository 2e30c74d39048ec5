// Hands the answers to the host at each change, and takes them back when the
// host reloaded the page because its process ended. The proxies' passwords
// go as what the host keeps in memory only, never on disk. In a browser the
// tab keeps them instead (tab-store.js), for a reload of the tab, and is
// never handed the passwords.
(function () {
  'use strict';

  // What the wizard lends (attach), and the host's facility or the tab's.
  let wizard = null;
  let recovery = null;
  let inTab = false;

  // Nothing is kept before the kept answers are back: the fresh page would
  // replace them.
  let restored = false;
  // The answers are handed over one call after another, so that the host's
  // answer to each is known before the next: a refusal drops what the host
  // kept, which must never drop later answers.
  let handing = Promise.resolve();
  let queued = false;
  // Whether the host (or the tab) holds this page's answers; said once as it
  // changes.
  let kept = true;

  // The snapshot of a large document's answers and handing it over are each
  // a long task of their own, so they wait until the page has drawn what it
  // is drawing, and take a task each.
  async function keepNow() {
    await TLXTasks.whenIdle();
    queued = false;
    try {
      const { kept: snapshot, passwords } = TLXKeptForm.withoutPasswords(wizard.snapshot());
      await TLXTasks.whenIdle();
      await (inTab ? recovery.keep(snapshot) : recovery.keep(snapshot, passwords));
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
    handing = handing.then(keepNow);
  }

  // The answers that a page which ended twice in a row left are offered;
  // restored, they count as unsaved.
  async function restore() {
    let back = null;
    try {
      back = await recovery.kept();
      if (back && back.lastSession) {
        if (await wizard.agreesToRestore()) wizard.restore(back.kept, { unsaved: true });
      } else if (back && back.kept && inTab) {
        wizard.restore(back.kept, { unsaved: true, inTab });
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
  // { unsaved, passwords, inTab }) puts them back; agreesToRestore() asks
  // about the answers of the last session; restartedWithoutAnswers() and
  // answersNotKept(reason) say so; onChange(listener) calls it at each
  // change; inBrowser() tells a page without the host. Called once the page
  // is drawn: the kept answers then replace a fresh page's.
  function attach(engine) {
    inTab = engine.inBrowser();
    recovery = inTab ? TLXTabStore : window.__HOST__ && window.__HOST__.recovery;
    if (!recovery) return;
    wizard = engine;
    wizard.onChange(keepSoon);
    document.addEventListener('input', keepSoon);
    document.addEventListener('change', keepSoon);
    restore();
  }

  window.TLXKeep = Object.freeze({ attach });
})();
