"""The Debian package: what it holds, what it declares, what Debian's own
checkers say of it, and installing and removing it with dpkg."""

import gzip
import pathlib
import re
import xml.etree.ElementTree as ElementTree

from conftest import ARCH, BUILD, NAME, installation, run

APP_ID = "net.tunnelix.GlobalConfigWizard"
FILES = {
    "/usr/bin/global-config-wizard",
    f"/usr/share/applications/{APP_ID}.desktop",
    f"/usr/share/metainfo/{APP_ID}.metainfo.xml",
    f"/usr/share/mime/packages/{APP_ID}.xml",
    f"/usr/share/icons/hicolor/32x32/apps/{APP_ID}.png",
    f"/usr/share/icons/hicolor/128x128/apps/{APP_ID}.png",
    "/usr/share/man/man1/global-config-wizard.1.gz",
    "/usr/share/bash-completion/completions/global-config-wizard",
    "/usr/share/doc/global-config-wizard/copyright",
    "/usr/share/doc/global-config-wizard/changelog.gz",
    "/usr/share/global-config-wizard/global-config-wizard.html",
    "/usr/share/lintian/overrides/global-config-wizard",
}
# Debian's runtime packages of the libraries that the program links.
LINKED = ("libgtk-3-0", "libwebkit2gtk-4.1-0", "libjavascriptcoregtk-4.1-0", "libbrotli1")


def control_fields(deb):
    info = run("dpkg-deb", "-f", deb).stdout
    return dict(re.findall(r"^(\S+): (.*)$", info, re.MULTILINE))


def listed_files(deb):
    listing = run("dpkg-deb", "-c", deb).stdout.splitlines()
    return {line.split()[-1][1:] for line in listing if not line.startswith("d")}


def test_the_package_holds_the_program_its_desktop_files_and_documents(deb, unpacked):
    assert listed_files(deb) == FILES
    fields = control_fields(deb)
    assert (fields["Package"], fields["Version"], fields["Architecture"]) == (NAME, "0.1.0", ARCH)
    assert fields["Description"] == "Tunnelix Connect Global Config Wizard"
    depends = {entry.split()[0] for entry in fields["Depends"].split(", ")}
    assert set(LINKED) <= depends, fields["Depends"]
    program = unpacked / "usr/bin/global-config-wizard"
    assert ", stripped" in run("file", "-b", program).stdout
    sections = run("readelf", "-S", "-W", program).stdout
    assert ".debug_" not in sections and ".symtab" not in sections


def test_the_manual_page_and_the_completion_describe_the_commands(unpacked):
    manual = gzip.decompress(
        (unpacked / "usr/share/man/man1/global-config-wizard.1.gz").read_bytes()).decode()
    for option in ("check", "convert", "os", "json", "to", "output"):
        assert f"\\-\\-{option}" in manual, option
    assert ".SH EXIT STATUS" in manual
    completion = unpacked / "usr/share/bash-completion/completions/global-config-wizard"
    offered = run("bash", "-c", f'. "{completion}"; COMP_WORDS=(global-config-wizard --check --o)'
                  '; COMP_CWORD=2; _global_config_wizard; echo "${COMPREPLY[@]}"').stdout
    assert offered.split() == ["--os"]


def test_the_desktop_entry_and_the_metadata_validate(unpacked):
    desktop = unpacked / f"usr/share/applications/{APP_ID}.desktop"
    result = run("desktop-file-validate", desktop, check=False)
    assert (result.returncode, result.stdout + result.stderr) == (0, "")
    entry = dict(re.findall(r"^(\w+)=(.*)$", desktop.read_text(), re.MULTILINE))
    assert entry["Exec"] == "global-config-wizard %f"
    assert entry["MimeType"] == "application/x-tlxc;"
    assert entry["Icon"] == APP_ID

    mime = unpacked / f"usr/share/mime/packages/{APP_ID}.xml"
    run("xmllint", "--noout", mime)
    types = ElementTree.parse(mime).getroot()
    spaced = "{http://www.freedesktop.org/standards/shared-mime-info}"
    [tlxc] = types.findall(f"{spaced}mime-type")
    assert tlxc.get("type") == "application/x-tlxc"
    assert tlxc.find(f"{spaced}comment").text == "Global config file"
    assert [glob.get("pattern") for glob in tlxc.findall(f"{spaced}glob")] == ["*.tlxc"]

    metainfo = unpacked / f"usr/share/metainfo/{APP_ID}.metainfo.xml"
    # --strict fails on anything above pedantic; the one pedantic note left is
    # the identifier's capitals, which the application's identifier keeps.
    result = run("appstreamcli", "validate", "--no-net", "--pedantic", "--strict", metainfo,
                 check=False)
    assert result.returncode == 0, result.stdout + result.stderr
    notes = re.findall(r"^[EWIP]: \S+ (\S+)", result.stdout, re.MULTILINE)
    assert notes == ["cid-contains-uppercase-letter"], result.stdout
    provides = ElementTree.parse(metainfo).getroot().find("provides")
    assert [media.text for media in provides.findall("mediatype")] == ["application/x-tlxc"]


def test_the_page_file_is_the_one_that_the_build_wrote_and_names_no_other(unpacked):
    page = unpacked / "usr/share/global-config-wizard/global-config-wizard.html"
    assert page.read_bytes() == (BUILD / "global-config-wizard.html").read_bytes()
    assert page.stat().st_mode & 0o777 == 0o644
    text = page.read_text(encoding="utf-8")
    assert re.findall(r"<script\b[^>]*\bsrc=|<link\b|url\((?!'data:)", text) == []


def test_lintian_finds_no_error_or_warning(deb):
    result = run("lintian", "--fail-on", "error,warning", "--display-info", "--pedantic", deb,
                 check=False)
    assert result.returncode == 0, result.stdout
    tags = re.findall(r"^[EWIPX]: \S+ (\S+)", result.stdout, re.MULTILINE)
    # The one remark: a false spelling hit in text that the compiler split.
    assert set(tags) <= {"spelling-error-in-binary"}, result.stdout


def test_dpkg_installs_and_removes_it_cleanly(deb):
    with installation(deb) as installed:
        assert "warning" not in installed.stderr.lower(), installed.stderr
        for path in FILES:
            assert pathlib.Path(path).is_file(), path
        owned = set(run("dpkg", "-L", NAME).stdout.split())
        assert FILES <= owned
        removed = run("dpkg", "-r", NAME)
        assert "warning" not in removed.stderr.lower(), removed.stderr
    assert [path for path in FILES if pathlib.Path(path).exists()] == []
    assert not pathlib.Path("/usr/share/doc/global-config-wizard").exists()
    assert not pathlib.Path("/usr/share/global-config-wizard").exists()
    status = run("dpkg-query", "-W", "-f=${Status}", NAME, check=False).stdout
    assert not status.endswith(" installed"), status
