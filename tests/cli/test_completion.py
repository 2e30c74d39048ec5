"""The bash completion that the package installs: the options of each
command, the platforms, and the documents."""

import subprocess

import pytest

from cli import ROOT

COMPLETION = ROOT / "host" / "packaging" / "global-config-wizard.bash"


def completed(folder, *words):
    """What the completion offers for the last of `words`, as bash runs it."""
    script = (f'. "{COMPLETION}"; COMP_WORDS=(global-config-wizard "$@"); '
              'COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 )); _global_config_wizard; '
              'printf "%s\\n" "${COMPREPLY[@]}"')
    result = subprocess.run(["bash", "-c", script, "bash", *words], cwd=folder,
                            capture_output=True, text=True, check=True)
    return sorted(line for line in result.stdout.splitlines() if line)


@pytest.mark.parametrize("words, offered", [
    (["--"], ["--check", "--convert", "--help", "--version"]),
    (["--check", "--"], ["--help", "--json", "--os"]),
    (["--check", "--os", ""], ["ios", "macos", "windows"]),
    (["--check", "--os", "m"], ["macos"]),
    (["--convert", "a.tlxc", "--"], ["--help", "--output", "--to"]),
    (["--convert", "a.tlxc", "--to", "i"], ["ios"]),
    (["--check", ""], ["corp.plist", "corp.tlxc"]),
    (["--convert", "corp.tlxc", "--to", "ios", "--output", "n"], ["notes.txt"]),
    (["--check", "--", "--"], []),
])
def test_each_command_is_offered_its_own_options_and_values(tmp_path, words, offered):
    for name in ("corp.tlxc", "corp.plist", "notes.txt"):
        (tmp_path / name).write_text("")
    assert completed(tmp_path, *words) == offered
