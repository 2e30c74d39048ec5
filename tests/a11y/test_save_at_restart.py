"""A save whose page ended while its dialog was up, told to the page that
came back (see save_at_restart.py)."""

import json
import pathlib

from conftest import in_a_session

SCRIPT = pathlib.Path(__file__).with_name("save_at_restart.py")


def test_the_page_back_during_a_save_tells_where_it_saved_and_closes_without_asking(tmp_path):
    record = in_a_session(SCRIPT, [tmp_path, tmp_path / "record.json"], tmp_path / "record.json")
    assert record["dialog"] and record["back"], record
    assert record["status"] == ("The page stopped unexpectedly and was restarted; your answers "
                                f"were kept. Saved to: {tmp_path / 'saved.tlxc'}"), record
    assert json.loads(record["saved"]) == {"import-url": "vpn.example.com"}, record
    assert record["closed_without_asking"], record
