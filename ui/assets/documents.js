// The documents for every caller without the wizard's state: the page's
// tables in each engine and the command line call these, with answers as
// plain values (the settings as [key, value] pairs) and plain values back.
(function () {
  'use strict';

  const { toPlain, fromPlain, openedAnswers } = TLXAnswers;

  // read() throws an Error whose message is the reason a text is refused.
  globalThis.TLXDocuments = Object.freeze({
    read(text, chosenOs = null) {
      const read = TLXReader.read(text, chosenOs);
      return { answers: toPlain(read.answers), notKept: read.notKept };
    },
    build: (answers) => TLXBuilder.build(fromPlain(answers)),
    notes: (answers, file = null) => TLXReviewNotes.notesFor(fromPlain(answers), openedAnswers(file)),
    changes: (before, now) => TLXChanges.changesSince(fromPlain(before), fromPlain(now)),
    holdsPassword: (answers) => TLXBuilder.holdsPassword(fromPlain(answers)),
    couldNotOpen: TLXRefusals.couldNotOpen,
    notKeptHeading: TLXReader.notKeptHeading,
  });
})();
