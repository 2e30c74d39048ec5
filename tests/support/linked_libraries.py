#!/usr/bin/python3
"""linked_libraries.py [--requires NAME]... PROGRAM...

Fails when a program loads a library of a platform layer (GTK, GDK, WebKit,
JavaScriptCore, libsoup, GLib; AppKit, WebKit and Cocoa on macOS), as the
system's loader lists them, or lacks one of the required libraries
(libc++.so.1, say)."""

import argparse
import re
import subprocess
import sys

PLATFORM = re.compile(r"\blib(gtk|gdk|webkit|javascriptcore|soup|glib|gobject|gio)[-_.0-9a-z]*"
                      r"\.(so|dylib)|\b(AppKit|WebKit|Cocoa|JavaScriptCore)\.framework")
# macOS lists what a program loads with otool; the ELF systems with ldd.
LISTS_WITH_OTOOL = sys.platform == "darwin"


def libraries(program):
    """The file names of the libraries that the program loads."""
    command = ["otool", "-L", program] if LISTS_WITH_OTOOL else ["ldd", program]
    listed = subprocess.run(command, check=True, capture_output=True, text=True).stdout.splitlines()
    if LISTS_WITH_OTOOL:
        listed = listed[1:]  # the program's own path, then one library a line
    names = [line.split()[0] for line in listed if line.strip()]
    return [name.rsplit("/", 1)[-1] for name in names] if LISTS_WITH_OTOOL else names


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
