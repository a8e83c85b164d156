#!/usr/bin/env python3
"""With the main window at the screen's top-left corner, "Function" > "Parabel Info" repaints
nothing of the plot: the info window stands far to the right, so the marks "Draw" left on the
plot stay. Run a number of times over, as the fault it guards against came about one run in
five (a manager's momentary report of a window's place taken as an area it uncovered).

    corner_repaint_e2e.py KURVIX_BINARY [--window-manager NAME] [--rounds N]
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atspi_reader  # noqa: E402

atspi_reader.run_under_system_python()

from atspi_reader import Reader, start_accessibility  # noqa: E402
from xdesktop import WINDOW_MANAGERS, Deadline, Desktop, DesktopError, Rect, expect  # noqa: E402
from xdesktop import run_and_report  # noqa: E402

CORNER = Rect(0, 0, 240, 160)


def top_level(desktop, pid, name):
    return next((w for w in desktop.windows_of(pid) if w.name == name and not w.override_redirect),
                None)


def corner_pixels(desktop, others):
    """The screen's corner, the parts under the windows in others (the entry window, whose
    caret blinks) left out."""
    image = desktop.screenshot()
    frames = [desktop.frame(w) for w in others]
    return bytes(b for y in range(CORNER.y, CORNER.y + CORNER.height)
                 for x in range(CORNER.x, CORNER.x + CORNER.width)
                 if not any(f.contains(x, y) for f in frames)
                 for b in image.data[3 * (y * image.width + x):3 * (y * image.width + x + 1)])


def settled_corner(desktop, others):
    """The corner of the screen once two screenshots in a row agree."""
    last = [None]

    def same():
        now = corner_pixels(desktop, others)
        if now == last[0]:
            return now
        last[0] = now
        return None

    return desktop.wait_for(same, "the screen's corner to settle", 10, interval=0.1)


def run(binary, manager, rounds):
    desktop = Desktop(Deadline(60 + 8 * rounds), window_manager=manager)
    try:
        start_accessibility(desktop)
        app = desktop.start([binary], extra_env={"QT_QPA_PLATFORM": "xcb"})
        reader = Reader(desktop, app.pid)
        reader.wait_application()
        reader.wait_window("Kurvix", 15)
        main = desktop.wait_for(lambda: top_level(desktop, app.pid, "Kurvix"), "the main window",
                                10)
        # Its frame's corner at the screen's (the secondary windows keep the places they got
        # next to where the manager first put it, the info window far to the right).
        frame = desktop.frame(main)
        desktop.run(["xdotool", "windowmove", "--sync", str(main.wid), str(main.rect.x - frame.x),
                     str(main.rect.y - frame.y)], check=False)
        main = desktop.wait_for(
            lambda: (lambda w: w if w and (desktop.frame(w).x, desktop.frame(w).y) == (0, 0)
                     else None)(top_level(desktop, app.pid, "Kurvix")),
            "the main window's frame at the screen's corner", 10)
        # "Function" > "Normal" > "Parabel", the example typed in, "Draw": the info window opens.
        reader.draw_example_parabola()
        parabel = reader.window("Parabel")
        draw = reader.find(parabel, role=reader.pyatspi.ROLE_PUSH_BUTTON, name="Draw")
        for round_ in range(1, rounds + 1):
            reader.act(draw, "Press")
            info = desktop.wait_for(lambda: top_level(desktop, app.pid, "Parabel Info"),
                                    "the info window", 10)
            expect(not desktop.frame(info).intersects(CORNER),
                   f"the info window {desktop.frame(info)} lies over the screen's corner")
            others = [w for w in desktop.windows_of(app.pid)
                      if w.name != "Kurvix" and not w.override_redirect]
            before = settled_corner(desktop, others)
            reader.menu_command(("Function", "Parabel Info"))
            desktop.wait_for(lambda: (lambda w: w and desktop.active_window() == w.wid)(
                top_level(desktop, app.pid, "Parabel Info")),
                "the info window active again", 10)
            after = settled_corner(desktop, others)
            if after != before:
                desktop.save_screenshot(CORNER, os.path.abspath("e2e-failure.png"))
                raise DesktopError(f'round {round_}: "Parabel Info" repainted the plot at the '
                                   f"screen's corner {CORNER}, which no window uncovered "
                                   "(e2e-failure.png)")
        print(f"{manager}: {rounds} rounds, the plot at the corner kept the marks of Draw")
        reader.menu_command(("File", "Exit"))
        app.wait(timeout=desktop.deadline.limit(10))
    finally:
        desktop.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--window-manager", default="openbox", choices=sorted(WINDOW_MANAGERS))
    parser.add_argument("--rounds", type=int, default=60)
    args = parser.parse_args()
    return run_and_report(lambda: run(os.path.abspath(args.binary), args.window_manager,
                                      args.rounds))


if __name__ == "__main__":
    sys.exit(main())
