"""The shipped executable on a private X server: its one window, the page in
it, and how start-up fails."""

import os
import pathlib
import re
import subprocess
import sys
import time

import pytest
from PIL import Image

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, str(ROOT / "tests" / "support"))
import xvfb  # noqa: E402

APP = ROOT / "build" / "host" / "global-config-wizard"
FAILING_MENU = ROOT / "build" / "tests" / "host" / "host-start-failing-menu"
TITLE = "Tunnelix Connect \u2014 Global Config Wizard"
WIDTH, HEIGHT = 960, 735


def x(env, *args):
    return subprocess.run(args, env=env, capture_output=True, text=True).stdout


def shown_windows(env, pid):
    return x(env, "xdotool", "search", "--onlyvisible", "--pid", str(pid)).split()


def geometry(env, window):
    info = x(env, "xwininfo", "-id", window)
    value = lambda label: int(re.search(label + r":\s+(-?\d+)", info).group(1))  # noqa: E731
    return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
            value("Height"))


def prop(env, window, name):
    return x(env, "xprop", "-id", window, name)


class Running:
    """The application, started on `env`'s display; its window once shown."""

    def __init__(self, env, program=APP):
        self.env = env
        self.process = subprocess.Popen([str(program)], env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)
        self.window = None

    def wait_for_window(self, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and self.process.poll() is None:
            windows = shown_windows(self.env, self.process.pid)
            if windows:
                # Give the page a moment to draw.
                time.sleep(1)
                windows = shown_windows(self.env, self.process.pid)
                assert len(windows) == 1, windows
                self.window = windows[0]
                return self.window
            time.sleep(0.1)
        pytest.fail(f"no window appeared; stderr: {self.stop()[1]}")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        return self.process.communicate(timeout=30)

    def __enter__(self):
        return self

    def __exit__(self, *failure):
        self.stop()


@pytest.fixture
def bare_display():
    with xvfb.display() as env:
        yield env


@pytest.fixture
def managed_display():
    with xvfb.display(window_manager=True) as env:
        yield env


def test_one_window_with_the_title_a_fixed_page_area_centred(bare_display):
    env = bare_display
    with Running(env) as app:
        window = app.wait_for_window()
        assert prop(env, window, "_NET_WM_NAME") == f'_NET_WM_NAME(UTF8_STRING) = "{TITLE}"\n'
        left, top, width, height = geometry(env, window)
        assert (width, height) == (WIDTH, HEIGHT)
        screen_width, screen_height = xvfb.SCREEN
        assert abs(left + width / 2 - screen_width / 2) <= 1
        assert abs(top + height / 2 - screen_height / 2) <= 1
        hints = prop(env, window, "WM_NORMAL_HINTS")
        assert f"minimum size: {WIDTH} by {HEIGHT}" in hints
        assert f"maximum size: {WIDTH} by {HEIGHT}" in hints


def test_the_window_shows_the_page(bare_display, tmp_path):
    env = bare_display
    with Running(env) as app:
        window = app.wait_for_window()
        shot = tmp_path / "window.png"
        subprocess.run(["import", "-window", window, str(shot)], env=env, check=True)
    image = Image.open(shot).convert("RGB")
    assert image.size == (WIDTH, HEIGHT)
    colours = image.getcolors(maxcolors=WIDTH * HEIGHT)
    # A drawn page, not an empty or black view.
    assert len(colours) > 1
    dominant = max(colours)[1]
    assert dominant != (0, 0, 0)


def test_the_window_manager_may_minimize_and_close_but_not_resize(managed_display):
    env = managed_display
    with Running(env) as app:
        window = app.wait_for_window()
        actions = prop(env, window, "_NET_WM_ALLOWED_ACTIONS")
        assert "_NET_WM_ACTION_MINIMIZE" in actions
        assert "_NET_WM_ACTION_CLOSE" in actions
        for refused in ("_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                        "_NET_WM_ACTION_RESIZE"):
            assert refused not in actions
        # Placed where asked: the content area is centred but for the frame.
        frame = [int(n) for n in re.findall(r"\d+", prop(env, window, "_NET_FRAME_EXTENTS"))]
        left, top, width, height = geometry(env, window)
        screen_width, screen_height = xvfb.SCREEN
        assert abs(left + width / 2 - screen_width / 2) <= 1 + frame[0] + frame[1]
        assert abs(top + height / 2 - screen_height / 2) <= 1 + frame[2] + frame[3]

        x(env, "xdotool", "windowminimize", "--sync", window)
        assert "Iconic" in prop(env, window, "WM_STATE")
        x(env, "xdotool", "windowactivate", "--sync", window)
        x(env, "xdotool", "key", "alt+F4")  # to the window manager, which closes the window
        assert app.process.wait(timeout=30) == 0


@pytest.mark.parametrize("display", [None, ":4242"])
def test_without_a_display_start_up_fails_with_a_message(display):
    env = {key: value for key, value in os.environ.items()
           if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["GDK_BACKEND"] = "x11"
    if display:
        env["DISPLAY"] = display
    result = subprocess.run([str(APP)], env=env, capture_output=True, text=True, timeout=60)
    assert result.returncode != 0
    assert result.stderr.startswith("Running the application failed: ")
    assert "display" in result.stderr


def test_a_failing_menu_hook_ends_start_up_before_any_window(bare_display):
    result = subprocess.run([str(FAILING_MENU)], env=bare_display, capture_output=True, text=True,
                            timeout=60)
    assert result.returncode == 1
    assert result.stderr == ("Running the application failed: the application menu could not "
                             "be made: the test's menu hook failed\n")
