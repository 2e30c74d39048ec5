// The wizard's step and answers as the host keeps them while the page runs
// (keep.js), and put back in a page loaded again after its process ended,
// with what it then says.
(function () {
  'use strict';

  // What the wizard lends (attach): answers(), opened(), step(), and
  // show(answers, opened, step), which puts kept ones in place and draws
  // them; setStatus(text), appendStatus(text), runTask(task, failedStatus).
  let wizard = null;

  const RESTARTED = 'The page stopped unexpectedly and was restarted; ';
  const KEPT = RESTARTED + 'your answers were kept.';
  const RESTORE = 1;

  // The step and the answers as plain data, each thing once.
  function snapshot() {
    const empty = TLXAnswers.emptyCards();
    const answers = wizard.answers();
    const opened = wizard.opened();
    return {
      step: wizard.step(),
      answers: TLXKeptForm.pack(answers, empty),
      opened: opened && {
        name: opened.name,
        folder: opened.folder,
        notKept: opened.notKept,
        answers: TLXKeptForm.difference(opened.answers, answers, empty),
      },
      saved: TLXSession.savedMark(),
      saving: TLXSaving.savingMark(),
    };
  }

  function agreesToRestore() {
    const text = 'Restore the answers from the last session?';
    const question = { text, buttons: ['Discard', 'Restore'], defaultButton: RESTORE, cancelButton: 0 };
    return TLXSession.ask(question, { text, ok: RESTORE }).then((answer) => answer === RESTORE);
  }

  // `unsaved`: the answers count as unsaved whatever they were; `passwords`:
  // those that were kept apart from the snapshot, none when it was on disk.
  function restore(kept, { unsaved = false, passwords } = {}) {
    const { fromPlain, toPlain } = TLXAnswers;
    const withoutPassword = TLXKeptForm.withPasswords(kept, passwords);
    const answers = fromPlain(TLXKeptForm.unpack(kept.answers));
    const was = kept.opened;
    const openedAnswers = was && toPlain(fromPlain(TLXKeptForm.undo(answers, was.answers)));
    if (!unsaved) TLXSession.settleAs(kept.saved);
    wizard.show(answers, was && { name: was.name, folder: was.folder, notKept: was.notKept, answers: openedAnswers },
      Number(kept.step) || 0);
    wizard.setStatus(unsaved ? restoredFromFile(withoutPassword) : KEPT);
    const savingMark = typeof kept.saving === 'string' ? kept.saving : null;
    if (!unsaved && savingMark) {
      wizard.runTask(() => TLXSaving.outcomeAfterRestart(savingMark, (text) => wizard.setStatus(KEPT + ' ' + text)),
        () => KEPT + ' ' + TLXSaving.SAVE_UNTOLD);
    }
  }

  // `withoutPassword`: the numbers of the proxies whose password is gone.
  function passwordsNotKept(withoutPassword) {
    if (withoutPassword.length === 0) return '';
    const one = withoutPassword.length === 1;
    return '; the ' + (one ? 'password of ' : 'passwords of ') +
      TLXReviewNotes.cardsNamed('Proxy', withoutPassword) +
      (one ? ' was not kept on disk: enter it again' : ' were not kept on disk: enter them again');
  }

  function restoredFromFile(withoutPassword) {
    return 'Restored the answers from the last session' + passwordsNotKept(withoutPassword) + '.';
  }

  // The host had no answers to give back: they could not be kept.
  function restartedWithoutAnswers() {
    wizard.setStatus(RESTARTED + 'your answers could not be kept.');
  }

  // Said after whatever the status says already: a file just opened can be
  // the reason.
  function answersNotKept(reason) {
    wizard.appendStatus('Should the page stop unexpectedly, these answers would be lost: ' +
      TLXHostCalls.failureText(reason) + '.');
  }

  // Hands keep.js what it needs; `onChange(listener)` calls the listener at
  // each change of the answers.
  function attach(engine, onChange) {
    wizard = engine;
    TLXKeep.attach({ snapshot, restore, agreesToRestore, restartedWithoutAnswers, answersNotKept, onChange });
  }

  window.TLXRestore = Object.freeze({ attach });
})();
