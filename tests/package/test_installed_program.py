"""The installed program used as a person uses it: started from /usr/bin on a
private X server with a window manager, seen through xwininfo, xprop and
screenshots, and driven with the keyboard alone."""

import json
import os
import pathlib
import re
import signal
import subprocess
import sys
import time

import pytest
from PIL import Image

from conftest import ARTEFACTS, ROOT, installation

sys.path.insert(0, str(ROOT / "tests" / "support"))
import xvfb  # noqa: E402
from polling import wait_until  # noqa: E402

PROGRAM = "/usr/bin/global-config-wizard"
APP_ID = "net.tunnelix.GlobalConfigWizard"
DESKTOP_ENTRY = "/usr/share/applications/net.tunnelix.GlobalConfigWizard.desktop"
ICON = "/usr/share/icons/hicolor/32x32/apps/net.tunnelix.GlobalConfigWizard.png"
TITLE = "Tunnelix Connect \u2014 Global Config Wizard"
PAGE = (960, 735)
ACCENT = (234, 118, 0)  # the current step's mark in the progress strip
# Where each step's mark sits along the strip, 23 px into the page, measured
# from a screenshot: the centre of its mark, in px from the page's left edge.
STEP_MARKS = {"Welcome": 57, "URL / SiteTag Import": 165, "Profile Import": 282, "Proxy": 360,
              "Settings": 424, "Review & Finish": 515}
STRIP_ROW = 23

# The macOS document that the walk below makes: two settings in the order
# chosen, one profile.
EXPECTED = """{
  "settings": {
    "google-dns-fallback": false,
    "block-ipv6": "yes"
  },
  "profiles": [
    {
      "profile_name": "Corp VPN",
      "profile_path": "/profiles/corp.tlx"
    }
  ]
}"""


@pytest.fixture(scope="module")
def installed(deb):
    with installation(deb):
        yield


@pytest.fixture
def screen(installed):
    with xvfb.display(window_manager=True) as env:
        yield env


def x(env, *command):
    return subprocess.run(command, env=env, capture_output=True, text=True, check=True).stdout


def wait_for(what, probe):
    return wait_until(probe) or pytest.fail(f"gave up waiting for {what}")


def screenshot(env, window, name):
    ARTEFACTS.mkdir(parents=True, exist_ok=True)
    path = ARTEFACTS / name
    x(env, "import", "-window", window, str(path))
    return Image.open(path).convert("RGB")


def wait_for_step(env, window, title):
    def shown():
        return step_shown(screenshot(env, window, "last-seen.png")) == title
    wait_for(f"the step {title}", shown)


class Program:
    """The installed program on `env`'s display."""

    def __init__(self, env, cwd):
        self.env = env
        self.process = subprocess.Popen([PROGRAM], env=env, cwd=cwd, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)

    def windows(self):
        if self.process.poll() is not None:
            pytest.fail(f"the program ended with {self.process.returncode}: "
                        f"{self.process.communicate()[1]}")
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                str(self.process.pid)], env=self.env, capture_output=True,
                               text=True)
        return found.stdout.split()

    def screenshot(self, window, name):
        return screenshot(self.env, window, name)

    def main_window(self):
        """The one window, once the page in it shows Welcome."""
        [window] = wait_for("the window", self.windows)
        self.wait_for_step(window, "Welcome")
        return window

    def wait_for_step(self, window, title):
        wait_for_step(self.env, window, title)

    def keys(self, *keys):
        x(self.env, "xdotool", "key", "--delay", "50", *keys)

    def type(self, text):
        x(self.env, "xdotool", "type", "--delay", "30", text)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        return self.process.communicate(timeout=30)


@pytest.fixture
def program(screen, tmp_path):
    started = Program(screen, tmp_path)
    yield started
    started.close()


def geometry(env, window):
    info = x(env, "xwininfo", "-id", window)
    value = lambda label: int(re.search(label + r":\s+(-?\d+)", info).group(1))  # noqa: E731
    title = re.search(r'Window id: \S+ "(.*)"', info).group(1)
    return title, (value("Absolute upper-left X"), value("Absolute upper-left Y"),
                   value("Width"), value("Height"))


def page_top(image):
    """The first row of the page below the menu bar, or None before the page
    is drawn. The page draws a frame of one colour round its whole area; the
    menu bar above it is drawn in the desktop theme's colours. Where the page
    is drawn without compositing, the backdrop shows through the frame
    unblurred and shifts it by a shade here and there."""
    width, height = image.size
    frame = image.getpixel((0, height - 1))

    def in_frame_colour(point):
        return max(abs(channel - own) for channel, own in zip(image.getpixel(point), frame)) <= 2

    top = height - 1
    while top > 0 and in_frame_colour((0, top - 1)):
        top -= 1
    ring = ([(column, row) for column in range(width) for row in (top, height - 1)] +
            [(column, row) for column in (0, width - 1) for row in range(top, height)])
    return top if all(in_frame_colour(point) for point in ring) else None


def step_shown(image):
    """The step whose mark in the progress strip is lit, if any."""
    top = page_top(image)
    if top is None:
        return None
    row = top + STRIP_ROW
    lit = [column for column in range(image.size[0]) if image.getpixel((column, row)) == ACCENT]
    if not lit:
        return None
    centre = (lit[0] + lit[-1]) / 2
    return min(STEP_MARKS, key=lambda title: abs(STEP_MARKS[title] - centre))


def window_icon(env, window):
    """_NET_WM_ICON's first image as (width, height, ARGB values)."""
    values = [int(n) for n in re.findall(r"\d+", x(env, "xprop", "-id", window, "-notype",
                                                     "32c", "_NET_WM_ICON").split("=", 1)[1])]
    width, height = values[:2]
    return width, height, values[2:2 + width * height]


def argb(png):
    return [alpha << 24 | red << 16 | green << 8 | blue
            for red, green, blue, alpha in Image.open(png).convert("RGBA").getdata()]


def test_the_window_its_page_area_and_its_icon(screen, program):
    env = screen
    window = program.main_window()
    title, (left, top, width, height) = geometry(env, window)
    assert title == TITLE

    image = program.screenshot(window, "window.png")
    assert image.size == (width, height)
    menu_bar = page_top(image)
    assert menu_bar is not None, "the page has no frame"
    assert menu_bar > 0, "no menu bar above the page"
    assert (width, height - menu_bar) == PAGE

    # The window manager's frame moves the window by its own size at most.
    frame = [int(n) for n in re.findall(r"\d+", x(env, "xprop", "-id", window,
                                                     "_NET_FRAME_EXTENTS").split("=", 1)[1])]
    screen_width, screen_height = xvfb.SCREEN
    assert abs(left + width / 2 - screen_width / 2) <= 1 + frame[0] + frame[1]
    assert abs(top + height / 2 - screen_height / 2) <= 1 + frame[2] + frame[3]

    icon_width, icon_height, pixels = window_icon(env, window)
    assert (icon_width, icon_height) == (32, 32)
    assert pixels == argb(ICON)

    # The desktop entry finds the running window by its class.
    wm_class = x(env, "xprop", "-id", window, "WM_CLASS")
    startup_class = re.search(r"^StartupWMClass=(.*)$", pathlib.Path(DESKTOP_ENTRY).read_text(),
                              re.MULTILINE).group(1)
    assert f'"{startup_class}"' in wm_class


def test_a_macos_config_made_with_the_keyboard_and_saved(screen, program, tmp_path):
    env = screen
    window = program.main_window()
    x(env, "xdotool", "windowactivate", "--sync", window)

    # Welcome: the first Tab reaches the systems, on Windows; the arrow moves
    # to macOS, Space chooses it, and the next Tabs go past the open button to
    # Next (Android cannot be chosen). Each new step's heading takes the focus.
    program.keys("Tab", "Right", "space", "Tab", "Tab", "Return")
    program.wait_for_step(window, "URL / SiteTag Import")
    # URL / SiteTag: left empty; past the field and Previous to Next.
    program.keys("Tab", "Tab", "Tab", "Return")
    program.wait_for_step(window, "Profile Import")
    # Profile Import: the name, the path, then past Add and Previous to Next.
    program.keys("Tab")
    program.type("Corp VPN")
    program.keys("Tab")
    program.type("/profiles/corp.tlx")
    program.keys("Tab", "Tab", "Tab", "Return")
    program.wait_for_step(window, "Proxy")
    # Proxy: left empty; five fields, Basic auth, Add and Previous to Next.
    program.keys(*["Tab"] * 9, "Return")
    program.wait_for_step(window, "Settings")
    # Settings: each setting is one Tab stop, on its default. The fifteenth,
    # google-dns-fallback, gets No; then block-ipv6 just before it gets Yes.
    program.keys(*["Tab"] * 15, "Right", "space")
    program.keys("shift+Tab", "Left", "space")
    program.keys("Tab", "Tab", "Tab", "Return")
    program.wait_for_step(window, "Review & Finish")
    # Review & Finish: past the document, the copy button and Previous to
    # Next, which now reads "Create Config!".
    program.keys("Tab", "Tab", "Tab", "Tab")
    program.screenshot(window, "review.png")
    program.keys("Return")

    dialog = wait_for("the save dialog",
                      lambda: [w for w in program.windows() if w != window])[0]
    x(env, "xdotool", "windowfocus", "--sync", dialog)
    # The dialog ignores what it gets in its first moments.
    time.sleep(0.5)
    program.screenshot(dialog, "save-dialog.png")
    saved = tmp_path / "deploy" / "macos.tlxc"
    saved.parent.mkdir()
    program.keys("ctrl+a")
    program.type(str(saved))
    program.keys("Return")
    wait_for("the dialog to close", lambda: program.windows() == [window])
    # Written by the program once the dialog has answered.
    wait_until(lambda: saved.exists() and saved.read_bytes() == EXPECTED.encode())
    assert saved.read_bytes() == EXPECTED.encode()
    document = json.loads(saved.read_bytes())
    assert document == {"settings": {"google-dns-fallback": False, "block-ipv6": "yes"},
                        "profiles": [{"profile_name": "Corp VPN",
                                      "profile_path": "/profiles/corp.tlx"}]}
    assert list(document["settings"]) == ["google-dns-fallback", "block-ipv6"]
    program.screenshot(window, "saved.png")

    x(env, "xdotool", "windowactivate", "--sync", window)
    program.keys("ctrl+q")
    assert program.process.wait(timeout=30) == 0


def test_a_tlxc_file_has_its_type_and_opens_in_the_installed_wizard(screen, tmp_path):
    # A desktop's session, whose file type lookups go through GIO.
    env = dict(screen, XDG_CURRENT_DESKTOP="GNOME")
    document = tmp_path / "corp.tlxc"
    # A Windows-only setting: the wizard opens it as Windows, on Review.
    document.write_text('{\n  "settings": {\n    "enable-dco": true\n  }\n}')
    assert x(env, "xdg-mime", "query", "filetype", str(document)) == "application/x-tlxc\n"
    assert x(env, "xdg-mime", "query", "default", "application/x-tlxc") == f"{APP_ID}.desktop\n"

    # gio hands the file to the program and ends; the program outlives it.
    subprocess.run(["gio", "open", str(document)], env=env, cwd=tmp_path, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    found = wait_for("the window", lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", TITLE], env=env, capture_output=True,
        text=True).stdout.split())
    [window] = found
    pid = int(x(env, "xdotool", "getwindowpid", window))
    try:
        assert os.readlink(f"/proc/{pid}/exe") == PROGRAM
        arguments = pathlib.Path(f"/proc/{pid}/cmdline").read_bytes().split(b"\0")[1:-1]
        assert arguments == [bytes(document)]
        wait_for_step(env, window, "Review & Finish")
    finally:
        os.kill(pid, signal.SIGTERM)
