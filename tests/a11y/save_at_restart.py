"""save_at_restart.py FOLDER RECORD

The shipped executable, in the session that runs it (started by
dbus-run-session): answers entered, Create Config! pressed, the web process
killed while the save dialog is up, then the dialog answered with a file in
FOLDER; the page that came back meanwhile tells how that save ended, and
closing the window asks nothing. Writes what it found as JSON to RECORD."""

import functools
import pathlib
import sys

from sandbox import RESTARTED, back_saying, go_to, kill_web_processes, press, status, type_into
from walk import Listener, Wizard, descendants, find, run_scenario, states, wait_for


def page_back(wizard, killed):
    """The page that the window loaded again, once AT-SPI shows it."""
    return bool(killed) and back_saying(wizard, lambda said: said.startswith(RESTARTED))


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


def save_during_restart(saved, wizard, record):
    """Saves to `saved` through a dialog that outlives the page that opened it."""
    press(wizard, "toggle button", "Windows")
    go_to(wizard, "URL / SiteTag Import")
    type_into(wizard, "entry", "URL / SiteTag", "vpn.example.com")
    go_to(wizard, "Review & Finish")
    press(wizard, "push button", "Create Config!")
    dialog = wait_for(lambda: find(wizard.application, "file chooser", "Save File"))
    record["dialog"] = dialog is not None
    if dialog is None:
        return
    record["back"] = page_back(wizard, kill_web_processes(wizard))
    answer_dialog(dialog, saved)
    record["status"] = wait_for(
        lambda: status(wizard) if status(wizard) != RESTARTED else None, timeout=30)
    record["saved"] = saved.read_text() if saved.exists() else None
    record["closed_without_asking"] = closed_without_asking(wizard)


def main(args):
    folder, record_path = map(pathlib.Path, args)
    return run_scenario(record_path, functools.partial(save_during_restart, folder / "saved.tlxc"),
                        lambda: Wizard(Listener()))  # nothing heard is needed


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
