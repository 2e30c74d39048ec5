"""The answers of a page that ended twice in a row, kept in the recovery
file and offered at the next start (see recovery_file.py)."""

import pathlib

from conftest import in_a_session

SCRIPT = pathlib.Path(__file__).with_name("recovery_file.py")


def test_a_second_end_keeps_the_answers_but_no_password_for_the_next_start_which_restores_them(tmp_path):
    state = tmp_path / "state"
    record = in_a_session(SCRIPT, [state, tmp_path / "record.json"], tmp_path / "record.json")
    assert record["back"], record
    # Restarted within the run, the proxy's password is back from memory.
    assert len(record["fields_back"]["Password"]) == len(record["password"]), record
    assert all(count >= 1 for count in record["killed"]), record
    assert any(text.endswith("Your answers were kept for the next start.")
               for text in record["message"]), record
    assert record["exit"] == 0
    assert record["file"]["mode"] == 0o600
    assert record["file"]["folder_mode"] == 0o700
    assert record["file"]["answers"]["answers"]["url"] == "vpn.example.com"
    assert record["password"] not in record["file"]["text"]
    assert record["file"]["answers"]["answers"]["proxies"] == [{"name": "Lab"}]
    assert "Restore the answers from the last session?" in record["question"], record
    assert record["buttons"] == ["Discard", "Restore"]
    assert record["restored"], record
    assert record["current"] == ["Proxy"]
    assert record["fields"]["Proxy name"] == "Lab"
    # Empty: it reads as its placeholder.
    assert record["fields"]["Password"] == "optional"
    assert record["file_gone"]
