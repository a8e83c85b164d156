#!/usr/bin/env python3
"""The program's icon as the window manager gets it: each of the eight windows, opened from
the menu, carries _NET_WM_ICON with the 16, 24, 32, 48 and 256 pixel images. With
--screenshots DIR it also writes the title bars and the window manager's Alt+Tab list.

Menu commands go through AT-SPI, as a screen reader gives them.

    window_icon_e2e.py KURVIX_BINARY [--window-manager NAME] [--screenshots DIR]
"""

import argparse
import os
import re
import signal
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atspi_reader  # noqa: E402

atspi_reader.run_under_system_python()

from atspi_reader import Reader, start_accessibility  # noqa: E402
from xdesktop import WINDOW_MANAGERS, Deadline, Desktop, DesktopError, Rect, expect  # noqa: E402

RUN_SECONDS = 60
SIZES = [(16, 16), (24, 24), (32, 32), (48, 48), (256, 256)]

# Each window with the menu command that shows it; the main window is there from the start.
# The entry windows of a kind share a caption, and one hides the other.
COMMANDS = [
    (None, "Kurvix"),
    (("Function", "Normal", "Parabel"), "Parabel"),
    (("Function", "Normal", "Line"), "Line"),
    (("Function", "Normal", "Ellipse"), "Ellipse"),
    (("Function", "Fraction", "Parabel"), "Parabel"),
    (("Function", "Fraction", "Line"), "Line"),
    (("Function", "Parabel Info"), "Parabel Info"),
    (("Help", "About Kurvix"), "About Kurvix"),
]


def icon_sizes(desktop, window):
    """The sizes of the images in the window's _NET_WM_ICON, in their order."""
    # Every byte of the property: xprop cuts long ones short by default.
    out = desktop.run(["xprop", "-len", "16777216", "-id", str(window.wid), "-notype",
                       "_NET_WM_ICON"], check=False)
    return [(int(w), int(h)) for w, h in re.findall(r"Icon \((\d+) x (\d+)\)", out)]


def run(binary, manager, screenshots):
    desktop = Desktop(Deadline(RUN_SECONDS), window_manager=manager)
    try:
        start_accessibility(desktop)
        app = desktop.start([binary], extra_env={"QT_QPA_PLATFORM": "xcb"})
        reader = Reader(desktop, app.pid)
        reader.wait_application()
        reader.wait_window("Kurvix", 15)

        def shown(name, old):
            for w in desktop.windows_of(app.pid):
                if w.name == name and not w.override_redirect and w.wid not in old:
                    return w
            return None

        seen = {}
        for path, name in COMMANDS:
            if path:
                reader.menu_command(path)
                reader.wait_window(name)
            window = desktop.wait_for(lambda: shown(name, seen), f'a new "{name}" window', 5)
            sizes = desktop.wait_for(lambda: icon_sizes(desktop, window),
                                     f'_NET_WM_ICON on "{name}"', 5)
            expect(sizes == SIZES, f'"{name}" ({" > ".join(path or ("start",))}) has icons '
                   f"{sizes}, not {SIZES}")
            seen[window.wid] = name
            print(f"{manager}: {' > '.join(path or ('start',))}: {window.wid:#x} {name!r} "
                  f"carries _NET_WM_ICON {', '.join(f'{w}x{h}' for w, h in sizes)}")
        expect(len(seen) == len(COMMANDS), f"{len(seen)} windows seen, not {len(COMMANDS)}")

        if screenshots:
            os.makedirs(screenshots, exist_ok=True)
            # The About box is open in front; its title bar and the main window's.
            time.sleep(0.3)
            desktop.save_screenshot(Rect(0, 0, 1280, 1024),
                                    os.path.join(screenshots, f"{manager}-windows.png"))
            desktop.run(["xdotool", "keydown", "alt", "key", "Tab"])
            time.sleep(0.5)
            desktop.save_screenshot(Rect(0, 0, 1280, 1024),
                                    os.path.join(screenshots, f"{manager}-alt-tab.png"))
            desktop.run(["xdotool", "keyup", "alt"])
            print(f"{manager}: screenshots in {screenshots}")
    finally:
        desktop.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--window-manager", default="openbox", choices=sorted(WINDOW_MANAGERS))
    parser.add_argument("--screenshots")
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
    started = time.monotonic()
    try:
        run(os.path.abspath(args.binary), args.window_manager, args.screenshots)
    except DesktopError as error:
        print(f"FAILED ({args.window_manager}): {error}", file=sys.stderr)
        return 1
    print(f"passed in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
