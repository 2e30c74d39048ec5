"""The shipped executable in a desktop session with the accessibility bus:
what its web process may reach, and the page coming back after that process
died (see sandbox.py)."""

import pathlib

import pytest
from conftest import in_a_session

SCENARIOS = pathlib.Path(__file__).with_name("sandbox.py")
# As a screen reader reads them: the password as one mark for each character.
PROXY_ANSWERS = {"Proxy name": "Lab", "Proxy hostname or IP address": "proxy.example.com",
                 "Proxy port": "3128", "Username": "ops", "Password": "\u2022" * 6}


def scenario(name, tmp_path):
    return in_a_session(SCENARIOS, [name, tmp_path / "record.json"], tmp_path / "record.json")


def test_a_killed_web_process_gives_the_page_back_on_its_step_with_every_answer(tmp_path):
    record = scenario("crash", tmp_path)
    assert record["shown"]
    assert record["before"]["current"] == ["Proxy"]
    assert record["before"]["fields"] == PROXY_ANSWERS
    assert record["killed"] >= 1
    after = record.get("after")
    assert after, "the page did not come back"
    assert after["running"]
    assert after["current"] == ["Proxy"]
    assert after["fields"] == PROXY_ANSWERS
    assert after["status"] == ("The page stopped unexpectedly and was restarted; your answers "
                               "were kept.")
    assert after["web_processes"] >= 1


def test_a_second_end_soon_after_the_first_closes_the_window_with_a_message(tmp_path):
    record = scenario("crash-twice", tmp_path)
    assert record["back"], "the page did not come back after the first end"
    assert all(count >= 1 for count in record["killed"])
    assert any("stopped unexpectedly again" in text for text in record.get("message", [])), record
    assert record["exit"] == 0
