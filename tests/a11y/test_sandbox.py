"""The shipped executable in a desktop session with the accessibility bus:
what its web process may reach, and the page coming back after that process
died (see sandbox.py)."""

import pathlib
import re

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


def test_the_proxy_runs_confined_and_grants_only_the_web_process_its_own_name(tmp_path):
    record = scenario("confinement", tmp_path)
    assert record["shown"]
    assert record["proxies"] == 1
    assert record["status"] == {"NoNewPrivs": "1", "Seccomp": "2"}
    assert record["own_namespaces"] == ["mnt", "pid", "ipc", "uts"]
    [owns] = record["owns"]
    assert re.fullmatch(r"--own=net\.tunnelix\.GlobalConfigWizard\.Sandboxed\.WebProcess-"
                        r"[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}", owns), owns
    # Another web process's name, any other name under the application's,
    # and a name of the bus itself are refused before they reach the bus.
    for name, answer in record["requests"].items():
        assert not answer["granted"], (name, answer)
        assert "org.freedesktop.DBus.Error" in answer["said"], (name, answer)


def test_after_the_proxy_was_killed_a_late_listener_hears_a_step_change(tmp_path):
    record = scenario("proxy-killed", tmp_path)
    assert record["proxies"] == 1
    assert record["back"], "the page did not come back"
    assert record["proxies_after"] == 1
    step = record["step"]
    assert (step["heard"], step["current"]) == ("URL / SiteTag Import", ["URL / SiteTag Import"])


def test_the_folder_of_a_killed_program_goes_at_the_next_start_and_each_goes_at_quit(tmp_path):
    record = scenario("folders", tmp_path)
    assert len(record["running"]) == 1
    assert record["killed"] == record["running"], "kill -9 leaves the folder"
    assert record["shown_again"]
    assert len(record["next_start"]) == 1 and record["next_start"] != record["killed"]
    assert record["quit"] == []
