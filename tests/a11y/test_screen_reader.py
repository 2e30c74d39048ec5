"""What a screen reader gets from the shipped executable over AT-SPI, for each
system: one walk from Welcome to three saves (see walk.py), heard by a
listener registered only after the window was up, and for one system by a
listener there from the start."""

import json
import plistlib

import pytest

URL = "https://good.example\u202e/evil.example"
NAME = "Office \u202eexe.ppa\u202c"
NOTES = [
    "Profile 1, name: holds U+202E RIGHT-TO-LEFT OVERRIDE and U+202C POP DIRECTIONAL FORMATTING, "
    "which make it read differently; it is written as it is.",
    "URL / SiteTag: holds U+202E RIGHT-TO-LEFT OVERRIDE, which makes it read differently; "
    "it is written as it is.",
    'URL / SiteTag: "https://good.example\u27e8U+202E\u27e9/evil.example" is not a valid https address '
    '(the host name "good.example\u27e8U+202E\u27e9" is not valid).',
]
STEPS = ["Welcome", "URL / SiteTag Import", "Profile Import", "Proxy", "Settings",
         "Review & Finish"]
LABELS = {"windows": "Windows", "macos": "macOS", "ios": "iOS"}


def screens(record):
    return record["screens"]


def pressed(group):
    return [option["name"] for option in group["options"] if option["pressed"]]


def group(screen, name):
    return next(g for g in screen["groups"] if g["name"] == name)


def test_the_listener_hears_the_page_whether_it_came_before_or_after_the_window(walked):
    _, record, _ = walked
    assert record["shown"], "the page never appeared in the tree"
    # Every event that the other tests check reached this same listener.
    assert record["first_event_s"] is not None, "no event from the page reached the listener"


def test_every_control_is_named(walked):
    _, record, _ = walked
    assert set(STEPS) <= set(screens(record))
    for title, screen in screens(record).items():
        unnamed = [c for c in screen["controls"] if not c["name"].strip()]
        assert not unnamed, title
        assert screen["controls"], title


def test_exactly_one_step_is_current(walked):
    _, record, _ = walked
    for title, screen in screens(record).items():
        assert screen["current"] == [title.split(",")[0]], title


def test_choices_tell_whether_they_are_pressed(walked):
    os_key, record, _ = walked
    shown = screens(record)
    assert pressed(group(shown["Welcome"], "Select the app's operating system:")) == \
        [LABELS[os_key]]
    assert pressed(group(shown["Proxy"], "Basic auth")) == ["No"]
    assert all(not pressed(g) for g in shown["Settings, unchosen"]["groups"])
    # The choice made through its action.
    chosen = {g["name"]: pressed(g) for g in shown["Settings"]["groups"] if pressed(g)}
    assert chosen == {"VPN protocol": ["TCP"]}


def test_each_default_is_described_as_the_default(walked, catalogue):
    os_key, record, _ = walked
    described = [{"name": g["name"],
                  "options": [[o["name"], o["description"]] for o in g["options"]]}
                 for g in screens(record)["Settings, unchosen"]["groups"]]
    expected = [{"name": s["label"],
                 "options": [[label, "default" if value == s["default"] else ""]
                             for value, label in s["options"]]}
                for s in catalogue[os_key]]
    assert described == expected
    # Once chosen, a setting's default is no longer marked.
    protocol = group(screens(record)["Settings"], "VPN protocol")
    assert [o["description"] for o in protocol["options"]] == ["", "", ""]


def test_an_arrow_key_moves_within_a_group(walked):
    os_key, record, _ = walked
    assert record["arrow"]["to"] == LABELS[os_key], record["arrow"]


def test_each_new_step_is_announced_by_its_heading_taking_the_focus(walked):
    _, record, _ = walked
    # Next through every step, Previous once and Next again; each heading is
    # the step's title.
    reached = [(s["button"], s["heard"], s["current"]) for s in record["steps"]]
    assert reached == [(s["button"], s["to"], [s["to"]]) for s in record["steps"]]


@pytest.mark.parametrize("case", ["cancel", "save", "error"])
def test_each_save_result_is_announced_and_the_focus_comes_back(walked, case):
    os_key, record, folder = walked
    outcome = record["saves"][case]
    assert outcome is not None, "the save dialog did not appear"
    heard = outcome["heard"]
    assert heard is not None, "nothing was heard of the outcome"
    # A node added to the polite live region, which a screen reader reads.
    assert (heard["role"], heard["live"]) == ("status bar", "polite")
    # Typed without an extension, saved with the document's.
    saved = folder / ("saved-" + os_key + (".plist" if os_key == "ios" else ".tlxc"))
    expected = {"cancel": "Save cancelled.", "save": f"Saved to: {saved}"}
    if case == "error":
        assert heard["added"].startswith("Error saving: "), heard
    else:
        assert heard["added"] == expected[case]
    assert heard["text"] == heard["added"], "the status line holds the one message"
    assert outcome["focus_back"], "the focus did not come back to Create Config!"
    if case == "save":
        data = saved.read_bytes()
        document = plistlib.loads(data) if os_key == "ios" else json.loads(data)
        assert document["settings"] == {"vpn-protocol": "tcp"}
        # The pasted texts are saved as they are.
        assert document["import-url"] == URL
        assert document["profiles"] == [{"profile_name": NAME, "profile_path": "/p.tlx"}]


def test_a_text_that_reads_differently_is_read_with_its_marks(walked):
    os_key, record, _ = walked
    assert record["pasted"] == [True, True, True], "a pasted text did not reach its field"
    shown = record["review"]["document"]
    if os_key == "ios":
        lines = ["<string>Office \u27e8U+202E\u27e9exe.ppa\u27e8U+202C\u27e9</string>",
                 "<string>https://good.example\u27e8U+202E\u27e9/evil.example</string>"]
    else:
        lines = ['"profile_name": "Office \u27e8U+202E\u27e9exe.ppa\u27e8U+202C\u27e9"',
                 '"import-url": "https://good.example\u27e8U+202E\u27e9/evil.example"']
    for line in lines:
        assert line in shown, shown
    assert not set("\u202c\u202e") & set(record["review"]["text"]), \
        "a control character reached the screen reader"
    assert record["review"]["notes"] == NOTES


CARRIED = {"windows": ("enable-dco (Windows only)", "enable-dco", "macos"),
           "macos": ("hide-dock-icon (macOS only)", "hide-dock-icon", "windows"),
           "ios": ("battery-saver", "battery-saver", "windows")}


def test_leave_out_is_a_named_button_that_withdraws_the_choice_once_pressed(walked):
    os_key, record, _ = walked
    label, key, other = CARRIED[os_key]
    outcome = record["leave_out"]
    assert outcome["button"] == "Leave out " + label, outcome
    note = (f"{label} is not offered for {LABELS[other]} but is written: "
            f"it was chosen for {LABELS[os_key]}.")
    before, after = outcome["before"], outcome["after"]
    # The notes on the texts pasted on the way stay.
    assert before["notes"] == [note] + NOTES
    assert before["description"] == note, "the button is described by its note"
    assert f'"{key}"' in before["document"] or f"<key>{key}</key>" in before["document"]
    assert key not in after["document"]
    assert after["notes"] == NOTES and not after["button"]
    # No other note acts, so the focus goes to the step's heading.
    assert outcome["heading"] == "Review & Finish"
    assert outcome["status"] == f"Left out {label}."
