#!/usr/bin/env python3
"""Press a key in an X window and time how long until the window's top and bottom pixel rows are
wholly one colour (the main menu's background): prints the milliseconds.

    x_key_latency.py WINDOW KEYSYM RRGGBB [timeout_s]

The key goes through the XTest extension, as a keyboard's would; the rows are read with
XGetImage, which costs about a millisecond, so the time is good to a millisecond or two.
"""
import ctypes
import ctypes.util
import sys
import time


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_uint8)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("rest", ctypes.c_char * 256)]


def main():
    window, keysym, colour = int(sys.argv[1], 0), sys.argv[2].encode(), int(sys.argv[3], 16)
    timeout = float(sys.argv[4]) if len(sys.argv) > 4 else 30.0
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XFree.argtypes = [ctypes.c_void_p]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

    dpy = x11.XOpenDisplay(None)
    if not dpy:
        sys.exit("cannot open the display")
    attrs = XWindowAttributes()
    x11.XGetWindowAttributes(dpy, window, ctypes.byref(attrs))
    width, height = attrs.width, attrs.height

    def row_is_colour(y):
        img = x11.XGetImage(dpy, window, 0, y, width, 1, 0xFFFFFFFF, 2)  # ZPixmap
        if not img:
            return False
        im = img.contents
        ok = im.bits_per_pixel == 32
        if ok:
            row = ctypes.string_at(im.data, width * 4)
            blue, green, red = colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF
            ok = row[0::4] == bytes([blue]) * width and row[1::4] == bytes([green]) * width \
                and row[2::4] == bytes([red]) * width
        x11.XFree(im.data)
        x11.XFree(img)
        return ok

    code = x11.XKeysymToKeycode(dpy, x11.XStringToKeysym(keysym))
    start = time.monotonic()
    xtst.XTestFakeKeyEvent(dpy, code, 1, 0)
    xtst.XTestFakeKeyEvent(dpy, code, 0, 0)
    x11.XSync(dpy, 0)
    while not (row_is_colour(0) and row_is_colour(height - 1)):
        if time.monotonic() - start > timeout:
            sys.exit("timed out")
        time.sleep(0.0005)
    print(f"{(time.monotonic() - start) * 1000:.0f}")


main()
