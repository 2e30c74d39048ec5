"""Unsaved changes in the shipped executable: the program's own question
before the answers go, and the File menu's keys, driven with the keyboard
through a private X server with a window manager."""

import pathlib
import sys
import tempfile

import pytest

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from test_window import (Running, drawn_page, managed_display, prop, shown_windows,  # noqa: E402,F401
                         x)
from polling import wait_until  # noqa: E402

PROGRAM_NAME = "Tunnelix Global Config Wizard"
# The question's buttons, left to right, with the focus on the last one.
CLOSE_WITHOUT_SAVING = ["shift+Tab", "shift+Tab", "Return"]
CANCEL = ["Escape"]
SAVE = ["Return"]


class Wizard:
    """The running executable's window and the windows it shows over it."""

    def __init__(self, app):
        self.app = app
        self.env = app.env
        self.window = app.wait_for_window()
        # Keys before the page is drawn find no controls to answer.
        with tempfile.TemporaryDirectory() as folder:
            drawn_page(self.env, self.window, pathlib.Path(folder) / "window.png")
        x(self.env, "xdotool", "windowactivate", "--sync", self.window)

    def keys(self, *keys, window=None):
        x(self.env, "xdotool", "windowfocus", "--sync", window or self.window)
        x(self.env, "xdotool", "key", "--clearmodifiers", "--delay", "100", *keys)

    def others(self):
        if self.app.process.poll() is not None:
            return []
        return [w for w in shown_windows(self.env, self.app.process.pid) if w != self.window]

    def dialog(self, what):
        assert wait_until(lambda: len(self.others()) == 1, timeout=15), f"no {what} appeared"
        shown = self.others()[0]
        # Keys sent before the window manager has taken the dialog in and
        # focused it are lost when it reparents the dialog into its frame.
        assert wait_until(lambda: self.active() == shown, timeout=15), f"{what} got no focus"
        return shown

    def active(self):
        return x(self.env, "xdotool", "getactivewindow").strip()

    def gone(self, window):
        return wait_until(lambda: window not in self.others(), timeout=10)

    def enter_answers(self):
        # The first Tab reaches the systems, on Windows; Space chooses it.
        self.keys("Tab", "space")

    def ended(self):
        return self.app.process.wait(timeout=15)


@pytest.fixture
def wizard(managed_display):
    with Running(managed_display) as app:
        yield Wizard(app)


def test_the_question_is_the_programs_own_dialog_over_the_window(wizard):
    wizard.enter_answers()
    wizard.keys("ctrl+w")
    question = wizard.dialog("question")
    assert prop(wizard.env, question, "_NET_WM_NAME") == \
        f'_NET_WM_NAME(UTF8_STRING) = "{PROGRAM_NAME}"\n'
    assert prop(wizard.env, question, "WM_TRANSIENT_FOR").endswith(f"{int(wizard.window):#x}\n")
    assert "_NET_WM_STATE_MODAL" in prop(wizard.env, question, "_NET_WM_STATE")
    wizard.keys(*CANCEL, window=question)
    assert wizard.gone(question)
    # Asked again, the window is still there to ask: Cancel did not close it.
    wizard.keys("ctrl+w")
    wizard.keys(*CANCEL, window=wizard.dialog("question again"))
    assert wizard.app.process.poll() is None, "Cancel closed the window"


@pytest.mark.parametrize("close", ["ctrl+w", "ctrl+q"])
def test_close_without_saving_ends_the_program(wizard, close):
    wizard.enter_answers()
    wizard.keys(close)
    wizard.keys(*CLOSE_WITHOUT_SAVING, window=wizard.dialog("question"))
    assert wizard.ended() == 0


def test_save_saves_on_review_and_then_ends_the_program(wizard, tmp_path):
    wizard.enter_answers()
    wizard.keys("ctrl+q")
    wizard.keys(*SAVE, window=wizard.dialog("question"))
    save_dialog = wizard.dialog("save dialog")
    saved = tmp_path / "corp.tlxc"
    wizard.keys("ctrl+a", window=save_dialog)
    x(wizard.env, "xdotool", "type", "--delay", "20", str(saved))
    wizard.keys("Return", window=save_dialog)
    assert wizard.ended() == 0
    assert saved.read_text() == "{}"


def test_start_over_asks_and_leaves_nothing_unsaved(wizard):
    wizard.enter_answers()
    wizard.keys("ctrl+n")
    question = wizard.dialog("question")
    wizard.keys(*CLOSE_WITHOUT_SAVING, window=question)
    # The answer reaches the page before the close request that Ctrl+W makes
    # once the question is gone.
    assert wizard.gone(question)
    # Nothing is left to ask about.
    wizard.keys("ctrl+w")
    assert wizard.ended() == 0


def test_save_on_another_step_shows_review_before_any_save_dialog(wizard):
    wizard.enter_answers()
    wizard.keys("ctrl+s")
    # Start Over's question comes after whatever the first Ctrl+S opened, and
    # is refused while another dialog is open: it alone appears when Ctrl+S
    # only showed Review.
    wizard.keys("ctrl+n")
    question = wizard.dialog("question")
    assert prop(wizard.env, question, "_NET_WM_NAME") == \
        f'_NET_WM_NAME(UTF8_STRING) = "{PROGRAM_NAME}"\n', "a dialog came before Review was shown"
    wizard.keys(*CANCEL, window=question)
    assert wizard.gone(question)
    wizard.keys("ctrl+s")
    wizard.keys("Escape", window=wizard.dialog("save dialog"))
    wizard.keys("ctrl+w")
    wizard.keys(*CLOSE_WITHOUT_SAVING, window=wizard.dialog("question"))
    assert wizard.ended() == 0
