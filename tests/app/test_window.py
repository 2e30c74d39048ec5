"""The shipped executable on a private X server: its one window, the page in
it, the keys of its menu bar, and how start-up fails."""

import fcntl
import os
import pathlib
import re
import select
import subprocess
import sys
import termios
import time

import pytest
from PIL import Image

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, str(ROOT / "tests" / "support"))
import xvfb  # noqa: E402
from polling import wait_until  # noqa: E402

APP = ROOT / "build" / "host" / "global-config-wizard"
FAILING_MENU = ROOT / "build" / "tests" / "host" / "host-start-failing-menu"
BLOCKED_IN_WRITE = ROOT / "build" / "tests" / "host" / "host-start-blocked-in-write"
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

    def __init__(self, env, program=APP, *args):
        self.env = env
        self.process = subprocess.Popen([str(program), *map(str, args)], env=env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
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


def test_one_window_with_the_title_centred_and_of_a_fixed_size(bare_display):
    env = bare_display
    with Running(env) as app:
        window = app.wait_for_window()
        assert prop(env, window, "_NET_WM_NAME") == f'_NET_WM_NAME(UTF8_STRING) = "{TITLE}"\n'
        left, top, width, height = geometry(env, window)
        # The menu bar sits above the page and makes the window taller.
        assert width == WIDTH and height > HEIGHT
        screen_width, screen_height = xvfb.SCREEN
        assert abs(left + width / 2 - screen_width / 2) <= 1
        assert abs(top + height / 2 - screen_height / 2) <= 1
        hints = prop(env, window, "WM_NORMAL_HINTS")
        assert f"minimum size: {width} by {height}" in hints
        assert f"maximum size: {width} by {height}" in hints


def drawn_page(env, window, path, timeout=30):
    """A screenshot of the window once the page area (its bottom HEIGHT
    rows) shows more than one colour: the page has been drawn."""
    deadline = time.monotonic() + timeout
    while True:
        subprocess.run(["import", "-window", window, str(path)], env=env, check=True)
        image = Image.open(path).convert("RGB")
        page = image.crop((0, max(image.height - HEIGHT, 0), image.width, image.height))
        if page.getcolors(maxcolors=1) is None or time.monotonic() > deadline:
            return image
        time.sleep(0.2)


def test_the_page_fills_the_area_below_the_menu_bar(bare_display, tmp_path):
    env = bare_display
    with Running(env) as app:
        image = drawn_page(env, app.wait_for_window(), tmp_path / "window.png")
    width, height = image.size
    assert width == WIDTH
    page_top = height - HEIGHT
    assert page_top > 0, "no menu bar above the page"
    # The wizard's panel draws a one-pixel frame, in a colour of the page's
    # own, round the whole viewport. It runs exactly round the bottom
    # WIDTH x HEIGHT pixels; the menu bar is above it. Where the page is drawn
    # without compositing, the backdrop shows through the frame unblurred and
    # shifts it by a shade here and there.
    frame = image.getpixel((0, height - 1))

    def in_frame_colour(colour):
        return max(abs(channel - own) for channel, own in zip(colour, frame)) <= 2

    edge = ([(x, y) for x in range(width) for y in (page_top, height - 1)] +
            [(x, y) for x in (0, width - 1) for y in range(page_top, height)])
    assert all(in_frame_colour(image.getpixel(point)) for point in edge)
    bar = {image.getpixel((x, y)) for x in range(width) for y in range(page_top)}
    assert not any(in_frame_colour(colour) for colour in bar)
    # A drawn page, not a black view.
    colours = image.crop((0, page_top, width, height)).getcolors(maxcolors=WIDTH * HEIGHT)
    assert len(colours) > 1
    assert max(colours)[1] != (0, 0, 0)


TOP_PANEL = ROOT / "tests" / "support" / "top_panel.py"


def work_area(env):
    """The window manager's work area: left, top, width, height."""
    values = x(env, "xprop", "-root", "_NET_WORKAREA").split("=", 1)[-1]
    return tuple(int(n) for n in re.findall(r"\d+", values)[:4])


def frame_extents(env, window):
    """The window manager's frame round `window`: left, right, top, bottom."""
    values = prop(env, window, "_NET_FRAME_EXTENTS").split("=", 1)[-1]
    return tuple(int(n) for n in re.findall(r"\d+", values)[:4])


@pytest.mark.parametrize("screen", [(1366, 768), (1280, 720)])
def test_on_a_small_screen_the_window_fits_the_work_area_below_a_top_panel(screen, tmp_path):
    with xvfb.display(window_manager=True, screen=screen) as env:
        panel = subprocess.Popen(["/usr/bin/python3", str(TOP_PANEL), "32"], env=env,
                                 stdout=subprocess.PIPE, text=True)
        try:
            assert panel.stdout.readline() == "ready\n"
            area = (0, 32, screen[0], screen[1] - 32)
            assert wait_until(lambda: work_area(env) == area), work_area(env)
            with Running(env) as app:
                window = app.wait_for_window()

                def outer():
                    left, top, width, height = geometry(env, window)
                    frame_left, frame_right, frame_top, frame_bottom = frame_extents(env, window)
                    return (left - frame_left, top - frame_top,
                            width + frame_left + frame_right, height + frame_top + frame_bottom)

                def fitted():
                    found = outer()
                    return found if found[3] <= area[3] else None

                left, top, width, height = wait_until(fitted) or pytest.fail(f"{outer()}")
                # Centred in the work area, inside it, as wide as ever.
                assert abs(left + width / 2 - (area[0] + area[2] / 2)) <= 1
                assert abs(top + height / 2 - (area[1] + area[3] / 2)) <= 1
                assert top >= area[1] and top + height <= area[1] + area[3]
                client = geometry(env, window)
                assert client[2] == WIDTH and client[3] < HEIGHT
                # Still of a fixed size: the window manager offers no resizing.
                hints = prop(env, window, "WM_NORMAL_HINTS")
                assert f"minimum size: {client[2]} by {client[3]}" in hints
                assert f"maximum size: {client[2]} by {client[3]}" in hints

                # The page fills the smaller viewport down to the window's
                # bottom edge, and its footer with Next is on screen there.
                image = drawn_page(env, window, tmp_path / "window.png")
                assert image.size == (client[2], client[3])
                bottom = [image.getpixel((column, image.height - 1))
                          for column in range(image.width)]
                assert all(max(abs(a - b) for a, b in zip(colour, bottom[0])) <= 2
                           for colour in bottom), "the page does not reach the bottom"
                assert image.getpixel((0, 0)) != bottom[0], "no menu bar above the page"
                footer = image.crop((image.width // 2, image.height - 70, image.width,
                                     image.height))
                # Next is orange, enabled or not; the page round it is blue-grey.
                assert any(red - blue > 60 for red, _, blue in footer.getdata()), "no Next"
        finally:
            panel.terminate()
            panel.wait(timeout=10)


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

        # The window manager unmaps the window before it records the state,
        # so xdotool's --sync may return in between.
        x(env, "xdotool", "windowminimize", "--sync", window)
        assert wait_until(lambda: "Iconic" in prop(env, window, "WM_STATE"), timeout=10)
        x(env, "xdotool", "windowactivate", "--sync", window)
        # The window manager takes the key for the active window alone.
        assert wait_until(lambda: "Normal" in prop(env, window, "WM_STATE") and
                          x(env, "xdotool", "getactivewindow").strip() == window, timeout=10)
        x(env, "xdotool", "key", "alt+F4")  # to the window manager, which closes the window
        assert app.process.wait(timeout=30) == 0


@pytest.mark.parametrize("display", [None, ":4242"])
def test_without_a_display_start_up_fails_with_a_message(display):
    env = no_display()
    if display:
        env["DISPLAY"] = display
    result = subprocess.run([str(APP)], env=env, capture_output=True, text=True, timeout=60)
    assert result.returncode != 0
    assert result.stderr.startswith("Running the application failed: ")
    assert "display" in result.stderr


def no_display():
    env = {key: value for key, value in os.environ.items()
           if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["GDK_BACKEND"] = "x11"  # GTK started here would fail for want of a display
    return env


def test_help_and_version_print_on_standard_output_without_a_display():
    usage = "Usage: global-config-wizard [FILE]\n"
    for args, out in [(["--help"], usage), (["--version"], "global-config-wizard 0.1.0\n")]:
        result = subprocess.run([str(APP), *args], env=no_display(), capture_output=True,
                                text=True, timeout=60)
        assert (result.returncode, result.stderr) == (0, ""), args
        assert result.stdout.startswith(out), result.stdout
    help_text = subprocess.run([str(APP), "--help"], env=no_display(), capture_output=True,
                               text=True, timeout=60).stdout
    for args, problem in [(["--bogus"], "unknown option --bogus"),
                          (["a.tlxc", "b.tlxc"], "one file at most")]:
        result = subprocess.run([str(APP), *args], env=no_display(), capture_output=True,
                                text=True, timeout=60)
        assert (result.returncode, result.stdout) == (2, ""), args
        assert result.stderr == f"global-config-wizard: {problem}\n{help_text}"


@pytest.mark.parametrize("keys", ["ctrl+w", "ctrl+q"])
def test_close_window_and_quit_keys_end_the_application_cleanly(managed_display, keys):
    env = managed_display
    with Running(env) as app:
        window = app.wait_for_window()
        x(env, "xdotool", "windowactivate", "--sync", window)
        x(env, "xdotool", "key", "--clearmodifiers", keys)
        assert app.process.wait(timeout=30) == 0


def pipe_is_full(reader):
    """Whether the pipe holds all that it can, so that a writer waits."""
    held = bytearray(4)
    fcntl.ioctl(reader, termios.FIONREAD, held)
    return int.from_bytes(held, sys.byteorder) >= fcntl.fcntl(reader, fcntl.F_GETPIPE_SZ)


@pytest.mark.parametrize("keys", ["ctrl+w", "ctrl+q"])
def test_quitting_ends_the_application_while_a_task_is_blocked_in_a_write(managed_display,
                                                                          tmp_path, keys):
    env = managed_display
    pipe = tmp_path / "pipe"
    os.mkfifo(pipe)
    reader = os.open(pipe, os.O_RDONLY | os.O_NONBLOCK)  # and never reads
    try:
        with Running(env, BLOCKED_IN_WRITE, pipe) as app:
            window = app.wait_for_window()
            assert wait_until(lambda: pipe_is_full(reader), timeout=30)
            x(env, "xdotool", "windowactivate", "--sync", window)
            x(env, "xdotool", "key", "--clearmodifiers", keys)
            assert app.process.wait(timeout=5) == 0
    finally:
        os.close(reader)


def run_watching_the_screen(env, args):
    """Runs `args` to its end; returns its result and how many windows the X
    server mapped meanwhile, as xev reports them on the root window."""
    watch = subprocess.Popen(["xev", "-root", "-event", "substructure", "-event", "property"],
                             env=env, stdout=subprocess.PIPE)
    seen = ""

    # Sets a root property until xev reports it: from then on xev listens,
    # and everything that happened before it has been reported.
    def mark(name):
        nonlocal seen
        deadline = time.monotonic() + 10
        while f"({name})" not in seen:
            assert time.monotonic() < deadline, f"xev did not report {name}"
            x(env, "xprop", "-root", "-f", name, "8s", "-set", name, "1")
            while select.select([watch.stdout], [], [], 0.2)[0]:
                chunk = os.read(watch.stdout.fileno(), 65536)
                assert chunk, "xev ended"
                seen += chunk.decode(errors="replace")
        return seen.index(f"({name})")

    try:
        start = mark("GCW_TEST_START")
        result = subprocess.run(args, env=env, capture_output=True, text=True, timeout=60)
        end = mark("GCW_TEST_END")
    finally:
        watch.kill()
        watch.wait()
    return result, seen[start:end].count("MapNotify")


def test_a_failing_menu_hook_ends_start_up_before_any_window(bare_display):
    result, mapped = run_watching_the_screen(bare_display, [str(FAILING_MENU)])
    assert result.returncode == 1
    assert result.stderr == ("Running the application failed: the application menu could not "
                             "be made: the test's menu hook failed\n")
    assert mapped == 0
