#!/usr/bin/python3
"""Sends an X window the requests a window manager's title-bar buttons stand for.
  wm_message.py close WINDOW_ID     WM_DELETE_WINDOW, as the manager's close button sends it to
                                    the program (ICCCM 4.2.8.1)
  wm_message.py maximise WINDOW_ID  _NET_WM_STATE add MAXIMIZED_HORZ and MAXIMIZED_VERT, as a
                                    pager or the program itself asks the manager (EWMH)"""
import ctypes
import sys

CLIENT_MESSAGE = 33
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
SUBSTRUCTURE_REDIRECT_MASK = 1 << 20
NET_WM_STATE_ADD = 1
SOURCE_PAGER = 2


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("close", "maximise"):
        sys.exit(__doc__)
    window = int(sys.argv[2], 0)
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("wm_message.py: cannot open the display")
    atom = lambda name: x11.XInternAtom(display, name, 0)
    event = XEvent()
    event.xclient.type = CLIENT_MESSAGE
    event.xclient.window = window
    event.xclient.format = 32
    if sys.argv[1] == "close":
        event.xclient.message_type = atom(b"WM_PROTOCOLS")
        event.xclient.data[0] = atom(b"WM_DELETE_WINDOW")
        event.xclient.data[1] = 0  # CurrentTime
        target, mask = window, 0
    else:
        event.xclient.message_type = atom(b"_NET_WM_STATE")
        event.xclient.data[0] = NET_WM_STATE_ADD
        event.xclient.data[1] = atom(b"_NET_WM_STATE_MAXIMIZED_HORZ")
        event.xclient.data[2] = atom(b"_NET_WM_STATE_MAXIMIZED_VERT")
        event.xclient.data[3] = SOURCE_PAGER
        target = x11.XDefaultRootWindow(display)
        mask = SUBSTRUCTURE_NOTIFY_MASK | SUBSTRUCTURE_REDIRECT_MASK
    if not x11.XSendEvent(display, target, 0, mask, ctypes.byref(event)):
        sys.exit("wm_message.py: the message could not be sent")
    x11.XFlush(display)
    x11.XCloseDisplay(display)


if __name__ == "__main__":
    main()
