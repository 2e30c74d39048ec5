// Review's copy button: the document, or for iOS its root dictionary, onto
// the clipboard.
(function () {
  'use strict';

  const { el } = TLXElements;

  const COPY_REFUSED = 'Could not copy: the page is not allowed to use the clipboard.';

  // What the copy button hands on: for iOS the root dictionary, which is what
  // the XML field of a device-management console takes; else the whole file.
  function copyTarget(isPlist, documentText) {
    if (isPlist) {
      return {
        label: 'Copy dictionary',
        hint: 'for the XML field of a device-management console',
        text: () => rootDictionary(documentText()),
        done: 'Copied the dictionary to the clipboard.',
      };
    }
    return { label: 'Copy', text: documentText, done: 'Copied the document to the clipboard.' };
  }

  // The root dictionary stands in column 1; every nested one is indented, and
  // no text can make a line of its own, so the first "<dict>" line and the
  // last "</dict>" line are the root's.
  function rootDictionary(plist) {
    const lines = plist.split('\n');
    return lines.slice(lines.indexOf('<dict>'), lines.lastIndexOf('</dict>') + 1).join('\n') + '\n';
  }

  // The copy button (and its hint) for a document of the kind `isPlist`
  // says; `documentText()` builds it, `setStatus(text)` tells how it went.
  function controls({ isPlist, documentText, setStatus }) {
    const target = copyTarget(isPlist, documentText);
    const props = {
      class: 'nav-btn copy-btn',
      type: 'button',
      text: target.label,
      onclick: async () => {
        // Built at the click, so an iOS copy carries the current time stamp.
        const copied = await writeClipboard(target.text());
        setStatus(copied ? target.done : COPY_REFUSED);
      },
    };
    if (!target.hint) return el('div', { class: 'copy-row' }, [el('button', props)]);
    props['aria-describedby'] = 'copy-hint';
    return el('div', { class: 'copy-row' }, [
      el('button', props),
      el('span', { id: 'copy-hint', class: 'copy-hint', text: target.hint }),
    ]);
  }

  // The asynchronous clipboard exists only in a secure context and may still
  // refuse (no permission, window not focused); the copy command on a
  // selected text field serves where it is missing or refuses.
  async function writeClipboard(text) {
    if (navigator.clipboard && navigator.clipboard.writeText) {
      try {
        await navigator.clipboard.writeText(text);
        return true;
      } catch (refused) {
        // the copy command below may still be allowed
      }
    }
    return copyBySelection(text);
  }

  function copyBySelection(text) {
    const focused = document.activeElement;
    const buffer = el('textarea', { class: 'copy-buffer', readonly: '', 'aria-hidden': 'true' });
    buffer.value = text;
    document.body.appendChild(buffer);
    buffer.select();
    let copied = false;
    try {
      copied = document.execCommand('copy');
    } catch (refused) {
      copied = false;
    }
    buffer.remove();
    if (focused) focused.focus({ preventScroll: true });
    return copied;
  }

  window.TLXCopy = Object.freeze({ controls });
})();
