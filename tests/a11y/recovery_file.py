"""recovery_file.py STATE RECORD

The shipped executable, with STATE as its $XDG_STATE_HOME, in the session
that runs it (started by dbus-run-session): answers entered, a proxy's
password among them, the web process killed, and killed again once the page
is back, which closes the window; then the next start, its question about the
answers left, and Restore.
Writes what it found as JSON to RECORD."""

import json
import os
import pathlib
import stat
import subprocess
import sys

from sandbox import (RESTARTED, back_saying, go_to, kill_web_processes, press, proxy_fields,
                     status, type_into)
from walk import Listener, Wizard, descendants, find, run_scenario, wait_for

QUESTION = "Restore the answers from the last session?"
RESTORED = ("Restored the answers from the last session; the password of Proxy 1 was not kept on "
            "disk: enter it again.")
PASSWORD = "s3cret"


def alert(wizard, text=None):
    """The program's message window, once it shows `text` (any text)."""
    def shown():
        for window in wizard.application:
            if window.getRoleName() != "alert":
                continue
            labels = [a.name for a in descendants(window) if a.getRoleName() == "label"]
            if text is None or text in labels:
                return window, labels
        return None
    return wait_for(shown) or (None, [])


def back_with(wizard, text):
    """Waits for the page that the window loaded again to say `text`."""
    return back_saying(wizard, lambda said: said == text)


def press_in(window, name):
    find(window, "push button", name).queryAction().doAction(0)


def crash_twice(listener, recovered, record):
    wizard = Wizard(listener)
    try:
        press(wizard, "toggle button", "macOS")
        go_to(wizard, "URL / SiteTag Import")
        type_into(wizard, "entry", "URL / SiteTag", "vpn.example.com")
        go_to(wizard, "Proxy")
        type_into(wizard, "entry", "Proxy name", "Lab")
        type_into(wizard, "password text", "Password", PASSWORD)
        record["password"] = PASSWORD
        record["killed"] = [len(kill_web_processes(wizard))]
        record["back"] = back_with(wizard, RESTARTED)
        record["fields_back"] = proxy_fields(wizard)
        record["killed"].append(len(kill_web_processes(wizard)))
        window, record["message"] = alert(wizard, None)
        if window:
            press_in(window, "OK")
            record["exit"] = wizard.process.wait(timeout=15)
    finally:
        wizard.close()
    if recovered.exists():
        record["file"] = {"mode": stat.S_IMODE(recovered.stat().st_mode),
                          "folder_mode": stat.S_IMODE(recovered.parent.stat().st_mode),
                          "text": recovered.read_text(),
                          "answers": json.loads(recovered.read_text())}


def next_start(listener, recovered, record):
    wizard = Wizard(listener)
    try:
        window, labels = alert(wizard, QUESTION)
        record["question"] = labels
        if not window:
            return
        record["buttons"] = [a.name for a in descendants(window) if a.getRoleName() == "push button"]
        press_in(window, "Restore")
        record["restored"] = back_with(wizard, RESTORED)
        record["status"] = status(wizard)
        record["current"] = wizard.current_steps()
        record["fields"] = proxy_fields(wizard)
        record["file_gone"] = bool(wait_for(lambda: not recovered.exists()))
    finally:
        wizard.close()


def crash_twice_and_start_again(recovered, record):
    listener = Listener()
    listener.register()
    crash_twice(listener, recovered, record)
    if "file" in record:
        next_start(listener, recovered, record)


def main(args):
    state, record_path = map(pathlib.Path, args)
    os.environ["XDG_STATE_HOME"] = str(state)
    recovered = state / "global-config-wizard" / "recovered-answers.json"
    return run_scenario(record_path,
                        lambda record: crash_twice_and_start_again(recovered, record))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
