"""The Review's document as a screen reader reads it in the shipped
executable, for a document opened at start (see reading.py): every line of
the largest document the wizard makes at once, and every line of one of
4 MiB as the reader moves through it."""

import pathlib
import plistlib
import re

import pytest
from conftest import in_a_session

SCENARIOS = pathlib.Path(__file__).with_name("reading.py")
# The host opens at most 4 MiB.
LIMIT = 4 * 1024 * 1024
# How soon a part of the document is in the tree once the reader moves there.
COMES_WITHIN_S = 1.0


def reading(scenario, document, folder, *args):
    record_path = folder / "record.json"
    return in_a_session(SCENARIOS, [scenario, document, record_path, *args], record_path)


def largest_made(folder):
    """The largest document the wizard makes: ten proxies with every field
    and ten profiles with the kill switch, for iOS."""
    document = {
        "proxies": [{"proxy_name": f"Proxy {n}", "proxy_host": f"proxy{n}.example.com",
                     "proxy_port": 3128 + n, "basic_auth": True, "proxy_username": f"user{n}",
                     "proxy_password": f"secret{n}"} for n in range(1, 11)],
        "profiles": [{"profile_name": f"Site {n}", "profile_path": f"/profiles/site{n}.tlx",
                      "kill_switch": True} for n in range(1, 11)],
    }
    path = folder / "largest.plist"
    path.write_bytes(plistlib.dumps(document))
    return path, document


@pytest.fixture(scope="module")
def four_mib(tmp_path_factory):
    """A property list of profiles just under the limit, which opens on
    Review, and the number of its profiles."""
    count = LIMIT // 100
    while True:
        data = plistlib.dumps({"profiles": [
            {"profile_name": f"Site {n}", "profile_path": f"/profiles/site{n}.tlx"}
            for n in range(count)]})
        if len(data) <= LIMIT:
            break
        count -= 500
    path = tmp_path_factory.mktemp("four-mib") / "largest.plist"
    path.write_bytes(data)
    return path, count


def sites(text):
    return [int(n) for n in re.findall(r"<string>/profiles/site(\d+)\.tlx</string>", text)]


def test_the_largest_document_the_wizard_makes_is_read_whole(tmp_path):
    path, document = largest_made(tmp_path)
    record = reading("whole", path, tmp_path)
    assert record["shown"] and record["region"], "the region is not in the tree"
    text = record["text"]
    assert text.count("\n") == 234
    read = plistlib.loads(text.encode())
    del read["modifiedWhen"]
    assert read == document


def test_a_document_of_nearly_256_kib_is_read_whole(tmp_path):
    # Of more cards than are built at once, so built after Review shows.
    document = {"profiles": [{"profile_name": f"Site {n}", "profile_path": f"/profiles/site{n}.tlx"}
                             for n in range(1400)]}
    path = tmp_path / "near.plist"
    path.write_bytes(plistlib.dumps(document))
    record = reading("whole", path, tmp_path)
    assert record["shown"] and record["region"], "the region is not in the tree"
    text = record["text"]
    assert 200 * 1024 < len(text) <= 256 * 1024
    read = plistlib.loads(text.encode())
    del read["modifiedWhen"]
    assert read == document


def test_the_end_of_a_4_mib_document_is_read_after_ctrl_end(four_mib, tmp_path):
    path, count = four_mib
    last = f"<string>/profiles/site{count - 1}.tlx</string>"
    record = reading("end", path, tmp_path, last)
    assert record["region"] and record["focused"]
    assert record["found"], record["tail"]
    assert record["seconds"] < COMES_WITHIN_S
    assert record["tail"].endswith("</dict>\n</plist>\n")


def test_a_4_mib_document_is_read_on_line_by_line_past_its_first_screens(four_mib, tmp_path):
    path, _ = four_mib
    # Each move reaches the next block of 200 lines, 33 profiles.
    record = reading("read-on", path, tmp_path, 12)
    assert record["region"]
    moves = record["moves"]
    assert len(moves) == 12 and moves[-1]["after"], moves[-1]
    for move in moves:
        before, after = sites(move["before"]), sites(move["after"])
        # The next lines follow the last ones read, with none left out.
        assert before[-1] + 1 in after and before[-1] in after
        assert after == list(range(after[0], after[-1] + 1))
        assert move["seconds"] < COMES_WITHIN_S
    assert sites(moves[-1]["after"])[-1] > 12 * 33
