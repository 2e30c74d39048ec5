"""--check: what it prints of each file, in lines and as JSON, and its exit
status for a table of files and command lines."""

import pytest

from cli import PROGRAM, check_json, run, tlxc, write

FINE = tlxc({"import-url": "vpn.example.com"})
NO_ADDRESS = tlxc({"proxies": [{"proxy_name": "office", "basic_auth": False}]})
NOT_KEPT = tlxc({"comment": "made by hand", "import-url": "vpn.example.com"})
# A Windows path is a fault for macOS only, and the file tells neither.
WINDOWS_PATH = tlxc({"profiles": [{"profile_name": "corp", "profile_path": "C:\\corp.tlx"}],
                     "proxies": [{"proxy_name": "office", "basic_auth": False}]})
PLIST = ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
         '  <key>import-url</key>\n  <string>vpn.example.com</string>\n</dict>\n</plist>\n')

FILES = {"fine.tlxc": FINE, "noted.tlxc": NO_ADDRESS, "kept.tlxc": NOT_KEPT,
         "both.tlxc": WINDOWS_PATH, "fine.plist": PLIST, "bad.tlxc": "{"}


@pytest.fixture
def folder(tmp_path):
    for name, text in FILES.items():
        write(tmp_path, name, text)
    (tmp_path / "folder.tlxc").mkdir()
    return tmp_path


@pytest.mark.parametrize("args, status", [
    (["fine.tlxc"], 0),
    (["fine.tlxc", "fine.plist"], 0),
    (["--os", "ios", "fine.tlxc"], 0),
    (["noted.tlxc"], 1),
    (["kept.tlxc"], 1),
    (["fine.tlxc", "both.tlxc"], 1),
    (["bad.tlxc"], 2),
    (["missing.tlxc"], 2),
    (["noted.tlxc", "folder.tlxc", "fine.tlxc"], 2),
    (["--json", "kept.tlxc", "bad.tlxc"], 2),
    ([], 2),
    (["--os", "android", "fine.tlxc"], 2),
    (["--bogus", "fine.tlxc"], 2),
])
def test_the_exit_status_says_the_worst_of_every_file(folder, args, status):
    assert run("--check", *args, cwd=folder).returncode == status


def test_each_file_prints_what_is_not_kept_then_its_notes_in_reviews_order(folder):
    result = run("--check", "fine.tlxc", "kept.tlxc", "both.tlxc", "./noted.tlxc", cwd=folder)
    assert result.stdout.splitlines() == [
        'kept.tlxc: not kept: "comment"',
        'both.tlxc: Proxy 1 has no address.',
        'both.tlxc: macOS: Profile 1: "C:\\corp.tlx" is a Windows path, but this document is '
        'for macOS.',
        './noted.tlxc: Proxy 1 has no address.',
    ]
    assert (result.stderr, result.returncode) == ("", 1)


def test_a_platform_chosen_judges_the_file_as_that_platform_alone(folder):
    windows = run("--check", "--os", "windows", "both.tlxc", cwd=folder)
    assert windows.stdout == "both.tlxc: Proxy 1 has no address.\n"
    ios = run("--check", "--os=ios", "both.tlxc", cwd=folder).stdout.splitlines()
    assert ios[-1].endswith("is a Windows path, but this document is for iOS."), ios


def test_a_file_that_cannot_be_opened_is_said_on_standard_error_and_the_others_still_checked(folder):
    result = run("--check", "bad.tlxc", "noted.tlxc", cwd=folder)
    assert result.stderr.startswith("Could not open bad.tlxc: it is not valid JSON (line 1, ")
    assert result.stderr.endswith(").\n") and result.stderr.count("\n") == 1
    assert result.stdout == "noted.tlxc: Proxy 1 has no address.\n"


def test_json_is_one_array_with_an_object_for_each_file(folder):
    reports, status = check_json("fine.plist", "both.tlxc", "kept.tlxc", "missing.tlxc",
                                 cwd=folder)
    assert status == 2
    assert reports[0] == {"file": "fine.plist", "platform": "ios", "notes": [], "notKept": [],
                          "error": None}
    both = reports[1]
    assert (both["file"], both["platform"], both["error"]) == ("both.tlxc", ["windows", "macos"],
                                                               None)
    assert [(note["kind"], note.get("platform")) for note in both["notes"]] == [
        ("incomplete-card", None), ("windows-path", "macos")]
    assert both["notes"][0]["text"] == "Proxy 1 has no address."
    assert (reports[2]["notKept"], reports[2]["notes"]) == (['"comment"'], [])
    assert reports[3] == {"file": "missing.tlxc", "platform": None, "notes": [], "notKept": [],
                          "error": "the file could not be read: No such file or directory "
                                   "(os error 2)"}


def test_a_wrong_command_line_says_so_in_one_line_and_points_at_the_help():
    result = run("--check", "--os", "android", "a.tlxc")
    assert result.stdout == ""
    assert result.stderr == (f'{PROGRAM} --check: --os takes windows, macos or ios, not "android"\n'
                             f"Try '{PROGRAM} --help' for more.\n")
    assert run("--help").stdout == run("--check", "--help").stdout
