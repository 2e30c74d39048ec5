// What a desktop program does around the wizard: it knows whether the
// answers hold unsaved changes, asks its questions with the program's own
// dialogs, acts on the File menu and asks before the answers go. Publishes
// TLXSession, to which the wizard engine lends what it needs (attach).
(function () {
  'use strict';

  // Both questions offer the same: leave without saving, cancel, or save
  // first (the default); only their texts differ.
  const CLOSE_WITHOUT_SAVING = 0;
  const CANCEL = 1;
  const SAVE = 2;

  function leaveQuestion(text, secondaryText, leaveButton) {
    return {
      text,
      secondaryText,
      buttons: [leaveButton, 'Cancel', 'Save\u2026'],
      defaultButton: SAVE,
      cancelButton: CANCEL,
      destructiveButton: CLOSE_WITHOUT_SAVING,
    };
  }

  const LEAVE_QUESTION = leaveQuestion('Save the configuration before closing?',
    "If you don't save, the changes since the last save will be lost.", 'Close Without Saving');
  // Start Over closes nothing: it asks its own question.
  const START_OVER_QUESTION = leaveQuestion('Start over without saving?',
    "The answers are cleared; if you don't save, the changes since the last save will be lost.",
    'Discard Answers');

  // Where the program's own question cannot be asked (a browser), a plain
  // confirmation stands in for it; OK leaves without saving.
  const CLOSE_CONFIRMATION = 'Close without saving? The changes since the last save will be lost.';
  const START_OVER_CONFIRMATION = `${START_OVER_QUESTION.text} ${START_OVER_QUESTION.secondaryText}`;
  const NO_PLATFORM_TO_SAVE = 'Choose the operating system before saving.';

  // What the engine lends (see attach), and a digest of the answers as they
  // were at the last save, open or start, made of their meaning's text
  // (answers.js): the host keeps it with the answers (keep.js), and a digest
  // is short.
  let wizard = null;
  let settled = null;
  // One question about leaving at a time.
  let leaving = false;

  function hostSection(name, member) {
    const host = window.__HOST__;
    const section = host && host[name];
    return section && typeof section[member] === 'function' ? section : null;
  }

  // Two 32-bit FNV-1a hashes of the text, one over its UTF-16 units from the
  // front and one from the back: answers that differ are told apart with
  // all but certainty.
  function digest(text) {
    let front = 0x811c9dc5;
    let back = 0x811c9dc5;
    for (let i = 0; i < text.length; i += 1) {
      front = Math.imul(front ^ text.charCodeAt(i), 0x01000193);
      back = Math.imul(back ^ text.charCodeAt(text.length - 1 - i), 0x01000193);
    }
    return (front >>> 0).toString(16).padStart(8, '0') + (back >>> 0).toString(16).padStart(8, '0');
  }

  function mark() {
    return digest(TLXAnswers.meaningText(wizard.answers()));
  }

  // The answers now (or as marked before a save) are the saved ones.
  function settle(marked) {
    settled = marked === undefined ? mark() : marked;
  }

  // The mark of the saved answers, for a page that comes back with them
  // (settleAs); a mark that is no digest leaves the answers unsaved.
  function savedMark() {
    return settled;
  }

  function settleAs(saved) {
    if (typeof saved === 'string' && /^[0-9a-f]{16}$/.test(saved)) settled = saved;
  }

  function hasUnsavedChanges() {
    return wizard !== null && mark() !== settled;
  }

  // Asks with the host's message dialog and answers the index of the button
  // chosen. A question that the host cannot show (another dialog is open)
  // is cancelled, so nothing goes unasked. Without the host (a browser) the
  // page's own confirmation asks `fallback.text`, and OK answers
  // `fallback.ok`.
  async function ask(question, fallback) {
    const dialog = hostSection('dialog', 'ask');
    if (!dialog) return window.confirm(fallback.text) ? fallback.ok : question.cancelButton;
    try {
      return await dialog.ask(question);
    } catch (failure) {
      return question.cancelButton;
    }
  }

  // Saving as "Create Config!" does on Review, where the document is seen;
  // true once it was saved.
  async function saveOnReview() {
    if (!wizard.hasPlatform()) {
      wizard.setStatus(NO_PLATFORM_TO_SAVE);
      return false;
    }
    if (!wizard.onReview()) wizard.showReview();
    return wizard.createConfig();
  }

  // Runs `leave` at once when nothing is unsaved; else asks `question`
  // first, and runs it unless the user cancels, or saves and the save does
  // not succeed.
  async function leaveAfterAsking(leave, question, confirmation) {
    if (!hasUnsavedChanges()) {
      leave();
      return;
    }
    if (leaving) return;
    leaving = true;
    try {
      const answer = await ask(question, { text: confirmation, ok: CLOSE_WITHOUT_SAVING });
      if (answer === CLOSE_WITHOUT_SAVING || (answer === SAVE && await saveOnReview())) leave();
    } finally {
      leaving = false;
    }
  }

  // The host asks before its window closes; false keeps the window, which
  // the page then closes itself once the user agrees.
  function onCloseRequest() {
    if (!hasUnsavedChanges()) return true;
    const hostWindow = hostSection('window', 'close');
    leaveAfterAsking(() => hostWindow.close(), LEAVE_QUESTION, CLOSE_CONFIRMATION);
    return false;
  }

  function startOver() {
    leaveAfterAsking(() => {
      wizard.startOver();
      settle();
    }, START_OVER_QUESTION, START_OVER_CONFIRMATION);
  }

  // Save… on the File menu: on Review it is "Create Config!"; elsewhere it
  // shows Review first, so that nothing is saved unseen.
  function save() {
    if (!wizard.hasPlatform()) {
      wizard.setStatus(NO_PLATFORM_TO_SAVE);
    } else if (wizard.onReview()) {
      wizard.createConfig();
    } else {
      wizard.showReview();
    }
  }

  function onBeforeUnload(event) {
    if (!hasUnsavedChanges()) return;
    event.preventDefault();
    event.returnValue = '';
  }

  const SHORTCUTS = { s: save, n: startOver };

  // The File menu's keys for a browser (Ctrl+N only where the browser lets
  // the page have it); in the host the menu takes them first.
  function onShortcut(event) {
    if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey) return;
    const action = SHORTCUTS[(event.key || '').toLowerCase()];
    if (!action) return;
    event.preventDefault();
    if (!event.repeat) action();
  }

  // engine: answers() gives the wizard state; hasPlatform(), onReview();
  // showReview() and startOver() draw; createConfig() saves and resolves
  // true once saved; open() starts opening a file; openHandedOver() opens the
  // document that the host was handed after start; setStatus(text).
  function attach(engine) {
    wizard = engine;
    settle();
    const hostWindow = hostSection('window', 'on');
    if (hostWindow) {
      hostWindow.on('close-request', onCloseRequest);
      hostWindow.on('file-open', () => wizard.open());
      hostWindow.on('file-save', save);
      hostWindow.on('start-over', startOver);
      hostWindow.on('document-handed-over', () => wizard.openHandedOver());
    }
    document.addEventListener('keydown', onShortcut);
    window.addEventListener('beforeunload', onBeforeUnload);
  }

  window.TLXSession = Object.freeze({ attach, ask, mark, settle, savedMark, settleAs });
})();
