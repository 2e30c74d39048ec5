#!/usr/bin/python3
"""check_document.py SAVED REVIEWED

Checks a saved configuration document against the text that the Review step
showed, with parsers of our own making left out: a ".tlxc" file must be that
text byte for byte and valid JSON; a ".plist" file must be well-formed XML
(xmllint), a property list that plistutil and plistlib read alike, and the
reviewed text but for a "modifiedWhen" stamp that is not the earlier one.
Prints what differs and exits with 1 when the check fails."""

import datetime
import json
import plistlib
import re
import subprocess
import sys
import tempfile

STAMP = re.compile(r"(<key>modifiedWhen</key>\s*<string>)([^<]*)(</string>)")


def stamp_time(text):
    return datetime.datetime.fromisoformat(text.replace("Z", "+00:00"))


def check_json(saved, reviewed):
    if saved != reviewed:
        return f"the saved text differs from the reviewed one:\n{saved!r}\n{reviewed!r}"
    json.loads(saved.decode("utf-8"))
    return None


def check_plist(path, saved, reviewed):
    lint = subprocess.run(["xmllint", "--noout", path], capture_output=True, text=True)
    if lint.returncode != 0:
        return "xmllint: " + lint.stderr
    with tempfile.NamedTemporaryFile(suffix=".plist") as binary:
        subprocess.run(["plistutil", "-i", path, "-o", binary.name, "-f", "bin"], check=True)
        converted = plistlib.load(binary)
    parsed = plistlib.loads(saved)
    if converted != parsed:
        return f"plistutil read {converted!r}, plistlib {parsed!r}"

    saved_text, reviewed_text = saved.decode("utf-8"), reviewed.decode("utf-8")
    saved_stamp, reviewed_stamp = STAMP.search(saved_text), STAMP.search(reviewed_text)
    if not saved_stamp or not reviewed_stamp:
        return "a document has no modifiedWhen stamp"
    if parsed["modifiedWhen"] != saved_stamp.group(2):
        return "the stamp is not where the text shows it"
    if stamp_time(saved_stamp.group(2)) < stamp_time(reviewed_stamp.group(2)):
        return f"saved at {saved_stamp.group(2)}, before the review at {reviewed_stamp.group(2)}"
    restamped = STAMP.sub(lambda match: match.group(1) + saved_stamp.group(2) + match.group(3),
                          reviewed_text, count=1)
    if saved_text != restamped:
        return f"the saved text differs from the reviewed one:\n{saved_text!r}\n{restamped!r}"
    return None


def main(args):
    if len(args) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    path, reviewed_path = args
    with open(path, "rb") as file:
        saved = file.read()
    with open(reviewed_path, "rb") as file:
        reviewed = file.read()
    try:
        problem = check_plist(path, saved, reviewed) if path.endswith(".plist") else check_json(
            saved, reviewed)
    except (ValueError, plistlib.InvalidFileException, subprocess.CalledProcessError) as error:
        problem = f"{type(error).__name__}: {error}"
    if problem:
        print(f"{path}: {problem}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
