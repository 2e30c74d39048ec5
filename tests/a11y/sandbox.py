"""sandbox.py SCENARIO RECORD

Runs one scenario against the shipped executable inside the session that
runs it (started by dbus-run-session), with a listener registered before the
window, and writes what it found as JSON to RECORD:

- crash: answers on the way to the Proxy step, then kill -9 of the web
  process; what the page shows once it is back.
- crash-twice: the web process killed, and killed again once the page is
  back; the message shown then and how the program ends.
- confinement: the program's own accessibility bus proxy as /proc shows it,
  and the names that a client of its socket may take.
- proxy-killed: the proxy killed; whether a listener registered afterwards
  hears a step change.
- folders: the proxy's folders in the runtime folder while the program
  runs, after kill -9 of it, after the next start and after a quit."""

import os
import pathlib
import signal
import subprocess
import sys

import pyatspi
import walk
from walk import Listener, Wizard, descendants, find, states, wait_for

# What the page that the window loaded again says first.
RESTARTED = "The page stopped unexpectedly and was restarted; your answers were kept."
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


def has_ended(pid):
    """Whether the process is gone or dead and waiting to be reaped."""
    try:
        return pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


def replaced(wizard, killed):
    """Whether the killed web processes have ended and a new one runs in their
    place, whose page is the one that AT-SPI shows from then on."""
    return all(has_ended(pid) for pid in killed) and \
        any(pid not in killed for pid in web_processes(wizard.process.pid))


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


def back_saying(wizard, said):
    """Whether the page that the window loaded again comes to say in its
    status line what `said` accepts; the wizard reads that page from then on."""
    def shown():
        document = wizard._shown_document()
        if document is None:
            return None
        wizard.document = document
        return said(status(wizard) or "")
    return bool(wait_for(shown, timeout=30))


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
    killed = kill_web_processes(wizard)
    record["killed"] = len(killed)
    if not back_after(wizard, killed):
        return
    wait_for(lambda: status(wizard))
    record["after"] = {"current": wizard.current_steps(), "fields": proxy_fields(wizard),
                       "status": status(wizard), "running": wizard.process.poll() is None,
                       "web_processes": len(web_processes(wizard.process.pid))}


def kill_web_processes(wizard):
    killed = web_processes(wizard.process.pid)
    for pid in killed:
        os.kill(pid, signal.SIGKILL)
    return killed


def back_after(wizard, killed):
    """The page that the window loaded again in place of the killed web
    processes', which the wizard reads from then on; None when none came."""
    wait_for(lambda: replaced(wizard, killed), timeout=30)
    wizard.document = wait_for(wizard._shown_document, timeout=30)
    return wizard.document


def crash_twice(wizard, record):
    press(wizard, "toggle button", "Windows")
    killed = kill_web_processes(wizard)
    record["killed"] = [len(killed)]
    record["back"] = bool(back_after(wizard, killed) and wait_for(lambda: status(wizard)))
    record["killed"].append(len(kill_web_processes(wizard)))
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


APP_ID = "net.tunnelix.GlobalConfigWizard"
FOLDER_PREFIX = APP_ID + "-a11y-"
NAMESPACES = ["mnt", "pid", "ipc", "uts"]


def own_proxies(pid):
    """The proxies that the program started itself (WebKit hands its own
    their arguments through a file instead)."""
    found = []
    for child, name in children_of(pid):
        if not name.startswith("xdg-dbus-proxy"):
            continue
        args = pathlib.Path(f"/proc/{child}/cmdline").read_bytes().split(b"\0")
        if any(arg.startswith(b"--fd=") for arg in args):
            found.append((child, [arg.decode() for arg in args if arg]))
    return found


def proxy_socket(args):
    return next(arg for arg in args if arg.endswith("/bus") and FOLDER_PREFIX in arg)


def status_fields(pid):
    lines = pathlib.Path(f"/proc/{pid}/status").read_text().splitlines()
    return dict(line.split(":\t", 1) for line in lines if ":\t" in line)


def request_name(socket, name):
    """RequestName through the socket, as a sandboxed client would ask."""
    result = subprocess.run(
        ["gdbus", "call", "--address", "unix:path=" + socket, "--dest", "org.freedesktop.DBus",
         "--object-path", "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.RequestName",
         name, "0"], capture_output=True, text=True, timeout=10)
    return {"granted": result.returncode == 0, "said": (result.stdout + result.stderr).strip()}


def confinement(wizard, record):
    proxies = own_proxies(wizard.process.pid)
    record["proxies"] = len(proxies)
    if not proxies:
        return
    pid, args = proxies[0]
    fields = status_fields(pid)
    record["status"] = {key: fields.get(key) for key in ("NoNewPrivs", "Seccomp")}
    record["own_namespaces"] = [
        name for name in NAMESPACES
        if os.readlink(f"/proc/{pid}/ns/{name}") != os.readlink(f"/proc/{wizard.process.pid}/ns/{name}")]
    record["owns"] = [arg for arg in args if arg.startswith("--own=")]
    socket = proxy_socket(args)
    record["requests"] = {name: request_name(socket, name) for name in (
        APP_ID + ".Sandboxed.Evil",
        APP_ID + ".Sandboxed.WebProcess-00000000-0000-0000-0000-000000000000",
        "org.a11y.atspi.Registry")}


def proxy_killed(wizard, record):
    proxies = own_proxies(wizard.process.pid)
    record["proxies"] = len(proxies)
    for pid, _ in proxies:
        os.kill(pid, signal.SIGKILL)
    wait_for(lambda: all(has_ended(pid) for pid, _ in proxies), timeout=30)
    wizard.document = wait_for(wizard._shown_document, timeout=30)
    record["back"] = bool(wizard.document)
    record["proxies_after"] = len(wait_for(lambda: own_proxies(wizard.process.pid)) or [])
    if not wizard.document:
        return
    # A screen reader started only now.
    wizard.listener.register()
    press(wizard, "toggle button", "macOS")
    record["step"] = walk.change_step(wizard, "Next >", "URL / SiteTag Import")


def own_folders():
    runtime = pathlib.Path(os.environ["XDG_RUNTIME_DIR"])
    return sorted(entry.name for entry in runtime.iterdir() if entry.name.startswith(FOLDER_PREFIX))


def folders(wizard, record):
    record["running"] = own_folders()
    below = [pid for pid, _ in children_of(wizard.process.pid)]
    wizard.process.kill()
    wizard.process.wait(timeout=30)
    # What the program started ends in its own time after it.
    wait_for(lambda: all(has_ended(pid) for pid in below), timeout=30)
    record["killed"] = own_folders()
    again = Wizard(wizard.listener)
    try:
        record["shown_again"] = again.shown
        record["next_start"] = own_folders()
    finally:
        again.close()
    record["quit"] = own_folders()


SCENARIOS = {"crash": crash, "crash-twice": crash_twice, "confinement": confinement,
             "proxy-killed": proxy_killed, "folders": folders}
# A listener from the start; the others register theirs when they need one.
EARLY_LISTENER = {"crash", "crash-twice"}


def main(args):
    scenario, record_path = args
    listener = Listener()
    if scenario in EARLY_LISTENER:
        listener.register()
    return walk.run_scenario(record_path, SCENARIOS[scenario], lambda: Wizard(listener))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
