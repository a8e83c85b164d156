#!/usr/bin/env python3
"""Every window comes back where it was left, under one window manager: each secondary window
is hidden and shown again ten times, by every way the program has (its menu command while it is
open, its close box and the command, another figure's command and its own, "Draw" for the info
window, minimised and brought back, "OK" and Enter for the About box), five times at its first
place and five times after the user has moved it; the main window is minimised and brought back
ten times. Each showing is compared with the place the window was left at: its outer window
(frame included) where the manager put it, and where the X server showed it from its mapping on
(no jump on the way).

Menu commands and "Draw" go through AT-SPI, as a screen reader gives them; the close box is the
manager's Alt+F4, minimising and bringing back are the manager's own requests.

    window_places_e2e.py KURVIX_BINARY [--window-manager NAME] [--showings N]
"""

import argparse
import os
import signal
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atspi_reader  # noqa: E402

atspi_reader.run_under_system_python()

from window_rules_e2e import Run  # noqa: E402
from xdesktop import WINDOW_MANAGERS, Deadline, Desktop, DesktopError, expect  # noqa: E402

RUN_SECONDS = 300
PARABEL = ("Function", "Normal", "Parabel")
INFO = ("Function", "Parabel Info")
ABOUT = ("Help", "About Kurvix")
# The entry windows: caption, menu command, and another figure's command that hides it.
ENTRY_WINDOWS = [
    ("Parabel", PARABEL, ("Function", "Normal", "Ellipse")),
    ("Line", ("Function", "Normal", "Line"), ("Function", "Normal", "Ellipse")),
    ("Ellipse", ("Function", "Normal", "Ellipse"), ("Function", "Fraction", "Line")),
    ("Parabel", ("Function", "Fraction", "Parabel"), ("Function", "Normal", "Line")),
    ("Line", ("Function", "Fraction", "Line"), PARABEL),
]
# Where the user moves each window: apart from each other and from the first places.
MOVED_TO = {"Parabel Info": (700, 430), "About Kurvix": (620, 120)}
ENTRY_MOVED_TO = [(90 + 70 * i, 560 + 60 * i) for i in range(len(ENTRY_WINDOWS))]


class Places:
    """Drives the program and measures the places of its windows."""

    def __init__(self, run, manager):
        self.r = run
        self.d = run.desktop
        self.manager = manager
        self.trace = self.d.trace_top_levels()
        self.failures = []

    def window(self, name):
        return self.r.x_window(name)

    def outer_id(self, name):
        w = self.window(name)
        return self.d.outermost(w.wid) if w else None

    def settled(self, name):
        """(client rect, outer rect) once the manager has stopped moving the window."""
        window, frame = self.r.settled_frame(name)
        return window, frame

    def shown_again(self, name, before, what):
        """Waits until the window is on the screen in an outer window other than `before`
        (the manager frames a window anew at each mapping), active, and settled."""
        def framed_anew():
            w = self.window(name)
            return w if w and self.d.outermost(w.wid) != before else None

        window = self.d.wait_for(framed_anew, f'"{name}" shown again {what}', 10)
        self.d.wait_for(lambda: self.d.active_window() == window.wid,
                        f'"{name}" active after {what}', 10)
        return self.settled(name)

    def gone(self, name, what):
        self.d.wait_for(lambda: self.window(name) is None, f'"{name}" off the screen {what}', 10)

    def active(self, name):
        window = self.d.wait_for(lambda: self.window(name), f'"{name}" on the screen', 10)
        self.d.wait_for(lambda: self.d.active_window() == window.wid, f'"{name}" active', 10)
        return window

    def focused(self, name):
        """The window active and with the keyboard: a manager may announce the window active
        before the program has taken the focus it offers (kwin_x11)."""
        window = self.active(name)

        def has_focus():
            out = self.d.run(["xdotool", "getwindowfocus"], check=False).strip()
            return out.isdigit() and int(out) == window.wid

        self.d.wait_for(has_focus, f'"{name}" with the keyboard focus', 10)
        return window

    def key_until_gone(self, name, key, what):
        """Presses the key in the window until it is off the screen: a key that came before
        the window had the focus went elsewhere."""
        for _ in range(3):
            self.focused(name)
            self.d.key(key)
            try:
                self.d.wait_for(lambda: self.window(name) is None, "", 3)
                return
            except DesktopError:
                pass
        self.gone(name, what)

    def close_box(self, name):
        # The manager's close, as its close box gives it: the window must be the active one.
        self.key_until_gone(name, "alt+F4", "after its close box (Alt+F4)")

    def minimise(self, name):
        """Minimises the window; False when the manager keeps it on the screen."""
        window = self.window(name)
        offered = "MINIMIZE" in self.r.allowed(window)
        self.d.minimize(window)
        # A compositing manager (mutter) keeps a minimised window mapped, only not shown.
        def minimised():
            return ("_NET_WM_STATE_HIDDEN" in self.d.wm_state(window) and "Iconic" in
                    self.d.run(["xprop", "-id", str(window.wid), "WM_STATE"], check=False))

        try:
            self.d.wait_for(minimised, f'"{name}" minimised', 5 if offered else 1)
        except DesktopError:
            if offered:
                raise
            return False
        return True

    def server_outer(self, name):
        """The outer window as the X server has it: the manager's frame window may be larger
        than the frame it announces (mutter's invisible borders)."""
        return self.d.window(self.outer_id(name)).rect

    def compare(self, name, showing, way, expected, window, frame):
        line = (f"{self.manager}: \"{name}\" showing {showing} ({way}): client {window.rect}, "
                f"outer {frame}")
        try:
            shown = self.trace.shown_in_one_place(window, f'"{name}"')
        except DesktopError as error:
            shown = None
            line += f"; {error}"
            self.failures.append(line)
            print("FAILED " + line, file=sys.stderr)
            return
        expected, expected_shown = expected
        if frame != expected or shown != expected_shown:
            line += (f", expected outer {expected}; its outer window was shown at {shown}, "
                     f"expected at {expected_shown}")
            self.failures.append(line)
            print("FAILED " + line, file=sys.stderr)
        else:
            print(line)

    def cycle(self, name, ways, showings, move_to):
        """Shows the window `showings` times by the ways in turn, half at its place now and half
        after the user has moved it to `move_to`, and compares each place."""
        _, expected = self.settled(name)
        shown = self.server_outer(name)
        print(f'{self.manager}: "{name}" first at outer {expected}')
        for showing in range(1, showings + 1):
            if showing == showings // 2 + 1:
                window = self.window(name)
                self.d.run(["xdotool", "windowmove", str(window.wid), *map(str, move_to)])
                self.d.wait_for(lambda: self.settled(name)[1] != expected,
                                f'"{name}" moved by the user', 5)
                _, expected = self.settled(name)
                shown = self.server_outer(name)
                print(f'{self.manager}: "{name}" moved by the user to outer {expected}')
            way, act = ways[(showing - 1) % len(ways)]
            before = self.outer_id(name)
            act()
            window, frame = self.shown_again(name, before, f"by {way}")
            self.compare(name, showing, way, (expected, shown), window, frame)


def run(binary, manager, showings):
    try:
        desktop = Desktop(Deadline(RUN_SECONDS), window_manager=manager)
    except DesktopError as error:
        print(f"FAILED ({manager}): {error}", file=sys.stderr)
        return [str(error)]
    failures = []
    try:
        r = Run(desktop, binary)
        p = Places(r, manager)
        desktop.wait_for(lambda: r.x_window("Kurvix"), "the main window", 10)
        reader, pyatspi = r.reader, r.reader.pyatspi

        def unanswered(action):
            # A window shown for the first time may keep the program from answering an action
            # in time (it waits for the manager's frame); the action is done all the same, and
            # what it does is waited for.
            try:
                action()
            except Exception as error:
                if "Did not receive a reply" not in str(error):
                    raise

        def menu(path):
            unanswered(lambda: reader.menu_command(path))

        def press(window_name, button):
            window = reader.wait_window(window_name)
            node = reader.find(window, role=pyatspi.ROLE_PUSH_BUTTON, name=button)
            unanswered(lambda: reader.act(node, "Press"))

        # The parabola of the info window's reports, typed once.
        r.command(PARABEL, opens="Parabel")
        parabel = reader.wait_window("Parabel")
        fields = [n for n in reader.walk(parabel) if n.getRole() == pyatspi.ROLE_TEXT]
        for node, value in zip(fields, ["1", "-3", "2"]):
            reader.set_text(node, value)
        desktop.wait_for(lambda: [t for _, t in reader.edits(parabel)] == ["1", "-3", "2"],
                         "the typed texts", 5)
        press("Parabel", "Draw")
        r.shown("Parabel Info", 'after "Draw"')

        def draw():
            press("Parabel", "Draw")

        def minimised_then(name, then):
            def act():
                if not p.minimise(name):
                    print(f"{manager} keeps \"{name}\" from being minimised: hidden and shown "
                          "by the command alone")
                then()
            return act

        def closed_then(name, then):
            def act():
                p.close_box(name)
                then()
            return act

        def command(path):
            return lambda: menu(path)

        # The info window: "Draw", its command while open, its close box and the command,
        # minimised and "Draw".
        p.cycle("Parabel Info", [
            ('"Draw"', draw),
            (" > ".join(INFO), command(INFO)),
            ("the close box, then " + " > ".join(INFO), closed_then("Parabel Info", command(INFO))),
            ('minimised, then "Draw"', minimised_then("Parabel Info", draw)),
        ], showings, MOVED_TO["Parabel Info"])

        # The entry windows, each by its command while open, its close box and the command,
        # another figure's command and its own, minimised and the command.
        for (name, own, other), move_to in zip(ENTRY_WINDOWS, ENTRY_MOVED_TO):
            menu(own)
            p.active(name)
            own_text, other_text = " > ".join(own), " > ".join(other)

            def other_then_own(own=own, other=other, name=name):
                menu(other)
                p.gone(name, f'after {" > ".join(other)}')
                menu(own)

            p.cycle(name, [
                (own_text, command(own)),
                (f"the close box, then {own_text}", closed_then(name, command(own))),
                (f"{other_text}, then {own_text}", other_then_own),
                (f"minimised, then {own_text}", minimised_then(name, command(own))),
            ], showings, move_to)

        # The About box: "OK" or Enter, then its command.
        menu(ABOUT)
        p.active("About Kurvix")

        def about_by(key):
            def act():
                if key:
                    p.key_until_gone("About Kurvix", key, "after Enter")
                else:
                    press("About Kurvix", "OK")
                    p.gone("About Kurvix", "after OK")
                menu(ABOUT)
            return act

        p.cycle("About Kurvix", [('"OK", then ' + " > ".join(ABOUT), about_by(None)),
                                 ("Enter, then " + " > ".join(ABOUT), about_by("Return"))],
                showings, MOVED_TO["About Kurvix"])

        # The main window minimised and brought back; the windows left open stay put.
        menu(INFO)
        p.active("Parabel Info")
        open_names = ("Kurvix", "Line", "Parabel Info", "About Kurvix")
        expected = {name: p.settled(name)[1] for name in open_names}
        main = r.x_window("Kurvix")
        for showing in range(1, showings + 1):
            if not p.minimise("Kurvix"):
                raise DesktopError(f"{manager} does not minimise the main window")
            desktop.run(["xdotool", "windowactivate", "--sync", str(main.wid)])
            desktop.wait_for(lambda: r.x_window("Kurvix") and
                             "_NET_WM_STATE_HIDDEN" not in desktop.wm_state(main) and "Normal" in
                             desktop.run(["xprop", "-id", str(main.wid), "WM_STATE"]),
                             "the main window back", 10)
            for name in open_names:
                window, frame = p.settled(name)
                line = (f"{manager}: \"{name}\" after the main window's restoring {showing}: "
                        f"client {window.rect}, outer {frame}")
                if frame != expected[name]:
                    line += f", expected outer {expected[name]}"
                    p.failures.append(line)
                    print("FAILED " + line, file=sys.stderr)
                elif name == "Kurvix" or showing == showings:
                    print(line)
        failures += p.failures
    except DesktopError as error:
        failures.append(str(error))
        print(f"FAILED ({manager}): {error}", file=sys.stderr)
    finally:
        desktop.stop()
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--window-manager", default="openbox", choices=sorted(WINDOW_MANAGERS))
    parser.add_argument("--showings", type=int, default=10,
                        help="how often each window is shown again")
    args = parser.parse_args()
    expect(args.showings >= 2, "--showings must be at least 2")
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
    started = time.monotonic()
    failures = run(os.path.abspath(args.binary), args.window_manager, args.showings)
    if failures:
        print(f"{len(failures)} showings out of place under {args.window_manager}",
              file=sys.stderr)
        return 1
    print(f"passed in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
