"""walk.py OS early|late RECORD FOLDER

Walks the wizard for one operating system the way a screen reader user does,
inside the session that runs it (started by dbus-run-session): it starts the
shipped executable and registers its event listener either before (early) or
only once the window is up (late), as a screen reader started before or after
the wizard would. It drives the page through AT-SPI actions and AT-SPI's own key
synthesis, answers the real save dialog through AT-SPI, saves into FOLDER,
and writes what it heard and read as JSON to RECORD."""

import functools
import itertools
import json
import os
import pathlib
import subprocess
import sys
import time

import gi

# Every read goes to the page: libatspi's cache would keep names that the
# page changes without an event (Next becoming Create Config!).
os.environ["ATSPI_NO_CACHE"] = "1"
gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
APP = ROOT / "build" / "host" / "global-config-wizard"
LABELS = {"windows": "Windows", "macos": "macOS", "ios": "iOS"}
STEPS = ["Welcome", "URL / SiteTag Import", "Profile Import", "Proxy", "Settings",
         "Review & Finish"]
CONTROL_ROLES = {"push button", "toggle button", "entry", "password text", "check box"}
KEYS = {"Return": 0xFF0D, "space": 0x20, "Right": 0xFF53}
EVENTS = ["object:state-changed:focused", "object:children-changed:add"]
TIMEOUT = 15
# Texts that read differently from what they are, pasted into fields on the
# way: [step, field, text].
PASTED = [
    ("URL / SiteTag Import", "URL / SiteTag", "https://good.example\u202e/evil.example"),
    ("Profile Import", "Profile name", "Office \u202eexe.ppa\u202c"),
    ("Profile Import", "Path or https link to your .tlx file", "/p.tlx"),
]


class Listener:
    """What the walk's one listener heard, as plain records."""

    def __init__(self):
        self.heard = []

    def __call__(self, event):
        if event.type.startswith("object:state-changed") and not event.detail1:
            return
        self.heard.append(heard_event(event))

    def register(self):
        pyatspi.Registry.registerEventListener(self, *EVENTS)

    def since(self, mark):
        return self.heard[mark:]


def text_of(accessible):
    try:
        return accessible.queryText().getText(0, -1)
    except NotImplementedError:
        return ""


def attributes(accessible):
    return dict(item.split(":", 1) for item in accessible.getAttributes())


def heard_event(event):
    source = event.source
    record = {"type": event.type, "role": source.getRoleName(), "name": source.name,
              "text": text_of(source), "live": attributes(source).get("container-live")}
    if event.type.startswith("object:children-changed") and event.any_data is not None:
        record["added"] = text_of(event.any_data)
    return record


def wait_for(probe, timeout=TIMEOUT):
    """What `probe` finds once it finds something while AT-SPI's events are
    dispatched, or None after `timeout` seconds."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + timeout
    tick = GLib.timeout_add(50, lambda: True)
    try:
        while True:
            try:
                found = probe()
            except GLib.GError:  # an object of a step that was redrawn meanwhile
                found = None
            if found or time.monotonic() > deadline:
                return found or None
            context.iteration(True)
    finally:
        GLib.source_remove(tick)


def descendants(accessible):
    for child in accessible:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(root, role, name=None):
    for accessible in descendants(root):
        if accessible.getRoleName() == role and (name is None or accessible.name == name):
            return accessible
    return None


def states(accessible):
    return {pyatspi.stateToString(state) for state in accessible.getState().getStates()}


def press_key(name):
    pyatspi.Registry.generateKeyboardEvent(KEYS[name], None, pyatspi.KEY_SYM)


class Wizard:
    """The running wizard as AT-SPI shows it."""

    def __init__(self, listener, args=()):
        self.listener = listener
        env = {key: value for key, value in os.environ.items() if key != "ATSPI_NO_CACHE"}
        self.process = subprocess.Popen([str(APP), *args], env=env, stdout=subprocess.DEVNULL)
        self.application = wait_for(self._application)
        # The page is shown once its first heading is in the tree. The view's
        # first document can be an empty one that the page's then replaces,
        # so the document is looked for afresh until one holds the heading.
        self.document = wait_for(self._shown_document)
        self.shown = self.document is not None

    def _shown_document(self):
        if not self.application:
            return None
        return next((d for d in descendants(self.application)
                     if d.getRoleName() == "document web" and find(d, "heading")), None)

    def _application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        return next((a for a in desktop if a and a.name == APP.name), None)

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=30)

    def body(self):
        return find(self.document, "landmark")

    def control(self, role, name, group=None):
        scope = find(self.body(), "panel", group) if group else self.document
        return find(scope, role, name)

    def controls(self):
        """Every control shown, with what a screen reader reads of it."""
        return [{"role": a.getRoleName(), "name": a.name, "description": a.description,
                 "pressed": "pressed" in states(a), "enabled": "enabled" in states(a)}
                for a in descendants(self.document) if a.getRoleName() in CONTROL_ROLES]

    def groups(self):
        """Each group of choices: its name and its options."""
        return [{"name": panel.name,
                 "options": [{"name": o.name, "description": o.description,
                              "pressed": "pressed" in states(o)} for o in panel]}
                for panel in descendants(self.document)
                if attributes(panel).get("xml-roles") == "group"]

    def current_steps(self):
        steps = find(self.document, "list", "Steps")
        return [item.name for item in steps if attributes(item).get("current") == "step"]

    def heard(self, mark, wanted):
        return next((e for e in self.listener.since(mark) if wanted(e)), None)

    def act(self, action, wanted):
        """Runs `action` and returns the first event that `wanted` accepts."""
        mark = len(self.listener.heard)
        action()
        return wait_for(lambda: self.heard(mark, wanted))

    def focus_and_press(self, role, name):
        """An action that moves the focus to a control and presses Return."""
        def action():
            wait_for(lambda: self.control(role, name)).queryComponent().grabFocus()
            wait_for(lambda: "focused" in states(self.control(role, name)))
            press_key("Return")
        return action


def focused(role, name=None):
    return lambda e: (e["type"].startswith("object:state-changed:focused") and e["role"] == role
                      and (name is None or e["name"] == name))


def status_added(e):
    return e["type"].startswith("object:children-changed:add") and e["role"] == "status bar"


def first_event(wizard):
    """Seconds from now until the page's first event: the focus is moved
    back and forth until one is heard."""
    registered = time.monotonic()
    names = itertools.cycle(["Windows", "macOS"])

    def probe():
        wizard.control("toggle button", next(names)).queryComponent().grabFocus()
        return wizard.heard(0, focused("toggle button"))
    return time.monotonic() - registered if wait_for(probe) else None


def change_step(wizard, button, to):
    """Presses `button` by key; what was heard of the new step, which the
    progress strip now marks as the current one."""
    event = wizard.act(wizard.focus_and_press("push button", button), focused("heading"))
    return {"button": button, "to": to, "heard": event and event["name"],
            "current": wizard.current_steps()}


def save(wizard, file_name, button):
    """Presses Create Config! by key and answers the dialog; returns what was
    heard of the outcome and whether the focus came back to the button."""
    wizard.focus_and_press("push button", "Create Config!")()
    dialog = wait_for(lambda: find(wizard.application, "file chooser", "Save File"))
    if dialog is None:
        return None
    mark = len(wizard.listener.heard)
    if file_name is not None:
        entry = next(a for a in descendants(dialog)
                     if a.getRoleName() == "text" and "editable" in states(a))
        entry.queryEditableText().setTextContents(file_name)
    find(dialog, "push button", button).queryAction().doAction(0)
    heard = wait_for(lambda: wizard.heard(mark, status_added))
    back = wait_for(lambda: "focused" in states(wizard.control("push button", "Create Config!")))
    return {"heard": heard, "focus_back": bool(back)}


def paste(wizard, field, text):
    """Types `text` into the field with AT-SPI's key synthesis, which gives
    each character a key of its own, the controls among them. One character
    at a time: a character that the keyboard lacks borrows a spare key, which
    the next such character would take over before the first is typed."""
    wait_for(lambda: wizard.control("entry", field)).queryComponent().grabFocus()
    wait_for(lambda: "focused" in states(wizard.control("entry", field)))
    for end in range(1, len(text) + 1):
        pyatspi.Registry.generateKeyboardEvent(0, text[end - 1], pyatspi.KEY_STRING)
        if not wait_for(lambda: text_of(wizard.control("entry", field)) == text[:end]):
            return text_of(wizard.control("entry", field))
    return True


def read_aloud(accessible, leaving_out=()):
    """The text with each object embedded in it read by its name, as a
    screen reader reads it, but for objects of the roles `leaving_out`."""
    text = text_of(accessible)
    if "\ufffc" not in text:
        return text
    links = accessible.queryHypertext()
    pieces = []
    for offset, character in enumerate(text):
        if character == "\ufffc":
            embedded = links.getLink(links.getLinkIndex(offset)).getObject(0)
            character = "" if embedded.getRoleName() in leaving_out else embedded.name
        pieces.append(character)
    return "".join(pieces)


def review(wizard):
    """What a screen reader reads of the document on Review and of its
    notes, once they are filled in."""
    shown = wait_for(lambda: wizard.control("landmark", "Configuration document"))
    notes = wait_for(lambda: list(find(wizard.document, "list", "Notes") or []))
    return {"document": read_aloud(shown), "text": text_of(shown),
            # An item's bullet is an object without a name.
            "notes": [read_aloud(item) for item in notes or []]}


def choose_by_keys(wizard, label):
    """From the option before `label`, an arrow key reaches it and Space
    chooses it; returns where the arrow went."""
    order = list(LABELS.values())
    before = order[order.index(label) - 1]
    wizard.control("toggle button", before).queryComponent().grabFocus()
    wait_for(lambda: "focused" in states(wizard.control("toggle button", before)))
    heard = wizard.act(lambda: press_key("Right"), focused("toggle button"))
    press_key("space")
    wait_for(lambda: "pressed" in states(wizard.control("toggle button", label)))
    return {"from": before, "to": heard and heard["name"]}


def walk(os_key, when, folder, wizard, record):
    if when == "late":
        wizard.listener.register()
    record["first_event_s"] = first_event(wizard)
    record["arrow"] = choose_by_keys(wizard, LABELS[os_key])
    screens = record["screens"] = {"Welcome": snapshot(wizard)}
    steps = record["steps"] = []
    for title in STEPS[1:]:
        steps.append(change_step(wizard, "Next >", title))
        for step, field, text in PASTED:
            if step == title:
                record.setdefault("pasted", []).append(paste(wizard, field, text))
        if title == "Settings":
            screens["Settings, unchosen"] = snapshot(wizard)
            choose_by_action(wizard)
        screens[title] = snapshot(wizard)
    steps.append(change_step(wizard, "< Previous", "Settings"))
    steps.append(change_step(wizard, "Next >", "Review & Finish"))
    record["review"] = review(wizard)
    record["saves"] = {
        "cancel": save(wizard, None, "Cancel"),
        "save": save(wizard, str(folder / ("saved-" + os_key)), "Save"),
        "error": save(wizard, "/proc/" + os_key + "-config", "Save"),
    }
    record["leave_out"] = leave_out(wizard, os_key)


# A setting that only this system offers, and the system chosen after it.
CARRIED = {"windows": ("enable-dco (Windows only)", "macos"),
           "macos": ("hide-dock-icon (macOS only)", "windows"),
           "ios": ("battery-saver", "windows")}


def notes(wizard):
    """Each note's text; its button stands in it as an embedded object."""
    listed = find(wizard.document, "list", "Notes")
    return [read_aloud(item, leaving_out={"push button"}).strip() for item in listed] if listed else []


def leave_out(wizard, os_key):
    """From Review: a setting of this system only is chosen, another system
    is chosen, and on Review its note's "Leave out" button is pressed once
    through its action. What was read before and after."""
    label, other = CARRIED[os_key]
    change_step(wizard, "< Previous", "Settings")
    option = wizard.control("toggle button", "Yes", label)
    option.queryAction().doAction(0)
    wait_for(lambda: "pressed" in states(wizard.control("toggle button", "Yes", label)))
    for title in reversed(STEPS[:-2]):
        change_step(wizard, "< Previous", title)
    wizard.control("toggle button", LABELS[other]).queryAction().doAction(0)
    wait_for(lambda: "pressed" in states(wizard.control("toggle button", LABELS[other])))
    for title in STEPS[1:]:
        change_step(wizard, "Next >", title)
    name = "Leave out " + label
    button = wait_for(lambda: wizard.control("push button", name))
    if button is None:
        return {"button": None, "notes": notes(wizard)}
    before = {"notes": notes(wizard), "description": button.description,
              "document": text_of(find(wizard.document, "landmark", "Configuration document"))}
    mark = len(wizard.listener.heard)
    button.queryAction().doAction(0)
    heading = wait_for(lambda: wizard.heard(mark, focused("heading")))
    status = wait_for(lambda: wizard.heard(mark, status_added))
    return {"button": name, "before": before, "heading": heading and heading["name"],
            "status": status and status["added"], "after": {
                "notes": notes(wizard), "button": bool(wizard.control("push button", name)),
                "document": text_of(find(wizard.document, "landmark", "Configuration document"))}}


def choose_by_action(wizard):
    """Chooses TCP for VPN protocol through the option's action, as a screen
    reader's activate command does."""
    wizard.control("toggle button", "TCP", "VPN protocol").queryAction().doAction(0)
    wait_for(lambda: "pressed" in states(wizard.control("toggle button", "TCP", "VPN protocol")))


def snapshot(wizard):
    return {"controls": wizard.controls(), "groups": wizard.groups(),
            "current": wizard.current_steps()}


def run_scenario(record_path, scenario, start=None):
    """Runs `scenario` and writes what it found as JSON to `record_path`, also
    after a failure: what was found up to it tells the tests what went wrong.
    With `start`, which starts a Wizard, `scenario(wizard, record)` runs once
    the wizard's page is shown, and the wizard is closed after it; without,
    `scenario(record)` starts what it needs. The script's exit status."""
    record = {}
    wizard = None
    try:
        if start is None:
            scenario(record)
        else:
            wizard = start()
            record["shown"] = bool(wizard.shown)
            if wizard.shown:
                scenario(wizard, record)
    finally:
        if wizard is not None:
            wizard.close()
        pathlib.Path(record_path).write_text(json.dumps(record, indent=1))
    return 0


def main(args):
    os_key, when, record_path, folder = args
    listener = Listener()
    if when == "early":
        listener.register()
    return run_scenario(record_path, functools.partial(walk, os_key, when, pathlib.Path(folder)),
                        lambda: Wizard(listener))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
