#!/usr/bin/python3
"""linked_libraries.py [--requires NAME]... PROGRAM...

Fails when a program loads a library of a platform layer (GTK, GDK, WebKit,
JavaScriptCore, libsoup, GLib), as ldd lists them, or lacks one of the
required libraries (libc++.so.1, say)."""

import argparse
import re
import subprocess
import sys

PLATFORM = re.compile(r"\blib(gtk|gdk|webkit|javascriptcore|soup|glib|gobject|gio)[-_.0-9a-z]*\.so")


def libraries(program):
    listed = subprocess.run(["ldd", program], check=True, capture_output=True, text=True).stdout
    return [line.split()[0] for line in listed.splitlines() if line.strip()]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--requires", action="append", default=[])
    parser.add_argument("programs", nargs="+")
    arguments = parser.parse_args()
    faults = []
    for program in arguments.programs:
        linked = libraries(program)
        faults += [f"{program} loads {name}" for name in linked if PLATFORM.search(name)]
        faults += [f"{program} does not load {name}" for name in arguments.requires
                   if name not in linked]
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
