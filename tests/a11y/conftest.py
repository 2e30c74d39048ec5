"""Each walk of the wizard runs in a session of its own, as on a desktop: a
private X server with a window manager, a session bus from dbus-run-session
that starts the accessibility bus and its registry when they are first
asked for, and a private runtime folder."""

import json
import os
import pathlib
import subprocess
import sys
import tempfile

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, str(ROOT / "tests" / "support"))
import xvfb  # noqa: E402

WALK = pathlib.Path(__file__).with_name("walk.py")
PLATFORMS = ["windows", "macos", "ios"]
# Each system with a listener registered once the window is up, as by a
# screen reader started after the wizard; one with a listener there from
# the start.
WALKS = [(os_key, "late") for os_key in PLATFORMS] + [("windows", "early")]


def in_a_session(script, args, record_path):
    """Runs `script` with `args` in a desktop session of its own; the record
    that it wrote to `record_path`."""
    with xvfb.display(window_manager=True) as env, \
            tempfile.TemporaryDirectory(prefix="gcw-runtime-") as runtime:
        for key in ("NO_AT_BRIDGE", "DBUS_SESSION_BUS_ADDRESS"):
            env.pop(key)
        env["XDG_RUNTIME_DIR"] = runtime  # made private (0700) by tempfile
        result = subprocess.run(
            ["dbus-run-session", "--", "/usr/bin/python3", str(script), *map(str, args)],
            env=env, capture_output=True, text=True, timeout=240)
    if result.returncode != 0 or not record_path.exists():
        pytest.fail(f"{script.name} failed ({result.returncode}): {result.stderr[-4000:]}")
    return json.loads(record_path.read_text())


def walk_in_a_session(os_key, when, folder):
    record_path = folder / "record.json"
    return in_a_session(WALK, [os_key, when, record_path, folder], record_path)


@pytest.fixture(scope="module", params=WALKS, ids=["-".join(walk) for walk in WALKS])
def walked(request, tmp_path_factory):
    """(os key, the walk's record, the folder it saved into) for each walk."""
    os_key, when = request.param
    folder = tmp_path_factory.mktemp(os_key + "-" + when)
    return os_key, walk_in_a_session(os_key, when, folder), folder


@pytest.fixture(scope="session")
def catalogue():
    """The settings each system offers, from the page tests' own copy of the
    catalogue: {os: [{label, options: [[value, label]], default}]}."""
    script = ("const { settingsOf } = require('./tests/page/support/catalogue.js');"
              f"console.log(JSON.stringify(Object.fromEntries({json.dumps(PLATFORMS)}"
              ".map((os) => [os, settingsOf(os)]))));")
    output = subprocess.run(["node", "-e", script], cwd=ROOT, capture_output=True, text=True,
                            check=True).stdout
    return json.loads(output)
