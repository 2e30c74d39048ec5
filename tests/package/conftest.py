"""The Debian package, built from build/ by cpack into a temporary folder, and
installed on this machine for as long as a test needs it."""

import contextlib
import pathlib
import subprocess
import sys

import pytest

sys.dont_write_bytecode = True  # nothing written into the source tree

ROOT = pathlib.Path(__file__).resolve().parents[2]
BUILD = ROOT / "build"
NAME = "global-config-wizard"
ARCH = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                      check=True).stdout.strip()
# Screenshots and other things to look at after a run.
ARTEFACTS = BUILD / "test-results" / "package"


def run(*command, check=True):
    result = subprocess.run([str(part) for part in command], capture_output=True, text=True)
    if check and result.returncode != 0:
        pytest.fail(f"{' '.join(map(str, command))} ended with {result.returncode}:\n"
                    f"{result.stdout}{result.stderr}")
    return result


def is_installed():
    status = run("dpkg-query", "-W", "-f=${Status}", NAME, check=False).stdout
    return status.endswith(" installed")


@pytest.fixture(scope="session")
def deb(tmp_path_factory):
    """The package file, made from the current build."""
    out = tmp_path_factory.mktemp("deb")
    run("cpack", "--config", BUILD / "CPackConfig.cmake", "-B", out)
    made = sorted(out.glob("*.deb"))
    assert [path.name for path in made] == [f"{NAME}_0.1.0_{ARCH}.deb"]
    return made[0]


@pytest.fixture(scope="session")
def unpacked(deb, tmp_path_factory):
    """The package's files, unpacked into a folder (not installed)."""
    tree = tmp_path_factory.mktemp("unpacked")
    run("dpkg-deb", "-x", deb, tree)
    return tree


@contextlib.contextmanager
def installation(deb):
    """The package installed with dpkg -i, and removed with dpkg -r afterwards."""
    if is_installed():
        pytest.skip(f"{NAME} is installed on this machine already; the tests would remove it")
    installed = run("dpkg", "-i", deb)
    try:
        yield installed
    finally:
        if is_installed():
            run("dpkg", "-r", NAME)
