"""A private X server for tests: Xvfb on a display number that it picks
itself (-displayfd), so that any number of tests can run at once, optionally
with a window manager (openbox).

The environment given to programs on it has no session bus (one that
cannot be reached, so that nothing starts one on demand) and keeps settings
in memory."""

import contextlib
import os
import shutil
import subprocess
import tempfile
import time

SCREEN = (1280, 1024)


def _read_display(read_fd, xvfb):
    data = b""
    while not data.endswith(b"\n"):
        chunk = os.read(read_fd, 64)
        if not chunk:
            raise RuntimeError(f"Xvfb ended with status {xvfb.wait()} before naming its display")
        data += chunk
    return ":" + data.decode().strip()


def _wait_for_window_manager(env, wm, timeout=10):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if wm.poll() is not None:
            raise RuntimeError(f"openbox ended with status {wm.returncode}")
        probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                               capture_output=True, text=True)
        if "window id" in probe.stdout:
            return
        time.sleep(0.05)
    raise RuntimeError("openbox did not start")


def _stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


@contextlib.contextmanager
def display(window_manager=False, screen=SCREEN):
    """Yields the environment for programs on a new X server of `screen`'s
    size (width, height)."""
    home = tempfile.mkdtemp(prefix="gcw-xvfb-")
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{screen[0]}x{screen[1]}x24",
         "-nolisten", "tcp", "-noreset"],
        pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    wm = None
    try:
        name = _read_display(read_fd, xvfb)
        env = dict(os.environ)
        for key in ("WAYLAND_DISPLAY", "XAUTHORITY", "XDG_RUNTIME_DIR"):
            env.pop(key, None)
        env.update({
            "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(home, "no-bus"),
            "DISPLAY": name,
            "GDK_BACKEND": "x11",
            "GSETTINGS_BACKEND": "memory",
            "MESA_SHADER_CACHE_DISABLE": "true",
            "NO_AT_BRIDGE": "1",
            "XDG_CACHE_HOME": os.path.join(home, "cache"),
            "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "XDG_DATA_HOME": os.path.join(home, "data"),
            "XDG_STATE_HOME": os.path.join(home, "state"),
        })
        if window_manager:
            wm = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            _wait_for_window_manager(env, wm)
        yield env
    finally:
        os.close(read_fd)
        if wm:
            _stop(wm)
        _stop(xvfb)
        shutil.rmtree(home, ignore_errors=True)
