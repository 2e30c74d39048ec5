"""reading.py SCENARIO DOCUMENT RECORD [LAST]

Starts the shipped executable with DOCUMENT, which it opens and shows on
Review, inside the session that runs it (started by dbus-run-session), and
reads the "Configuration document" region as a screen reader gets it over
AT-SPI; writes what it found as JSON to RECORD.

- whole: the region's text, once it is in the tree.
- end: the focus in the region and Ctrl+End, by AT-SPI's key synthesis;
  whether the text LAST is then in the region's tree, and how long it took
  to get there.
- read-on: the caret moved to the end of the text in the tree LAST times;
  the text before and after each move."""

import sys
import time

import gi
import walk
from walk import Listener, Wizard, descendants, text_of, wait_for

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

REGION = "Configuration document"
CONTROL_MASK = 1 << 2  # X's ControlMask, locked while End is pressed
END = 0xFF57
# How much of the end of the region's text is read to find a line there.
TAIL = 4096


def region(wizard):
    return wizard.control("landmark", REGION)


def read(accessible):
    """The text of `accessible` with each object embedded in it read as its
    own text, as a screen reader reads on through a document."""
    text = text_of(accessible)
    if "\ufffc" not in text:
        return text
    links = accessible.queryHypertext()
    return "".join(read(links.getLink(links.getLinkIndex(offset)).getObject(0))
                   if character == "\ufffc" else character
                   for offset, character in enumerate(text))


def tail_of(accessible):
    """The last TAIL characters of the text in `accessible`'s tree, read from
    its last object back."""
    found = ""
    for part in reversed([accessible, *descendants(accessible)]):
        text = part.queryText()
        count = text.characterCount
        found = text.getText(max(0, count - TAIL), count).replace("\ufffc", "") + found
        if len(found) >= TAIL:
            break
    return found


def press_ctrl_end():
    Atspi.generate_keyboard_event(CONTROL_MASK, None, Atspi.KeySynthType.LOCKMODIFIERS)
    try:
        Atspi.generate_keyboard_event(END, None, Atspi.KeySynthType.SYM)
    finally:
        Atspi.generate_keyboard_event(CONTROL_MASK, None, Atspi.KeySynthType.UNLOCKMODIFIERS)


def shown_region(wizard):
    """The region once the document is in it."""
    return wait_for(lambda: region(wizard) and text_of(region(wizard)) and region(wizard))


def whole(wizard, record, _):
    shown = shown_region(wizard)
    record["region"] = bool(shown)
    if shown:
        record["text"] = read(shown)


def end(wizard, record, last):
    shown = shown_region(wizard)
    record["region"] = bool(shown)
    if not shown:
        return
    shown.queryComponent().grabFocus()
    record["focused"] = bool(wait_for(lambda: "focused" in walk.states(region(wizard))))
    pressed = time.monotonic()
    press_ctrl_end()
    record["found"] = bool(wait_for(lambda: last in tail_of(region(wizard))))
    record["seconds"] = time.monotonic() - pressed
    record["tail"] = tail_of(region(wizard))[-200:]


def read_on(wizard, record, moves):
    """As a screen reader reads on line by line: the caret is put at the end
    of the text in the tree, again and again; what the tree holds after each
    move and how long each took to come."""
    shown = shown_region(wizard)
    record["region"] = bool(shown)
    record["moves"] = []
    if not shown:
        return
    for _ in range(int(moves)):
        before = read(region(wizard))
        moved = time.monotonic()
        region(wizard).queryText().setCaretOffset(len(before) - 1)
        after = wait_for(lambda: (text := read(region(wizard))) != before and text)
        record["moves"].append({"before": before, "after": after,
                                "seconds": time.monotonic() - moved})
        if not after:
            return


SCENARIOS = {"whole": whole, "end": end, "read-on": read_on}


def main(args):
    scenario, document, record_path, *last = args
    return walk.run_scenario(
        record_path,
        lambda wizard, record: SCENARIOS[scenario](wizard, record, last[0] if last else None),
        lambda: Wizard(Listener(), [document]))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
