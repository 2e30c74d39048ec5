#!/usr/bin/python3
"""Counts the test cases in the JUnit reports of all suites and prints one line
"N passed, M failed". A suite that ended badly without reporting a failure of its
own (it crashed, or never started) counts as one failed case, so that nothing
goes missing from the total.

usage: summarize.py RESULTS_DIR SUITE=STATUS...
"""
import pathlib
import sys
import xml.etree.ElementTree as ET


def count_cases(report):
    passed = failed = 0
    for case in ET.parse(report).iter("testcase"):
        if case.find("failure") is not None or case.find("error") is not None:
            failed += 1
        elif case.find("skipped") is None and case.get("status") != "notrun":
            passed += 1
    return passed, failed


def main(results_dir, suites):
    total_passed = total_failed = 0
    for entry in suites:
        suite, status = entry.split("=")
        passed = failed = 0
        for report in sorted(pathlib.Path(results_dir).glob(f"{suite}*.xml")):
            try:
                p, f = count_cases(report)
            except ET.ParseError as error:
                print(f"{suite}: unreadable report {report.name}: {error}")
                p, f = 0, 1
            passed += p
            failed += f
        if status != "0" and failed == 0:
            print(f"{suite}: ended with status {status} without a reported failure")
            failed = 1
        print(f"{suite}: {passed} passed, {failed} failed")
        total_passed += passed
        total_failed += failed
    print(f"{total_passed} passed, {total_failed} failed")
    return 1 if total_failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2:]))
