// Review's drawing of what it says beyond the document: the notes (rules in
// review-notes.js), the changes since an open (changes.js) and what of the
// opened file is not kept.
(function () {
  'use strict';

  const { el } = TLXElements;

  // The button is described by its note, so that a screen reader that lands
  // on it hears what it would leave out and why.
  function noteItem(found, index, onLeaveOut) {
    const id = 'review-note-' + index;
    const parts = [el('span', { id, class: 'note-text' }, TLXMarkedText.draw(found.text))];
    if (found.leaveOut) {
      parts.push(el('button', {
        class: 'leave-out',
        type: 'button',
        text: 'Leave out',
        'aria-label': found.leaveOut.name,
        'aria-describedby': id,
        'data-note': String(index),
        onclick: () => onLeaveOut(found, index),
      }));
    }
    return el('li', {}, parts);
  }

  // A live region announces what is added to it, not what it holds when it
  // appears; so the list is drawn empty first and filled after that frame.
  // Redrawn after a "Leave out" it is filled at once and not read out again.
  function renderNotes(body, notes, inPlace, onLeaveOut) {
    if (notes.length === 0) return;
    const list = el('ul', { class: 'review-notes', 'aria-live': 'polite', 'aria-label': 'Notes' });
    body.appendChild(list);
    const { shown, more } = TLXLists.capped(notes);
    const fill = () => {
      list.replaceChildren();
      for (const [i, found] of shown.entries()) list.appendChild(noteItem(found, i, onLeaveOut));
      if (more > 0) list.appendChild(el('li', { text: TLXLists.moreText(more) }));
    };
    if (inPlace) fill();
    else requestAnimationFrame(() => setTimeout(fill));
  }

  function renderChanges(body, name, changes) {
    if (changes.length === 0) {
      body.appendChild(el('p', { class: 'changes', text: 'No changes since ' + name + ' was opened.' }));
      return;
    }
    body.appendChild(el('div', { class: 'changes' }, [
      el('p', { text: 'Changes since ' + name + ' was opened:' }),
      el('ul', {}, TLXLists.cappedTexts(changes).map((change) => el('li', {}, TLXMarkedText.draw(change)))),
    ]));
  }

  // view: notes, inPlace, onLeaveOut(note, index), and after an open
  // `opened` with the file's name and the changes since.
  function render(body, view) {
    renderNotes(body, view.notes, view.inPlace, view.onLeaveOut);
    if (view.opened) renderChanges(body, view.opened.name, view.opened.changes);
  }

  // After a note was left out: the button of the next note that has one,
  // counting from the place of the one left out; false when there is none.
  function focusNoteFrom(body, index) {
    const next = Array.from(body.querySelectorAll('.review-notes .leave-out'))
      .find((button) => Number(button.dataset.note) >= index);
    if (!next) return false;
    next.focus();
    return true;
  }

  // After an open, the places of the file that the answers do not keep.
  function renderNotKept(body, opened) {
    if (!opened || opened.notKept.length === 0) return;
    body.appendChild(el('div', { class: 'not-kept' }, [
      el('p', {}, TLXMarkedText.draw(TLXReader.notKeptHeading(opened.name))),
      el('ul', {}, TLXLists.cappedTexts(opened.notKept).map((where) => el('li', {}, TLXMarkedText.draw(where)))),
    ]));
  }

  window.TLXNotesView = Object.freeze({ render, focusNoteFrom, renderNotKept });
})();
