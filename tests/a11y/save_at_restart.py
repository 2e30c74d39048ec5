"""save_at_restart.py FOLDER RECORD

The shipped executable, in the session that runs it (started by
dbus-run-session): answers entered, Create Config! pressed, the web process
killed while the save dialog is up, then the dialog answered with a file in
FOLDER; the page that came back meanwhile tells how that save ended, and
closing the window asks nothing. Writes what it found as JSON to RECORD."""

import json
import pathlib
import sys

from sandbox import go_to, kill_web_processes, press, status, type_into
from walk import Listener, Wizard, descendants, find, states, wait_for

RESTARTED = "The page stopped unexpectedly and was restarted; your answers were kept."


def page_back(wizard, killed):
    """The page that the window loaded again, once AT-SPI shows it."""
    def shown():
        document = wizard._shown_document()
        if document is None:
            return None
        wizard.document = document
        return (status(wizard) or "").startswith(RESTARTED)
    return bool(killed) and bool(wait_for(shown, timeout=30))


def answer_dialog(dialog, path):
    entry = next(a for a in descendants(dialog)
                 if a.getRoleName() == "text" and "editable" in states(a))
    entry.queryEditableText().setTextContents(str(path))
    find(dialog, "push button", "Save").queryAction().doAction(0)


def closed_without_asking(wizard):
    """Closes the window from its menu: True once the program has ended,
    False once it asks a question instead."""
    wait_for(lambda: find(wizard.application, "menu item", "Close Window")) \
        .queryAction().doAction(0)

    def ended_or_asked():
        if wizard.process.poll() is not None:
            return "ended"
        asked = any(window and window.getRoleName() == "alert" for window in wizard.application)
        return "asked" if asked else None
    return wait_for(ended_or_asked, timeout=30) == "ended"


def main(args):
    folder, record_path = map(pathlib.Path, args)
    saved = folder / "saved.tlxc"
    record = {}
    wizard = Wizard(Listener())  # nothing heard is needed
    try:
        press(wizard, "toggle button", "Windows")
        go_to(wizard, "URL / SiteTag Import")
        type_into(wizard, "entry", "URL / SiteTag", "vpn.example.com")
        go_to(wizard, "Review & Finish")
        press(wizard, "push button", "Create Config!")
        dialog = wait_for(lambda: find(wizard.application, "file chooser", "Save File"))
        record["dialog"] = dialog is not None
        if dialog is None:
            return 0
        record["back"] = page_back(wizard, kill_web_processes(wizard))
        answer_dialog(dialog, saved)
        record["status"] = wait_for(
            lambda: status(wizard) if status(wizard) != RESTARTED else None, timeout=30)
        record["saved"] = saved.read_text() if saved.exists() else None
        record["closed_without_asking"] = closed_without_asking(wizard)
    finally:
        if wizard.process.poll() is None:
            wizard.close()
        record_path.write_text(json.dumps(record, indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
