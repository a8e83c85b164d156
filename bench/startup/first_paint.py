#!/usr/bin/env python3
"""Start-up time to the first painted grid and peak memory of two programs, measured alike.

    first_paint.py [--runs N] PROGRAM FLOOR

Both run on the X server named by DISPLAY, with no window manager, one at a time, in pairs: each
pair starts one program and then the other, the first program first in every other pair (after
one unmeasured start of each, to warm the file and font caches). For every start:

- time: from just before the process is created until its top-level window (found by its
  _NET_WM_PID) is viewable and shows the grid: the pixel 2 rows above the window's bottom in
  its middle column is black (the vertical axis) and the one 40 pixels to its left is grey (a
  grid line). The screen is polled every millisecond through Xlib, so the figure includes the
  delay until the X server has the painted pixels, as a user would see them.
- memory: the peak resident set size of the process (ru_maxrss from wait4), after it has been
  asked to close its window with WM_DELETE_WINDOW a short while after the first paint.

It prints the median of each figure per program and the ratios PROGRAM / FLOOR. The start-up
ratio is the median of the pairs' ratios: the two starts of a pair run a moment apart, on the
machine in the same state, so a slow spell (other load, a core's clock) changes both, where it
moves one program's median and not the other's. The ratio of the two medians is printed as well.
Only the standard library is used; Xlib is reached through ctypes.
"""

import argparse
import ctypes
import ctypes.util
import os
import signal
import statistics
import subprocess
import sys
import time

BLACK = 0x000000
GREY = 0x808080
IS_VIEWABLE = 2
Z_PIXMAP = 2
CLIENT_MESSAGE = 33
ANY_PROPERTY_TYPE = 0
SETTLE_SECONDS = 0.3
TIMEOUT_SECONDS = 20


class WindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
        ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("class_", ctypes.c_int),
        ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
        ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
        ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
        ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
        ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p),
    ]


class ClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
        # XEvent is a union of 24 longs; the rest pads this member to its size.
        ("pad", ctypes.c_long * 12),
    ]


ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


class Xlib:
    """The few Xlib calls the probe needs, on one connection."""

    def __init__(self):
        path = ctypes.util.find_library("X11") or "libX11.so.6"
        x = ctypes.CDLL(path)
        ul, vp, ci = ctypes.c_ulong, ctypes.c_void_p, ctypes.c_int
        x.XOpenDisplay.restype = vp
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ul
        x.XDefaultRootWindow.argtypes = [vp]
        x.XInternAtom.restype = ul
        x.XInternAtom.argtypes = [vp, ctypes.c_char_p, ci]
        x.XQueryTree.argtypes = [vp, ul, ctypes.POINTER(ul), ctypes.POINTER(ul),
                                 ctypes.POINTER(ctypes.POINTER(ul)), ctypes.POINTER(ctypes.c_uint)]
        x.XGetWindowAttributes.argtypes = [vp, ul, ctypes.POINTER(WindowAttributes)]
        x.XGetWindowProperty.argtypes = [vp, ul, ul, ctypes.c_long, ctypes.c_long, ci, ul,
                                         ctypes.POINTER(ul), ctypes.POINTER(ci),
                                         ctypes.POINTER(ul), ctypes.POINTER(ul),
                                         ctypes.POINTER(ctypes.c_void_p)]
        x.XGetImage.restype = vp
        x.XGetImage.argtypes = [vp, ul, ci, ci, ctypes.c_uint, ctypes.c_uint, ul, ci]
        x.XGetPixel.restype = ul
        x.XGetPixel.argtypes = [vp, ci, ci]
        x.XDestroyImage.argtypes = [vp]
        x.XFree.argtypes = [vp]
        x.XSendEvent.argtypes = [vp, ul, ci, ctypes.c_long, vp]
        x.XFlush.argtypes = [vp]
        x.XSync.argtypes = [vp, ci]
        x.XCloseDisplay.argtypes = [vp]
        self.x = x
        # A window may vanish between two calls; its errors are expected and ignored.
        self.handler = ERROR_HANDLER(lambda display, event: 0)
        x.XSetErrorHandler(self.handler)
        self.display = x.XOpenDisplay(None)
        if not self.display:
            raise SystemExit("first_paint.py: cannot open the X display " +
                             os.environ.get("DISPLAY", "(DISPLAY is not set)"))
        self.root = x.XDefaultRootWindow(self.display)
        self.pid_atom = x.XInternAtom(self.display, b"_NET_WM_PID", 0)
        self.protocols_atom = x.XInternAtom(self.display, b"WM_PROTOCOLS", 0)
        self.delete_atom = x.XInternAtom(self.display, b"WM_DELETE_WINDOW", 0)

    def top_level_windows(self):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        if not self.x.XQueryTree(self.display, self.root, ctypes.byref(root), ctypes.byref(parent),
                                 ctypes.byref(children), ctypes.byref(count)):
            return []
        windows = [children[i] for i in range(count.value)]
        if children:
            self.x.XFree(children)
        return windows

    def pid_of(self, window):
        actual_type, actual_format = ctypes.c_ulong(), ctypes.c_int()
        items, after = ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        status = self.x.XGetWindowProperty(
            self.display, window, self.pid_atom, 0, 1, 0, ANY_PROPERTY_TYPE,
            ctypes.byref(actual_type), ctypes.byref(actual_format), ctypes.byref(items),
            ctypes.byref(after), ctypes.byref(data))
        pid = None
        if status == 0 and data.value:
            if items.value == 1 and actual_format.value == 32:
                pid = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[0]
            self.x.XFree(data)
        return pid

    def attributes(self, window):
        attrs = WindowAttributes()
        if not self.x.XGetWindowAttributes(self.display, window, ctypes.byref(attrs)):
            return None
        return attrs

    def pixel(self, x, y):
        image = self.x.XGetImage(self.display, self.root, x, y, 1, 1, ~0 & 0xFFFFFFFF, Z_PIXMAP)
        if not image:
            return None
        value = self.x.XGetPixel(image, 0, 0) & 0xFFFFFF
        self.x.XDestroyImage(image)
        return value

    def ask_to_close(self, window):
        event = ClientMessageEvent(type=CLIENT_MESSAGE, window=window,
                                   message_type=self.protocols_atom, format=32)
        event.data[0] = self.delete_atom
        self.x.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        self.x.XFlush(self.display)


def shows_grid(xlib, window):
    attrs = xlib.attributes(window)
    if not attrs or attrs.map_state != IS_VIEWABLE or attrs.width < 100 or attrs.height < 10:
        return False
    # Without a window manager the top-level window's position is its place on the screen.
    axis_x, row = attrs.x + attrs.width // 2, attrs.y + attrs.height - 3
    return xlib.pixel(axis_x, row) == BLACK and xlib.pixel(axis_x - 40, row) == GREY


def measure_once(xlib, binary):
    """Returns (seconds to the first painted grid, peak RSS in bytes)."""
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    started = time.monotonic()
    process = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    painted, window = None, None
    try:
        while painted is None:
            if time.monotonic() - started > TIMEOUT_SECONDS:
                raise SystemExit(f"first_paint.py: {binary} showed no grid in {TIMEOUT_SECONDS} s")
            if process.poll() is not None:
                raise SystemExit(f"first_paint.py: {binary} ended with status {process.returncode}")
            for w in xlib.top_level_windows():
                if xlib.pid_of(w) == process.pid and shows_grid(xlib, w):
                    painted, window = time.monotonic() - started, w
                    break
            else:
                time.sleep(0.001)
        time.sleep(SETTLE_SECONDS)
        xlib.ask_to_close(window)
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            pid, status, usage = os.wait4(process.pid, os.WNOHANG)
            if pid:
                break
            time.sleep(0.01)
        else:
            process.send_signal(signal.SIGKILL)
            pid, status, usage = os.wait4(process.pid, 0)
            print(f"  ({os.path.basename(binary)} did not close its window; killed)",
                  file=sys.stderr)
        process.returncode = os.waitstatus_to_exitcode(status)
        return painted, usage.ru_maxrss * 1024
    finally:
        if process.returncode is None:
            process.kill()
            process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=101, help="pairs of measured starts")
    parser.add_argument("program")
    parser.add_argument("floor")
    args = parser.parse_args()
    xlib = Xlib()
    programs = [os.path.abspath(args.program), os.path.abspath(args.floor)]
    for binary in programs:
        measure_once(xlib, binary)
    times = {b: [] for b in programs}
    peaks = {b: [] for b in programs}
    for pair in range(args.runs):
        for binary in programs if pair % 2 == 0 else reversed(programs):
            seconds, rss = measure_once(xlib, binary)
            times[binary].append(seconds)
            peaks[binary].append(rss)
    print(f"{args.runs} starts of each; medians, with the range in brackets")
    medians = {}
    for binary in programs:
        t, m = statistics.median(times[binary]), statistics.median(peaks[binary])
        medians[binary] = (t, m)
        print(f"  {os.path.basename(binary):<14} first paint {t * 1000:6.1f} ms "
              f"[{min(times[binary]) * 1000:.1f}, {max(times[binary]) * 1000:.1f}]   "
              f"peak RSS {m / 2**20:5.1f} MiB "
              f"[{min(peaks[binary]) / 2**20:.1f}, {max(peaks[binary]) / 2**20:.1f}]")
    (t_program, m_program), (t_floor, m_floor) = medians[programs[0]], medians[programs[1]]
    pair_ratios = [p / f for p, f in zip(times[programs[0]], times[programs[1]])]
    print(f"start-up ratio {os.path.basename(programs[0])}/{os.path.basename(programs[1])}: "
          f"{statistics.median(pair_ratios):.2f} (median of the pairs; "
          f"ratio of the medians {t_program / t_floor:.2f})")
    print(f"memory ratio   {os.path.basename(programs[0])}/{os.path.basename(programs[1])}: "
          f"{m_program / m_floor:.2f}")


if __name__ == "__main__":
    main()
