"""--convert: the document that the wizard would save, on standard output or
saved as the wizard saves, read back by parsers of others' making."""

import json
import os
import pathlib
import plistlib
import shutil
import stat
import subprocess
import tempfile

import pytest

from cli import PROGRAM, run, tlxc, write

WINDOWS = tlxc({
    "settings": {"security-level": "legacy"},
    "proxies": [{"proxy_name": "office", "proxy_host": "proxy.example.com", "proxy_port": 8080,
                 "basic_auth": True, "proxy_username": "ada", "proxy_password": "s3cret"}],
    "profiles": [{"profile_name": "corp", "profile_path": "corp.tlx"}],
    "import-url": "vpn.example.com",
})
PLAIN = tlxc({"import-url": "vpn.example.com"})


def plistutil_reads(path):
    with tempfile.NamedTemporaryFile(suffix=".plist") as binary:
        subprocess.run(["plistutil", "-i", str(path), "-o", binary.name, "-f", "bin"], check=True)
        return plistlib.load(binary)


def test_to_ios_writes_the_property_list_with_a_fresh_time_stamp(tmp_path):
    write(tmp_path, "corp.tlxc", WINDOWS)
    result = run("--convert", "corp.tlxc", "--to", "ios", cwd=tmp_path)
    document = plistlib.loads(result.stdout.encode("utf-8"))
    assert document["import-url"] == "vpn.example.com"
    profile = document["profiles"][0]
    assert (profile["profile_name"], profile["profile_path"]) == ("corp", "corp.tlx")
    assert document["proxies"][0]["proxy_password"] == "s3cret"
    assert isinstance(document["modifiedWhen"], str)
    saved = write(tmp_path, "corp.plist", result.stdout)
    assert plistutil_reads(saved) == document
    assert subprocess.run(["xmllint", "--noout", str(saved)]).returncode == 0
    # The password's note and the others go to standard error, in --check's form.
    assert all(line.startswith("corp.tlxc: ") for line in result.stderr.splitlines())
    assert "corp.tlxc: Proxy 1: the password is stored in the managed app configuration" \
        in result.stderr
    assert result.returncode == 1


def test_back_to_a_tlxc_gives_the_same_bytes_as_the_file(tmp_path):
    write(tmp_path, "corp.tlxc", WINDOWS)
    ios = run("--convert", "corp.tlxc", "--to", "ios", "--output", "corp.plist", cwd=tmp_path)
    assert (ios.stdout, ios.returncode) == ("", 1)
    back = run("--convert", "corp.plist", "--to", "windows", cwd=tmp_path)
    assert back.stdout == WINDOWS
    assert json.loads(back.stdout)["settings"] == {"security-level": "legacy"}


def test_a_document_without_a_note_ends_with_status_0_and_nothing_on_standard_error(tmp_path):
    write(tmp_path, "plain.tlxc", PLAIN)
    result = run("--convert", "plain.tlxc", "--to", "macos", cwd=tmp_path)
    assert (result.stdout, result.stderr, result.returncode) == (PLAIN, "", 0)


def mode_of(path):
    return stat.S_IMODE(path.stat().st_mode)


def test_output_replaces_a_file_and_keeps_its_mode_and_a_new_secret_is_the_owners(tmp_path):
    write(tmp_path, "corp.tlxc", WINDOWS)
    existing = write(tmp_path, "existing.plist", "old")
    existing.chmod(0o640)
    run("--convert", "corp.tlxc", "--to", "ios", "--output", existing, cwd=tmp_path)
    assert mode_of(existing) == 0o640
    assert plistutil_reads(existing)["import-url"] == "vpn.example.com"

    run("--convert", "corp.tlxc", "--to", "ios", "--output", "new.plist", cwd=tmp_path)
    assert mode_of(tmp_path / "new.plist") == 0o600
    write(tmp_path, "plain.tlxc", PLAIN)
    old_mask = os.umask(0o022)
    try:
        run("--convert", "plain.tlxc", "--to", "ios", "--output", "open.plist", cwd=tmp_path)
    finally:
        os.umask(old_mask)
    assert mode_of(tmp_path / "open.plist") == 0o644
    assert sorted(path.name for path in tmp_path.iterdir()) == [
        "corp.tlxc", "existing.plist", "new.plist", "open.plist", "plain.tlxc"]


@pytest.fixture
def shared_folder():
    """A folder that another user may read, for a run as that user."""
    folder = tempfile.mkdtemp(prefix="gcw-cli-")
    os.chmod(folder, 0o755)
    yield pathlib.Path(folder)
    shutil.rmtree(folder)


def test_output_into_a_folder_that_cannot_be_written_leaves_nothing_and_ends_with_2(shared_folder):
    source = write(shared_folder, "plain.tlxc", PLAIN)
    source.chmod(0o644)
    closed = shared_folder / "closed"
    closed.mkdir()
    closed.chmod(0o555)
    # The superuser writes into any folder; the program runs as nobody then.
    as_other = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] \
        if os.geteuid() == 0 else []
    result = run("--convert", source, "--to", "ios", "--output", closed / "new.plist",
                 prefix=as_other)
    assert result.returncode == 2
    assert result.stderr == (f"Could not write {closed / 'new.plist'}: "
                             "Permission denied (os error 13).\n")
    assert list(closed.iterdir()) == []


def test_a_convert_misuse_names_the_missing_platform():
    result = run("--convert", "a.tlxc")
    assert (result.returncode, result.stdout) == (2, "")
    assert result.stderr.startswith(f"{PROGRAM} --convert: --to is missing")
