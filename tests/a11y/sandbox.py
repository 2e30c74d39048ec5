"""sandbox.py SCENARIO RECORD

Runs one scenario against the shipped executable inside the session that
runs it (started by dbus-run-session), with a listener registered before the
window, and writes what it found as JSON to RECORD:

- crash: answers on the way to the Proxy step, then kill -9 of the web
  process; what the page shows once it is back.
- crash-twice: the web process killed, and killed again once the page is
  back; the message shown then and how the program ends."""

import json
import os
import pathlib
import signal
import subprocess
import sys
import time

import pyatspi
import walk
from walk import Listener, Wizard, descendants, find, states, wait_for

PROXY_ANSWERS = {"Proxy name": "Lab", "Proxy hostname or IP address": "proxy.example.com",
                 "Proxy port": "3128", "Username": "ops", "Password": "s3cret"}


def children_of(pid):
    """Every process below `pid`, as (pid, command name)."""
    found = []
    parents = {pid}
    for _ in range(8):
        added = False
        for entry in pathlib.Path("/proc").iterdir():
            if not entry.name.isdigit() or int(entry.name) in {p for p, _ in found}:
                continue
            try:
                fields = (entry / "stat").read_text().rsplit(")", 1)[1].split()
                name = (entry / "comm").read_text().strip()
            except OSError:
                continue
            if int(fields[1]) in parents:
                found.append((int(entry.name), name))
                parents.add(int(entry.name))
                added = True
        if not added:
            break
    return found


def web_processes(pid):
    return [p for p, name in children_of(pid) if name.startswith("WebKitWebProces")]


def press(wizard, role, name):
    wait_for(lambda: wizard.control(role, name)).queryAction().doAction(0)


def type_into(wizard, role, name, text):
    """Types `text` into the field by key, as a user does."""
    field = wait_for(lambda: wizard.control(role, name))
    field.queryComponent().grabFocus()
    wait_for(lambda: "focused" in states(wizard.control(role, name)))
    for character in text:
        pyatspi.Registry.generateKeyboardEvent(ord(character), None, pyatspi.KEY_SYM)
    wait_for(lambda: len(walk.text_of(wizard.control(role, name))) == len(text))


def go_to(wizard, title):
    while (shown := wizard.current_steps()) != [title]:
        press(wizard, "push button", "Next >")
        wait_for(lambda: wizard.current_steps() != shown)


def proxy_fields(wizard):
    return {a.name: walk.text_of(a) for a in descendants(wizard.document)
            if a.getRoleName() in ("entry", "password text")}


def status(wizard):
    line = find(wizard.document, "status bar")
    return walk.text_of(line) if line else None


def role_of(name):
    return "password text" if name == "Password" else "entry"


def crash(wizard, record):
    press(wizard, "toggle button", "macOS")
    go_to(wizard, "URL / SiteTag Import")
    type_into(wizard, "entry", "URL / SiteTag", "vpn.example.com")
    go_to(wizard, "Proxy")
    for name, text in PROXY_ANSWERS.items():
        type_into(wizard, role_of(name), name, text)
    record["before"] = {"current": wizard.current_steps(), "fields": proxy_fields(wizard)}
    killed = web_processes(wizard.process.pid)
    record["killed"] = len(killed)
    for pid in killed:
        os.kill(pid, signal.SIGKILL)
    time.sleep(1)
    wizard.document = wait_for(wizard._shown_document, timeout=30)
    if not wizard.document:
        return
    wait_for(lambda: status(wizard))
    record["after"] = {"current": wizard.current_steps(), "fields": proxy_fields(wizard),
                       "status": status(wizard), "running": wizard.process.poll() is None,
                       "web_processes": len(web_processes(wizard.process.pid))}


def kill_web_processes(wizard):
    killed = web_processes(wizard.process.pid)
    for pid in killed:
        os.kill(pid, signal.SIGKILL)
    return len(killed)


def crash_twice(wizard, record):
    press(wizard, "toggle button", "Windows")
    record["killed"] = [kill_web_processes(wizard)]
    time.sleep(1)
    wizard.document = wait_for(wizard._shown_document, timeout=30)
    record["back"] = bool(wizard.document and wait_for(lambda: status(wizard)))
    record["killed"].append(kill_web_processes(wizard))
    # A top-level window of its own; the frame still holds the dead page.
    alert = wait_for(lambda: next((a for a in wizard.application if a.getRoleName() == "alert"),
                                  None))
    if not alert:
        return
    record["message"] = [a.name for a in descendants(alert) if a.getRoleName() == "label"]
    find(alert, "push button").queryAction().doAction(0)
    try:
        record["exit"] = wizard.process.wait(timeout=15)
    except subprocess.TimeoutExpired:
        record["exit"] = None


SCENARIOS = {"crash": crash, "crash-twice": crash_twice}


def main(args):
    scenario, record_path = args
    record = {}
    listener = Listener()
    listener.register()
    wizard = Wizard(listener)
    record["shown"] = bool(wizard.shown)
    try:
        if wizard.shown:
            SCENARIOS[scenario](wizard, record)
    finally:
        wizard.close()
        pathlib.Path(record_path).write_text(json.dumps(record, indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
