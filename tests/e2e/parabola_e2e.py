#!/usr/bin/env python3
"""End to end under a real X server: the user draws y = x^2 - 3x + 2 with the mouse and the
keyboard, reads its roots from the info window through the clipboard, minimises windows and
brings them back, opens the About box, and leaves by the menu. On the way the outer windows
(window-manager frames included) are measured: the main window where the manager put it, the
others placed next to it, the info window's designed outer size, the About box centred.

    parabola_e2e.py KURVIX_BINARY [--screenshot FILE] [--scale FACTOR] [--window-manager NAME]

--scale runs the program with that Qt scale factor: the plot still has 40 device pixels per
unit, the designed windows grow in proportion. With KURVIX_WRITE_SCREENSHOTS=1 (and no scale)
it also writes FILE: the main window with the parabola, the "Parabel" window and the
"Parabel Info" window.
"""

import argparse
import os
import sys
import time

# The source tree stays free of compiled files.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xdesktop import (BLACK, GREY, WINDOW_MANAGERS, Deadline, Desktop, DesktopError,  # noqa: E402
                      Rect, is_dark, run_and_report)

RUN_SECONDS = 50
GRID = 40
MENU_BAR = ("File", "Function", "Help")
# The text rows of each popup the run opens, top to bottom (the separator has no text).
MENUS = {
    "File": ("Exit",),
    "Function": ("Normal", "Fraction", "Parabel Info"),
    "Normal": ("Parabel", "Line", "Ellipse"),
    "Help": ("About Kurvix",),
}
# Qt's logical density on this X server (no Xft.dpi): the windows are designed at 120.
LOGICAL_DPI = 96
SCREEN = (1280, 1024)
# One file for each way of running, so that runs side by side keep their own.
FAILURE_SHOT = "e2e-failure-{window_manager}-scale-{scale}.png"


class Plot:
    """The plot frame on the screen: the main window's client area below its menu bar."""

    def __init__(self, left, top, width, height):
        self.left, self.top, self.width, self.height = left, top, width, height
        self.cx = left + width // 2
        self.cy = top + height // 2

    def contains(self, x, y):
        return self.left <= x < self.left + self.width and self.top <= y < self.top + self.height


def find_plot(image, main):
    """Locates the plot frame from the empty grid of the first paint: the vertical axis in the
    middle column reaches the bottom, and the grid line 40 pixels right of it runs grey from the
    row below the frame's top rim down to the bottom. Returns None until the grid is painted."""
    r = main.rect
    axis_x = r.x + r.width // 2
    bottom = r.y + r.height - 2
    if r.width < 2 * GRID + 4 or image.pixel(axis_x, bottom) != BLACK:
        return None
    grid_x = axis_x + GRID
    if image.pixel(grid_x, bottom) != GREY:
        return None
    row = bottom
    while row > r.y and image.pixel(grid_x, row - 1) == GREY:
        row -= 1
    top = row - 1  # the rim row, which grid lines leave alone
    plot = Plot(r.x, top, r.width, r.y + r.height - top)
    if image.pixel(plot.cx - 20, plot.cy) != BLACK or image.pixel(plot.cx + 20, plot.cy) != BLACK:
        return None
    return plot


# Pixels of y = x^2 - 3x + 2 and of the grid, as offsets from the centre, with what each must
# show. The curve pixels on grid lines would be grey without the curve, since the grid is drawn
# over the axes.
CURVE_POINTS = [(40, 0), (80, 0), (60, 10)]
AFTER_DRAW = [
    *[(dx, dy, "black", "curve") for dx, dy in CURVE_POINTS],
    (0, -80, "black", "curve on the y axis"),
    (20, -30, "black", "curve"),
    (100, -30, "black", "curve"),
    (60, 4, "background", "inside the parabola"),
    (60, 16, "background", "below the vertex"),
    (0, 20, "black", "y axis"),
    (-20, 0, "black", "x axis"),
    (-60, 0, "black", "x axis"),
    (-40, 0, "grey", "grid over the x axis"),
    (0, 40, "grey", "grid over the y axis"),
    (40, 40, "grey", "grid crossing"),
    (-40, 20, "grey", "vertical grid line"),
    (-80, -20, "grey", "vertical grid line"),
    (-20, 40, "grey", "horizontal grid line"),
    (20, 80, "grey", "horizontal grid line"),
    (-20, 20, "background", "empty cell"),
    (-20, -20, "background", "empty cell"),
    (20, 20, "background", "empty cell"),
]


def colour_matches(rgb, expected, background):
    if expected == "black":
        return rgb == BLACK
    if expected == "grey":
        return rgb == GREY
    return rgb == background


def check_pixels(image, plot, covered, table):
    """Checks every pixel of the table. The secondary windows open at the main window's top
    corners, far from the centre: a pixel outside the plot or under one of the windows in
    `covered` is a failure, not a pixel to leave out."""
    background = image.pixel(plot.cx - 20, plot.cy + 20)
    if background in (BLACK, GREY):
        raise DesktopError(f"the empty cell left below the centre is {background}")
    hidden, failures = [], []
    for dx, dy, expected, what in table:
        x, y = plot.cx + dx, plot.cy + dy
        if not plot.contains(x, y) or any(c.contains(x, y) for c in covered):
            hidden.append(f"({dx:+d}, {dy:+d}) {what}")
            continue
        rgb = image.pixel(x, y)
        if not colour_matches(rgb, expected, background):
            failures.append(f"({dx:+d}, {dy:+d}) {what}: {rgb}, expected {expected}")
    if hidden:
        raise DesktopError("pixels around the centre outside the plot or under another window "
                           f"{covered}:\n  " + "\n  ".join(hidden))
    if failures:
        raise DesktopError("wrong pixels around the centre:\n  " + "\n  ".join(failures))


def clusters(values, gap):
    """Groups sorted integers into runs whose neighbours are at most `gap` apart."""
    runs = []
    for v in values:
        if runs and v - runs[-1][1] <= gap:
            runs[-1][1] = v
        else:
            runs.append([v, v])
    return runs


def menu_bar_items(image, main, plot):
    """Centres of the menu bar's captions: clusters of dark columns above the plot."""
    r = main.rect
    rows = range(r.y, plot.top)
    dark = [x for x in range(r.x, r.x + r.width)
            if any(is_dark(image.pixel(x, y)) for y in rows)]
    middle = (r.y + plot.top) // 2
    return [((a + b) // 2, middle) for a, b in clusters(dark, 6)]


def menu_items(image, popup):
    """Centres of the text rows of an open popup menu (separators are light and are skipped)."""
    r = popup.rect
    inner = range(r.x + 3, r.x + r.width - 3)
    dark = [y for y in range(r.y + 3, r.y + r.height - 3)
            if any(is_dark(image.pixel(x, y)) for x in inner)]
    return [(r.x + r.width // 3, (a + b) // 2) for a, b in clusters(dark, 3) if b - a >= 3]


class Session:
    def __init__(self, desktop, binary, scale):
        self.desktop = desktop
        env = {"QT_QPA_PLATFORM": "xcb"}
        if scale != 1:
            env["QT_SCALE_FACTOR"] = str(scale)
        self.app = desktop.start([binary], extra_env=env)

    def alive(self):
        if self.app.poll() is not None:
            raise DesktopError(f"the program ended early with status {self.app.returncode}")
        return True

    def top_level(self, name):
        self.alive()
        for w in self.desktop.windows_of(self.app.pid):
            if w.name == name and not w.override_redirect:
                return w
        return None

    def popups(self):
        self.alive()
        return [w for w in self.desktop.windows_of(self.app.pid) if w.override_redirect]

    def choose(self, main, plot, path):
        """Clicks the menu bar caption path[0], then each further item of path in the popup that
        the previous click opened, as ("Function", "Normal", "Parabel")."""
        d = self.desktop
        known = {w.wid for w in self.popups()}
        captions = menu_bar_items(d.screenshot(), main, plot)
        # A window that covers part of the bar (a tall caption, as kwin_x11 draws, puts the
        # entry window's frame over the bar's lower half) leaves the captions half seen.
        bar = Rect(main.rect.x, main.rect.y, main.rect.width, plot.top - main.rect.y)
        stack = d.stacking()

        def above_main(w):
            return w.wid in stack and main.wid in stack and stack.index(w.wid) > stack.index(
                main.wid)

        covered = any(d.frame(w).intersects(bar) and above_main(w)
                      for w in d.windows_of(self.app.pid)
                      if w.wid != main.wid and not w.override_redirect)
        if covered or len(captions) != len(MENU_BAR):
            # Another window lies over the menu bar: a click on the main window's caption
            # brings it to the front, as no window owns another.
            frame = d.frame(main)
            d.click(frame.x + 40, frame.y + (main.rect.y - frame.y) // 2)
            captions = d.wait_for(
                lambda: (lambda c: c if len(c) == len(MENU_BAR) else None)(
                    menu_bar_items(d.screenshot(), main, plot)),
                f"the menu bar to show {MENU_BAR}", 5)
        d.click(*captions[MENU_BAR.index(path[0])])
        for opened, item in zip(path, path[1:]):
            popup = d.wait_for(
                lambda: next((w for w in self.popups() if w.wid not in known), None),
                f'the "{opened}" menu to open', 5)
            known.add(popup.wid)
            wanted = MENUS[opened]
            # The popup paints itself a moment after it is mapped.
            rows = d.wait_for(lambda: (lambda r: r if len(r) == len(wanted) else None)(
                menu_items(d.screenshot(), popup)), f'the "{opened}" menu to show {wanted}', 5)
            d.click(*rows[wanted.index(item)])


def main_window_ready(session):
    main = session.top_level("Kurvix")
    if not main:
        return None
    plot = find_plot(session.desktop.screenshot(), main)
    return (main, plot) if plot else None


class Geometry:
    """Where the program's windows must be, in device pixels. Positions and sizes are the
    program's own pixels times the scale factor; at a fractional factor each side may be off by
    the rounding of the frame between the two."""

    def __init__(self, scale):
        self.scale = scale
        self.tolerance = 0 if scale == 1 else 2

    def design(self, value):
        # Designed at 120 pixels per inch, scaled to the logical density, half away from zero.
        return (value * LOGICAL_DPI * 2 + 120) // 240

    def device(self, value):
        return round(value * self.scale)

    def check(self, what, actual, expected):
        diffs = [abs(a - e) for a, e in zip(
            (actual.x, actual.y, actual.width, actual.height),
            (expected.x, expected.y, expected.width, expected.height))]
        if max(diffs) > self.tolerance:
            raise DesktopError(f"{what}: the outer window is {actual}, expected {expected}")
        print(f"{what}: {actual}")


def check_placed_by_manager(desktop, main):
    """The program leaves the main window's first place to the window manager."""
    hints = desktop.normal_hints(main)
    if "specified location" in hints:
        raise DesktopError(f"the main window asks for a place of its own: {hints.strip()}")


def check_entry_window(desktop, geometry, main_frame, window):
    """Every entry window starts 10 right of and 50 below the main window's corner."""
    frame = desktop.frame(window)
    expected = Rect(main_frame.x + geometry.device(10), main_frame.y + geometry.device(50),
                    frame.width, frame.height)
    geometry.check(f'the "{window.name}" window', frame, expected)


def check_info_window(desktop, geometry, main, main_frame, info):
    """The info window has its designed outer size, 230 x 145, and its right edge 10 left of
    the main window's client area's right edge, 10 below the main window's top."""
    width = geometry.device(geometry.design(230))
    height = geometry.device(geometry.design(145))
    expected = Rect(main_frame.x + main.rect.width - geometry.device(10) - width,
                    main_frame.y + geometry.device(10), width, height)
    geometry.check('the "Parabel Info" window', desktop.frame(info), expected)


def check_up_front(desktop, session, name, ours):
    """The window is on the screen, not minimised, the topmost of the program's windows and the
    active one."""
    window = desktop.wait_for(lambda: session.top_level(name), f'the "{name}" window', 5)
    try:
        desktop.wait_for(lambda: "_NET_WM_STATE_HIDDEN" not in desktop.wm_state(window),
                         f'the "{name}" window to be restored', 5)
    except DesktopError as error:
        wm_state = desktop.run(["xprop", "-id", str(window.wid), "WM_STATE"], check=False)
        raise DesktopError(f"{error}: _NET_WM_STATE {desktop.wm_state(window)}, "
                           f"{' '.join(wm_state.split())}, {desktop.window(window.wid)}") from None
    desktop.wait_for(lambda: desktop.active_window() == window.wid,
                     f'the "{name}" window to be active', 5)
    stack = [wid for wid in desktop.stacking() if wid in ours()]
    if not stack or stack[-1] != window.wid:
        raise DesktopError(f'the "{name}" window is not on top of the others: {stack}')
    print(f'the "{name}" window came back restored, on top and active')
    return window


def minimise(desktop, session, window):
    """Minimises the window as the user would, and waits until the manager has said so on the
    window: the program sees that before any later input. Returns False when the manager
    offers no Minimise for the window and keeps it on the screen (mutter does)."""
    def minimised():
        return (not session.top_level(window.name) and
                "_NET_WM_STATE_HIDDEN" in desktop.wm_state(window) and
                "Iconic" in desktop.run(["xprop", "-id", str(window.wid), "WM_STATE"]))

    offered = "_NET_WM_ACTION_MINIMIZE" in desktop.run(
        ["xprop", "-id", str(window.wid), "_NET_WM_ALLOWED_ACTIONS"], check=False)
    desktop.minimize(window)
    try:
        desktop.wait_for(minimised, f'the "{window.name}" window to be minimised',
                         5 if offered else 1)
    except DesktopError:
        if offered:
            raise
        print(f'the window manager keeps the "{window.name}" window from being minimised')
        return False
    return True


def run(binary, screenshot_path, scale, window_manager="openbox"):
    desktop = Desktop(Deadline(RUN_SECONDS), *SCREEN, window_manager=window_manager)
    geometry = Geometry(scale)
    try:
        session = Session(desktop, binary, scale)
        main, plot = desktop.wait_for(lambda: main_window_ready(session),
                                      "the main window with its grid", 20)
        shown = [w for w in desktop.windows_of(session.app.pid) if not w.override_redirect]
        if len(shown) != 1:
            raise DesktopError(f"right after start-up these windows are open: {shown}")
        check_pixels(desktop.screenshot(), plot, [], [
            (40, 0, "grey", "grid over the x axis before any figure"),
            (60, 10, "background", "no curve before Draw"),
            (0, 20, "black", "y axis"),
            (40, 20, "grey", "vertical grid line"),
        ])
        print(f"main window {main.rect}, plot {plot.width}x{plot.height} "
              f"centre ({plot.cx}, {plot.cy})")
        check_placed_by_manager(desktop, main)
        main_frame = desktop.frame(main)

        def ours():
            return {w.wid for w in desktop.windows_of(session.app.pid) if not w.override_redirect}

        # "Function" > "Normal" > "Parabel".
        session.choose(main, plot, ["Function", "Normal", "Parabel"])
        parabel = desktop.wait_for(lambda: session.top_level("Parabel"), 'the "Parabel" window', 10)
        desktop.wait_for(lambda: desktop.active_window() == parabel.wid,
                         'the "Parabel" window to be active', 5)
        check_entry_window(desktop, geometry, main_frame, parabel)
        for i, value in enumerate(["1", "-3", "2"]):
            if i:
                desktop.key("Tab")
            desktop.key("ctrl+a")
            desktop.type_text(value)
        # "Draw" is the button at the right end of the formula.
        r = parabel.rect
        draw = (r.x + r.width * 248 // 278, r.y + r.height * 28 // 55)
        desktop.click(*draw)
        info = desktop.wait_for(lambda: session.top_level("Parabel Info"),
                                'the "Parabel Info" window after "Draw"', 10)
        check_info_window(desktop, geometry, main, main_frame, info)

        if session.top_level("Kurvix").rect != main.rect:
            raise DesktopError("the main window moved or changed size")
        covered = [desktop.frame(w) for w in (parabel, info)]
        # The vertex shows once the drawing has reached the screen; if it never does, the
        # pixel table says what is there instead.
        vx, vy = plot.cx + 60, plot.cy + 10
        image = desktop.screenshot()
        end = time.monotonic() + desktop.deadline.limit(5)
        while image.pixel(vx, vy) != BLACK and time.monotonic() < end:
            time.sleep(0.05)
            image = desktop.screenshot()
        check_pixels(image, plot, covered, AFTER_DRAW)
        print(f"all {len(AFTER_DRAW)} pixels of the parabola and the grid are right, none of "
              "them under another window")

        if os.environ.get("KURVIX_WRITE_SCREENSHOTS") == "1" and scale == 1:
            area = desktop.frame(main)
            for rect in covered:
                area = area.union(rect)
            margin = 12
            area = Rect(max(0, area.x - margin), max(0, area.y - margin),
                        area.width + 2 * margin, area.height + 2 * margin)
            desktop.save_screenshot(area, screenshot_path)
            print(f"wrote {screenshot_path}")

        # The report, copied out of the memo as a user would.
        info = session.top_level("Parabel Info")
        desktop.click(info.rect.x + info.rect.width // 2, info.rect.y + info.rect.height // 3)
        desktop.key("ctrl+a")
        desktop.key("ctrl+c")
        text = desktop.wait_for(lambda: "root 2" in (t := desktop.clipboard()) and t,
                                "the memo's text on the clipboard", 5, interval=0.2)
        lines = text.replace("\r\n", "\n").rstrip("\n").split("\n")
        # The line the memo starts with, then the report: its empty line and two roots.
        if lines != ["", "", "root 1: 1.00000000", "root 2: 2.00000000"]:
            raise DesktopError(f"the info memo reads {lines!r}")
        print("the info memo reports root 1: 1.00000000 and root 2: 2.00000000")

        # A minimised info window comes back with the next "Draw", and a minimised entry window
        # with its menu command.
        if minimise(desktop, session, info):
            desktop.click(*draw)
            check_up_front(desktop, session, "Parabel Info", ours)
        if minimise(desktop, session, parabel):
            session.choose(main, plot, ["Function", "Normal", "Parabel"])
            check_up_front(desktop, session, "Parabel", ours)

        # The About box, centred on the screen by its outer size.
        trace = desktop.trace_top_levels()
        session.choose(main, plot, ["Help", "About Kurvix"])
        about = desktop.wait_for(lambda: session.top_level("About Kurvix"), "the About box", 10)

        def centred():
            # A manager that frames the box only once it is mapped (metacity, mutter) sees it
            # centred a moment later.
            f = desktop.frame(about)
            return f if max(abs(f.x - (SCREEN[0] - f.width) // 2),
                            abs(f.y - (SCREEN[1] - f.height) // 2)) <= geometry.tolerance else None

        try:
            frame = desktop.wait_for(centred, "the About box to be centred", 2)
        except DesktopError:
            frame = desktop.frame(about)
        geometry.check("the About box", frame, Rect((SCREEN[0] - frame.width) // 2,
                                                     (SCREEN[1] - frame.height) // 2,
                                                     frame.width, frame.height))
        # Shown there from the start: no jump.
        trace.shown_in_one_place(about, "the About box")

        # "File" > "Exit".
        session.choose(main, plot, ["File", "Exit"])
        try:
            status = session.app.wait(timeout=desktop.deadline.limit(10))
        except Exception:
            raise DesktopError('the program did not end after "File" > "Exit"') from None
        if status != 0:
            raise DesktopError(f'the program ended with status {status} after "File" > "Exit"')
        print('"File" > "Exit" ended the program with status 0')
    except DesktopError:
        # What the screen showed when the run failed, next to the test's other output.
        try:
            shot = FAILURE_SHOT.format(window_manager=window_manager, scale=scale)
            desktop.save_screenshot(Rect(0, 0, *SCREEN), shot)
            print(f"the screen at the failure: {os.path.abspath(shot)}", file=sys.stderr)
        except Exception:
            pass
        raise
    finally:
        desktop.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--screenshot",
                        default=os.path.join(here, "..", "..", "docs", "screenshot.png"))
    parser.add_argument("--window-manager", default="openbox", choices=sorted(WINDOW_MANAGERS))
    parser.add_argument("--scale", type=float, default=1.0)
    args = parser.parse_args()
    return run_and_report(lambda: run(os.path.abspath(args.binary), args.screenshot, args.scale,
                                      args.window_manager))


if __name__ == "__main__":
    sys.exit(main())
