#!/usr/bin/python3
"""webkit-browser.py ADDRESS DOWNLOADS CHOOSE

WebKitGTK as a plain browser, with none of the program's host: a window with
one web view on ADDRESS, in an ephemeral context. Each line on standard input
is a JSON string, the body of an async function to run in the page; each
answer is one line, "answer " and then {"ok": the JSON of its value} or
{"error": why it failed}, in the order of the lines. "ready" comes first,
once the page has loaded. A download is saved into the folder DOWNLOADS
under the name the page gave it, and then told as "downloaded " and the
JSON of that name (or "download-failed " and why); a file chooser is
answered with the file CHOOSE and told as "chose"; a question (confirm) is
answered OK and told as "asked " and the JSON of its text. It ends at the
end of its input."""

import json
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402


def say(line):
    print(line, flush=True)


def follow_download(download, downloads):
    def decide(download, name):
        download.set_allow_overwrite(True)
        download.set_destination(GLib.filename_to_uri(os.path.join(downloads, name), None))
        return True

    download.connect("decide-destination", decide)
    download.connect("finished", lambda d: say(
        "downloaded " + json.dumps(os.path.basename(GLib.filename_from_uri(d.get_destination())[0]))))
    download.connect("failed", lambda d, error: say("download-failed " + json.dumps(error.message)))


class Scripts:
    """Runs the scripts of standard input one after the other."""

    def __init__(self, view):
        self.view = view
        self.pending = b""
        self.queue = []
        self.running = False

    def start(self):
        GLib.io_add_watch(0, GLib.IO_IN | GLib.IO_HUP, self.read)

    def read(self, fd, condition):
        chunk = os.read(fd, 65536)
        if not chunk:
            self.queue.append(None)
            self.next()
            return False
        self.pending += chunk
        *lines, self.pending = self.pending.split(b"\n")
        self.queue.extend(json.loads(line) for line in lines if line.strip())
        self.next()
        return True

    def next(self):
        if self.running or not self.queue:
            return
        body = self.queue.pop(0)
        if body is None:
            Gtk.main_quit()
            return
        self.running = True
        self.view.call_async_javascript_function(body, -1, None, None, None, None, self.done)

    def done(self, view, result):
        try:
            value = view.call_async_javascript_function_finish(result)
            say("answer " + json.dumps({"ok": json.loads(value.to_json(0) or "null")}))
        except GLib.Error as error:
            say("answer " + json.dumps({"error": error.message}))
        self.running = False
        self.next()


def main(address, downloads, choose):
    context = WebKit2.WebContext.new_ephemeral()
    context.connect("download-started", lambda _, download: follow_download(download, downloads))
    view = WebKit2.WebView.new_with_context(context)

    def choose_file(_, request):
        request.select_files([choose])
        say("chose")
        return True

    view.connect("run-file-chooser", choose_file)

    def answer_question(_, dialog):
        if dialog.get_dialog_type() != WebKit2.ScriptDialogType.CONFIRM:
            return False
        dialog.confirm_set_confirmed(True)
        say("asked " + json.dumps(dialog.get_message()))
        return True

    view.connect("script-dialog", answer_question)
    scripts = Scripts(view)

    def loaded(_, event):
        if event == WebKit2.LoadEvent.FINISHED:
            say("ready")
            scripts.start()

    view.connect("load-changed", loaded)
    window = Gtk.Window()
    window.set_default_size(960, 735)
    window.add(view)
    window.show_all()
    view.load_uri(address)
    Gtk.main()
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
