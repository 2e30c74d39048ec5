// Keeps the answers of a page that runs in a browser, without the host, in
// the session storage of its tab, so that they survive a reload of the tab
// and go when it closes. Nothing leaves the browser, and nothing is kept
// where another tab or a later visit would find it. It is handed only the
// form of the answers that holds no password (kept-form.js).
(function () {
  'use strict';

  const KEY = 'global-config-wizard.answers';

  // Reading the property throws where the browser refuses the page any
  // storage; some browsers answer null instead.
  function storage() {
    const tab = window.sessionStorage;
    if (!tab) throw new DOMException('no session storage', 'SecurityError');
    return tab;
  }

  function reachable() {
    try {
      storage();
      return true;
    } catch {
      return false;
    }
  }

  // Whether the tab holds the page's answers: its storage is there and the
  // last keep went through.
  let holding = reachable();

  // What the browser's error means for the answers.
  function refusal(error) {
    const name = error && error.name;
    if (name === 'QuotaExceededError') return 'this tab has no room left for them';
    if (name === 'SecurityError') return 'this browser does not let the page keep them';
    return String(error);
  }

  // Keeps `snapshot`, replacing what the tab held; null drops that. Rejects
  // with the reason it could not.
  async function keep(snapshot) {
    holding = false;
    try {
      if (snapshot === null) storage().removeItem(KEY);
      else storage().setItem(KEY, JSON.stringify(snapshot));
    } catch (error) {
      throw refusal(error);
    }
    holding = snapshot !== null;
  }

  // { kept } with what the tab held before it was reloaded, or null when it
  // holds nothing (a new tab), or nothing that can be read.
  async function kept() {
    try {
      const text = storage().getItem(KEY);
      return text === null ? null : { kept: JSON.parse(text) };
    } catch {
      return null;
    }
  }

  window.TLXTabStore = Object.freeze({ keep, kept, holds: () => holding });
})();
