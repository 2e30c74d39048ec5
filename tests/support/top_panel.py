#!/usr/bin/python3
"""top_panel.py HEIGHT

A desktop's top panel as the window manager sees it: a dock window across the
top of the screen that reserves HEIGHT pixels (_NET_WM_STRUT_PARTIAL), so
that the work area starts below it. Runs until it is ended. Prints "ready"
once the window is mapped."""

import ctypes
import ctypes.util
import signal
import sys

x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCreateSimpleWindow.restype = ctypes.c_ulong
x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                    ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                    ctypes.c_ulong]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

PROP_MODE_REPLACE = 0


def main(height):
    display = x11.XOpenDisplay(None)
    if not display:
        print("top_panel.py: cannot open the display", file=sys.stderr)
        return 1
    root = x11.XDefaultRootWindow(display)
    width = x11.XDisplayWidth(display, 0)
    # The strut reserves the space; the window itself is kept to one row, so
    # that it covers nothing in screenshots.
    window = x11.XCreateSimpleWindow(display, root, 0, 0, width, 1, 0, 0, 0)

    def atom(name):
        return x11.XInternAtom(display, name.encode(), 0)

    def set_cardinals(name, kind, values):
        array = (ctypes.c_long * len(values))(*values)  # format 32 is a C long
        x11.XChangeProperty(display, window, atom(name), atom(kind), 32, PROP_MODE_REPLACE,
                            array, len(values))

    set_cardinals("_NET_WM_WINDOW_TYPE", "ATOM", [atom("_NET_WM_WINDOW_TYPE_DOCK")])
    # left, right, top, bottom, then each side's start and end.
    set_cardinals("_NET_WM_STRUT_PARTIAL", "CARDINAL",
                  [0, 0, height, 0, 0, 0, 0, 0, 0, width - 1, 0, 0])
    set_cardinals("_NET_WM_STRUT", "CARDINAL", [0, 0, height, 0])
    x11.XMapWindow(display, window)
    x11.XSync(display, 0)
    print("ready", flush=True)
    signal.sigwait({signal.SIGTERM, signal.SIGINT})
    return 0


if __name__ == "__main__":
    signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTERM, signal.SIGINT})
    sys.exit(main(int(sys.argv[1])))
