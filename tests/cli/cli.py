"""The shipped executable's --check and --convert, run as a script in CI
would run them: no display, real files, the output read by parsers of
others' making."""

import json
import os
import pathlib
import subprocess

ROOT = pathlib.Path(__file__).resolve().parents[2]
APP = ROOT / "build" / "host" / "global-config-wizard"
PROGRAM = "global-config-wizard"


def no_display():
    """The environment without a display; GTK started in it would fail."""
    env = {key: value for key, value in os.environ.items()
           if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["GDK_BACKEND"] = "x11"
    return env


def run(*args, cwd=None, prefix=()):
    return subprocess.run([*prefix, str(APP), *map(str, args)], env=no_display(), cwd=cwd,
                          capture_output=True, text=True, timeout=60)


def check_json(*args, cwd=None):
    """The --json report of --check, parsed, and the exit status."""
    result = run("--check", "--json", *args, cwd=cwd)
    return json.loads(result.stdout), result.returncode


def write(folder, name, text):
    path = folder / name
    path.write_text(text, encoding="utf-8")
    return path


def tlxc(document):
    return json.dumps(document, indent=2)
