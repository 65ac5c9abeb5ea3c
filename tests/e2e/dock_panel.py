#!/usr/bin/env python3
"""Puts a panel along the right edge of the X screen, as a desktop's dock does: a dock window that
reserves its strip with _NET_WM_STRUT_PARTIAL, from which the window manager works out the work
area it publishes (_NET_WORKAREA) and Qt takes as the screen's available area. It prints its window's
id and stays until it is killed. Only libX11 is needed, through ctypes."""

import ctypes
import sys
import time

width = int(sys.argv[1])
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XDefaultScreen.argtypes = [ctypes.c_void_p]
x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCreateSimpleWindow.restype = ctypes.c_ulong
x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                    ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                    ctypes.c_ulong]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("dock_panel.py: cannot open the display")
screen = x11.XDefaultScreen(display)
screen_width = x11.XDisplayWidth(display, screen)
screen_height = x11.XDisplayHeight(display, screen)
panel = x11.XCreateSimpleWindow(display, x11.XDefaultRootWindow(display), screen_width - width, 0,
                                width, screen_height, 0, 0, 0)


def atom(name):
    return x11.XInternAtom(display, name.encode(), 0)


def set_property(name, kind, values):
    # Format 32 properties are passed as C longs.
    array = (ctypes.c_long * len(values))(*values)
    x11.XChangeProperty(display, panel, atom(name), atom(kind), 32, 0, array, len(values))


# Where the panel lies, given by the user (USPosition, USSize), so that the window manager leaves
# it there rather than placing it as it would a new window.
set_property("WM_NORMAL_HINTS", "WM_SIZE_HINTS",
             [1 | 2, screen_width - width, 0, width, screen_height] + [0] * 13)
set_property("_NET_WM_WINDOW_TYPE", "ATOM", [atom("_NET_WM_WINDOW_TYPE_DOCK")])
# Left, right, top, bottom; then the start and end of each strip along its edge.
set_property("_NET_WM_STRUT_PARTIAL", "CARDINAL",
             [0, width, 0, 0, 0, 0, 0, screen_height - 1, 0, 0, 0, 0])
set_property("_NET_WM_STRUT", "CARDINAL", [0, width, 0, 0])
x11.XMapWindow(display, panel)
x11.XFlush(display)
print(f"0x{panel:x}", flush=True)
while True:
    time.sleep(3600)
