"""Files that are no document, or that would hold a reader up, are refused
with the wizard's own words, at once."""

import os
import time

import pytest

from cli import run, write

LIMIT = 4 << 20
# Refusing takes a start and one look at the file; a second is the promise.
PROMPTLY = 1.0

ENTITIES = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;">]>\n'
            '<plist version="1.0"><dict><key>import-url</key><string>&b;</string></dict></plist>\n')


def make_entities(folder):
    return write(folder, "entities.plist", ENTITIES)


def make_too_large(folder):
    path = folder / "large.tlxc"
    path.write_bytes(b" " * (LIMIT + 1))
    return path


def make_not_utf8(folder):
    path = folder / "latin1.tlxc"
    path.write_bytes('{"import-url": "caf\u00e9"}'.encode("latin-1"))
    return path


def make_fifo(folder):
    path = folder / "pipe.tlxc"
    os.mkfifo(path)
    return path


def make_folder(folder):
    path = folder / "folder.tlxc"
    path.mkdir()
    return path


def make_missing(folder):
    return folder / "missing.tlxc"


@pytest.mark.parametrize("make, reason", [
    (make_entities, "it declares entities, which a property list does not use (line 2, column 18)"),
    (make_too_large, "it is 4,194,305 bytes; the limit is 4 MiB"),
    (make_not_utf8, "it is not UTF-8 text (byte 0xE9 at offset 19)"),
    (make_fifo, "it is a named pipe, not a file"),
    (make_folder, "it is a folder, not a file"),
    (make_missing, "the file could not be read: No such file or directory (os error 2)"),
], ids=["entities", "too-large", "not-utf8", "fifo", "folder", "missing"])
@pytest.mark.parametrize("command", [["--check"], ["--convert", "--to", "ios"]],
                         ids=["check", "convert"])
def test_a_hostile_file_is_refused_in_the_pages_words_within_a_second(
        tmp_path, make, reason, command):
    path = make(tmp_path)
    started = time.monotonic()
    result = run(*command, path.name, cwd=tmp_path)
    took = time.monotonic() - started
    assert (result.returncode, result.stdout) == (2, "")
    assert result.stderr == f"Could not open {path.name}: {reason}.\n"
    assert took < PROMPTLY, f"{took:.2f} s"
