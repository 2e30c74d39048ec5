// Saving the document: through the host's save panel, or as a download in a
// browser; and, for a page loaded again during a save, how that save ended.
(function () {
  'use strict';

  const { el } = TLXElements;
  const { hostCore, failureText, reasonOf } = TLXHostCalls;

  // What the wizard lends (attach): answers(), platform(), opened(),
  // setStatus(text), and changed() to call once the answers' saved state
  // changes.
  let wizard = null;
  // While the host saves: the mark of the answers being saved.
  let saving = null;

  const SAVE_UNTOLD = 'A save was under way, and the page cannot tell whether it ended: save again to be sure.';

  // The object URL outlives the click: the browser fetches it after click()
  // returns, so it is released later rather than at once.
  const DOWNLOAD_URL_LIFETIME_MS = 60000;

  function offerDownload(content, name) {
    const blob = new Blob([content], { type: 'application/octet-stream' });
    const url = URL.createObjectURL(blob);
    const link = el('a', { href: url, download: name });
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), DOWNLOAD_URL_LIFETIME_MS);
    wizard.setStatus('Downloaded ' + name + ' (browser mode).');
  }

  function savingFailed(reason) {
    return 'Error saving: ' + reason;
  }

  function saveAnswered(path) {
    return path ? 'Saved to: ' + path : 'Save cancelled.';
  }

  // Saving replaces the opened file unless the platform now writes the other
  // kind of document.
  function opensAsSaved() {
    const opened = wizard.opened();
    return opened !== null && opened.name.toLowerCase().endsWith(wizard.platform().ext);
  }

  function saveName() {
    return opensAsSaved() ? wizard.opened().name : wizard.platform().defaultName;
  }

  // The host offers the document's type, adds its extension to a name typed
  // without one, and makes a new file that holds a password for its owner
  // alone.
  function saveArguments(content, name) {
    const args = { content, defaultName: name };
    if (opensAsSaved() && wizard.opened().folder !== null) args.defaultFolder = wizard.opened().folder;
    args.extension = wizard.platform().ext.slice(1);
    if (TLXBuilder.holdsPassword(wizard.answers())) args.ownerOnly = true;
    return args;
  }

  // Resolves true once the document was saved (or offered as a download);
  // whatever fails ends in a status and false.
  async function createConfig() {
    try {
      return await saveDocument();
    } catch (failure) {
      wizard.setStatus(savingFailed(reasonOf(failure)));
      return false;
    }
  }

  async function saveDocument() {
    const content = TLXBuilder.build(wizard.answers());
    const name = saveName();
    const answers = TLXSession.mark();
    const core = hostCore();
    if (!core) {
      offerDownload(content, name);
      TLXSession.settle(answers);
      wizard.changed();
      return true;
    }
    // Kept with the answers: a page restarted meanwhile asks the host how
    // the save ended, as its answer goes to this page.
    saving = answers;
    wizard.changed();
    try {
      return await TLXHostCalls.withPanel(async () => {
        const answer = await core.invoke('save_config', saveArguments(content, name));
        wizard.setStatus(saveAnswered(answer));
        if (answer) TLXSession.settle(answers);
        return Boolean(answer);
      });
    } catch (failure) {
      wizard.setStatus(savingFailed(failureText(failure)));
      return false;
    } finally {
      saving = null;
      wizard.changed();
    }
  }

  function savingMark() {
    return saving;
  }

  // The save under way when the page ended answered that page; the host
  // tells how it ended (null: it knows of none), waiting while it is under
  // way. Saved, the answers it saved count as saved. `tell(text)` says how
  // it ended.
  async function outcomeAfterRestart(mark, tell) {
    saving = mark;
    wizard.changed();
    const core = hostCore();
    let outcome = null;
    try {
      outcome = core && await core.invoke('save_outcome');
    } catch {
      // A host that cannot tell leaves it untold.
    }
    saving = null;
    const told = outcome !== null && typeof outcome === 'object';
    if (told && 'answer' in outcome && outcome.answer) TLXSession.settleAs(mark);
    tell(outcomeText(told ? outcome : {}));
    wizard.changed();
  }

  function outcomeText(outcome) {
    if ('error' in outcome) return savingFailed(failureText(outcome.error));
    if ('answer' in outcome) return saveAnswered(outcome.answer);
    return SAVE_UNTOLD;
  }

  function attach(engine) {
    wizard = engine;
  }

  window.TLXSaving = Object.freeze({
    SAVE_UNTOLD, attach, createConfig, savingFailed, savingMark, outcomeAfterRestart,
  });
})();
