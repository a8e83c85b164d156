#!/usr/bin/env python3
"""The real program on a Wayland session: a headless weston with XWayland, driven through
AT-SPI (a Wayland client cannot be driven by X tools, and a screen reader's actions work the
same on both platforms).

  1. With WAYLAND_DISPLAY, XDG_SESSION_TYPE=wayland and DISPLAY set and no platform chosen, the
     program comes up as an X client of XWayland, opens its secondary windows and ends by
     "File" > "Exit"; the info window and an entry window start next to the main window
     (with --first-places: exactly at their places).
  2. With QT_QPA_PLATFORM=wayland it runs as a Wayland client: it draws the example parabola
     (its roots reach the info memo) and ends cleanly by "File" > "Exit".
  3. On a Wayland session without an X display it chooses Wayland itself and does the same;
     so it does when the X display named does not answer.

    wayland_e2e.py KURVIX_BINARY [--first-places]

Run 1 checks that the info window and the entry window start next to the main window;
with --first-places it checks their places exactly. weston takes the place a client asks for a
window as the corner of the frame it draws, and announces no frame
(_NET_FRAME_EXTENTS): the program cannot know that frame, so the places are off by it (6 px
right, 27 px down) and the test command runs without --first-places.

Each run is a process of its own: the AT-SPI library stays with the first bus it meets.
"""

import os
import re
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atspi_reader  # noqa: E402

atspi_reader.run_under_system_python()

from atspi_reader import Reader, start_accessibility  # noqa: E402
from xdesktop import Deadline, Desktop, DesktopError, expect  # noqa: E402

RUN_SECONDS = 60
# The sides of a window frame are narrower than this; the bottom of the caption is lower.
MAX_FRAME_SIDE = 8
# A frame's top edge with its caption is lower than this.
MAX_CAPTION = 32


class WaylandDesktop(Desktop):
    """A headless weston of its own, with XWayland unless told otherwise; stop() ends it."""

    def __init__(self, deadline, xwayland=True, width=1280, height=1024):
        self.deadline = deadline
        self.window_manager = "weston"
        self.processes = []
        self.runtime_dir = tempfile.mkdtemp(prefix="kurvix-wayland-")
        self.env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME",
                     "XAUTHORITY", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP"):
            self.env.pop(name, None)
        self.env["XDG_RUNTIME_DIR"] = self.runtime_dir
        log = os.path.join(self.runtime_dir, "weston.log")
        socket = "kurvix-wayland"
        argv = ["weston", "--backend=headless-backend.so", f"--socket={socket}",
                f"--width={width}", f"--height={height}", "--idle-time=0", f"--log={log}"]
        if xwayland:
            argv.append("--xwayland")
        self.start(argv, quiet=True)
        self.wait_for(lambda: os.path.exists(os.path.join(self.runtime_dir, socket)),
                      "weston's socket", 10)
        self.env["WAYLAND_DISPLAY"] = socket
        self.env["XDG_SESSION_TYPE"] = "wayland"
        if xwayland:
            # weston picks a free X display number for XWayland and names it in its log.
            def display():
                with open(log, errors="replace") as text:
                    match = re.search(r"xserver listening on display (:\d+)", text.read())
                return match.group(1) if match else None

            self.env["DISPLAY"] = self.wait_for(display, "XWayland's display", 10)


def start_program(desktop, binary, extra_env):
    start_accessibility(desktop)
    app = desktop.start([binary], extra_env=extra_env)
    reader = Reader(desktop, app.pid)
    reader.wait_application()
    reader.wait_window("Kurvix", 15)
    return app, reader


def end_by_exit(desktop, app, reader):
    reader.menu_command(("File", "Exit"))
    try:
        status = app.wait(timeout=desktop.deadline.limit(10))
    except Exception:
        raise DesktopError('the program did not end after "File" > "Exit"') from None
    expect(status == 0, f'the program ended with status {status} after "File" > "Exit"')


def x_windows(desktop, app):
    if "DISPLAY" not in desktop.env:
        return []
    return [w for w in desktop.windows_of(app.pid) if not w.override_redirect]


def on_xwayland(binary, check_places):
    desktop = WaylandDesktop(Deadline(RUN_SECONDS))
    try:
        app, reader = start_program(desktop, binary, {})
        main = desktop.wait_for(
            lambda: next((w for w in x_windows(desktop, app) if w.name == "Kurvix"), None),
            "the main window on XWayland", 10)
        print(f"the main window is an X client of XWayland on {desktop.env['DISPLAY']}: {main}")
        # As a person would, the commands come a moment after the window is seen: the program
        # places the other windows once it knows where the main window is.
        time.sleep(1)
        reader.menu_command(("Function", "Parabel Info"))
        reader.wait_window("Parabel Info")
        reader.menu_command(("Function", "Normal", "Parabel"))
        reader.wait_window("Parabel")

        def placed():
            found = {w.name: w for w in x_windows(desktop, app)}
            return found if {"Kurvix", "Parabel Info", "Parabel"} <= found.keys() else None

        windows = desktop.wait_for(placed, "the two secondary windows on XWayland", 10)
        # The compositor settles the windows a moment after they are mapped.
        time.sleep(0.3)
        windows = placed()
        m, info, entry = (windows[n].rect for n in ("Kurvix", "Parabel Info", "Parabel"))
        print(f"on XWayland: main window {m}, info window {info}, entry window {entry}")
        # weston takes the place asked for a window as its frame's corner and announces no
        # frame: the secondary windows start next to the main window, off by weston's frame.
        dx, dy = entry.x - m.x, entry.y - m.y
        expect(10 <= dx <= 10 + MAX_FRAME_SIDE and 50 <= dy <= 50 + MAX_CAPTION,
               f"the entry window's client area is at {entry}, the main window's at {m}: not "
               "next to its top left corner")
        gap = (m.x + m.width) - (info.x + info.width)
        expect(10 <= info.y - m.y <= 10 + MAX_CAPTION and
               10 - MAX_FRAME_SIDE <= gap <= 10 + 2 * MAX_FRAME_SIDE,
               f"the info window's client area is at {info}, the main window's at {m}: not "
               "next to its top right corner")
        print(f"the entry window is {dx} right of and {dy} below the main window, the info "
              f"window {info.y - m.y} below it with its right edge {gap} px inside")
        if not check_places:
            end_by_exit(desktop, app, reader)
            print('"File" > "Exit" ended the program with status 0')
            return
        # Every frame alike: client areas are offset from each other as the frames are.
        expect((entry.x - m.x, entry.y - m.y) == (10, 50),
               f"the entry window's client area is at {entry}, the main window's at {m}: "
               "not 10 right of and 50 below it")
        expect(info.y - m.y == 10, f"the info window's client area is at {info}, the main "
               f"window's at {m}: not 10 below it")
        gap = (m.x + m.width) - (info.x + info.width)
        expect(10 <= gap <= 10 + 2 * MAX_FRAME_SIDE,
               f"the info window's right edge is {gap} px left of the main window's client "
               "area, not 10 px with its frame")
        print(f"first places hold: the main window where weston put it ({m}), the entry "
              f"window 10 right of and 50 below it, the info window 10 below it with its "
              f"client area {gap} px inside the main window's right edge")
        end_by_exit(desktop, app, reader)
        print('"File" > "Exit" ended the program with status 0')
    finally:
        desktop.stop()


def on_wayland(binary, xwayland, extra_env, what):
    desktop = WaylandDesktop(Deadline(RUN_SECONDS), xwayland=xwayland)
    try:
        app, reader = start_program(desktop, binary, extra_env)
        expect(not x_windows(desktop, app), f"{what}: the program opened X windows")
        lines = reader.draw_example_parabola()
        expect(lines[-3:] == ["", "root 1: 1.00000000", "root 2: 2.00000000"],
               f"{what}: the info memo reads {lines}")
        expect(app.poll() is None, f"{what}: the program ended after Draw")
        end_by_exit(desktop, app, reader)
        print(f"{what}: drew the example parabola (root 1: 1.00000000, root 2: 2.00000000) "
              'and ended with status 0 by "File" > "Exit"')
    finally:
        desktop.stop()


def main():
    check_places = "--first-places" in sys.argv
    if check_places:
        sys.argv.remove("--first-places")
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
    binary = os.path.abspath(sys.argv[1])
    started = time.monotonic()
    runs = [
        ("XWayland by default", lambda: on_xwayland(binary, check_places)),
        ("QT_QPA_PLATFORM=wayland",
         lambda: on_wayland(binary, True, {"QT_QPA_PLATFORM": "wayland"},
                            "QT_QPA_PLATFORM=wayland")),
        ("Wayland without XWayland",
         lambda: on_wayland(binary, False, {}, "a Wayland session without XWayland")),
        # A host name under the reserved top-level domain never resolves.
        ("an X display that does not answer",
         lambda: on_wayland(binary, False, {"DISPLAY": "kurvix.invalid:0"},
                            "a Wayland session whose X display does not answer")),
    ]
    if len(sys.argv) == 3:
        name, run = runs[int(sys.argv[2])]
        try:
            run()
        except DesktopError as error:
            print(f"FAILED ({name}): {error}", file=sys.stderr)
            return 1
        return 0
    failed = 0
    for index in range(len(runs)):
        sys.stdout.flush()
        extra = ["--first-places"] if check_places else []
        if subprocess.run([sys.executable, os.path.abspath(__file__), binary, str(index), *extra],
                          timeout=RUN_SECONDS + 30).returncode != 0:
            failed += 1
    print(f"{len(runs) - failed} of {len(runs)} Wayland runs passed in "
          f"{time.monotonic() - started:.1f} s")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
