#!/usr/bin/env python3
"""The window rules under one window manager, read from what the manager announces rather
than from pixels: the first places of the secondary windows and of the About box, the
captions' buttons (_NET_WM_ALLOWED_ACTIONS) and frames (_NET_FRAME_EXTENTS), ownership
(a click on the main window's caption brings it in front of the secondary windows),
activation by hide + show, and "File" > "Exit" with every kind of window open.

Menu commands go through AT-SPI, as a screen reader gives them; the click on the main window
is a real pointer click.

    window_rules_e2e.py KURVIX_BINARY [--window-manager NAME] [--about-by atspi|keyboard]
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
from xdesktop import WINDOW_MANAGERS, Deadline, Desktop, DesktopError, expect  # noqa: E402

RUN_SECONDS = 60
SCREEN = (1280, 1024)

# What a manager offers in spite of the hints: actions it allows that the program's windows ask
# it not to offer. They are reported, not failed; docs/desktops.md names them.
IGNORED_HINTS = {
    "openbox": {"tool": {"MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"},
                "About": {"CLOSE", "MINIMIZE"}},
    "xfwm4": {"tool": set(), "About": {"CLOSE"}},
    "metacity": {"tool": set(), "About": set()},
    "mutter": {"tool": set(), "About": set()},
    "kwin_x11": {"tool": {"MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"}, "About": {"MINIMIZE"}},
}


class Run:
    def __init__(self, desktop, binary):
        self.desktop = desktop
        start_accessibility(desktop)
        self.app = desktop.start([binary], extra_env={"QT_QPA_PLATFORM": "xcb"})
        self.reader = Reader(desktop, self.app.pid)
        self.reader.wait_application()
        self.reader.wait_window("Kurvix", 15)
        self.notes = []

    def x_window(self, name):
        for w in self.desktop.windows_of(self.app.pid):
            if w.name == name and not w.override_redirect:
                return w
        return None

    def shown(self, name, when):
        """The window on the screen, waited for: the manager maps it on its own time."""
        return self.desktop.wait_for(lambda: self.x_window(name), f'"{name}" on the screen {when}',
                                     10)

    def command(self, path, opens=None):
        self.reader.menu_command(path)
        if opens:
            self.reader.wait_window(opens)
            return self.shown(opens, "after " + " > ".join(path))
        return None

    def extents(self, window):
        out = self.desktop.run(["xprop", "-id", str(window.wid), "_NET_FRAME_EXTENTS"],
                               check=False)
        numbers = [int(n) for n in re.findall(r"\d+", out.split("=")[-1])] if "=" in out else []
        return tuple(numbers) if len(numbers) == 4 else None

    def allowed(self, window):
        out = self.desktop.run(["xprop", "-id", str(window.wid), "_NET_WM_ALLOWED_ACTIONS"],
                               check=False)
        return set(re.findall(r"_NET_WM_ACTION_([A-Z_]+)", out))

    def stacking(self):
        out = self.desktop.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], check=False)
        return [int(h, 16) for h in re.findall(r"0x[0-9a-f]+", out)]

    def settled_frame(self, name):
        """The window's frame once the manager has stopped moving it."""
        last = None
        end = time.monotonic() + self.desktop.deadline.limit(3)
        while time.monotonic() < end:
            window = self.x_window(name)
            frame = self.desktop.frame(window) if window and self.extents(window) else None
            if frame is not None and last is not None and frame == last:
                return window, frame
            last = frame
            time.sleep(0.1)
        raise DesktopError(f'"{name}" did not settle in a framed place')

    def frames_until_settled(self, window):
        """Every frame the window is seen with, from now until it is the same twice in a row;
        a window whose frame is not announced yet is not framed yet."""
        seen = []
        end = time.monotonic() + self.desktop.deadline.limit(5)
        while time.monotonic() < end:
            now = self.desktop.window(window.wid)
            frame = self.desktop.frame(now) if now and self.extents(now) else None
            if frame is not None:
                if seen and seen[-1] == frame:
                    return seen
                seen.append(frame)
        raise DesktopError(f'"{window.name}" did not settle in a framed place')

    def check_actions(self, manager, window, kind, wanted, unwanted):
        allowed = self.allowed(window)
        missing = wanted - allowed
        expect(not missing, f'"{window.name}": the manager does not offer {sorted(missing)}')
        offered = (allowed & unwanted) - IGNORED_HINTS[manager][kind]
        expect(not offered, f'"{window.name}": the manager offers {sorted(offered)} against '
               "the window's hints")
        ignored = sorted(allowed & unwanted)
        if ignored:
            self.notes.append(f'{manager} offers {", ".join(ignored)} on "{window.name}" '
                              "against its hints")


def run(binary, manager, about_by="atspi"):
    """Checks each rule in turn; a broken rule does not hide the state of the others. Returns
    the failures."""
    try:
        desktop = Desktop(Deadline(RUN_SECONDS), window_manager=manager)
    except DesktopError as error:
        print(f"FAILED ({manager}): {error}", file=sys.stderr)
        return [str(error)]
    failures = []

    def rule(what, check):
        try:
            check()
        except DesktopError as error:
            failures.append(f"{what}: {error}")
            print(f"FAILED ({manager}) {what}: {error}", file=sys.stderr)

    try:
        r = Run(desktop, binary)
        desktop.wait_for(lambda: r.x_window("Kurvix"), "the main window", 10)
        r.command(("Function", "Parabel Info"), opens="Parabel Info")
        r.command(("Function", "Normal", "Parabel"), opens="Parabel")
        main, m = r.settled_frame("Kurvix")
        info, i = r.settled_frame("Parabel Info")
        entry, e = r.settled_frame("Parabel")

        def first_places():
            # Outer frames in screen coordinates.
            client_width = main.rect.width
            expect((i.x, i.y) == (m.x + client_width - 10 - i.width, m.y + 10),
                   f"the info window's frame is {i}; the main window's {m} with client width "
                   f"{client_width} puts it at Left {m.x + client_width - 10 - i.width}, "
                   f"Top {m.y + 10}")
            expect((e.x, e.y) == (m.x + 10, m.y + 50),
                   f"the entry window's frame is {e}, not at Left {m.x + 10}, Top {m.y + 50}")
            print(f"{manager}: main {m}, info window {i}, entry window {e}: first places hold")

        def captions():
            # A close box only; the frames as the manager draws them.
            tool_unwanted = {"MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"}
            r.check_actions(manager, info, "tool", {"CLOSE", "RESIZE"}, tool_unwanted)
            r.check_actions(manager, entry, "tool", {"CLOSE"}, tool_unwanted | {"RESIZE"})
            main_top = r.extents(main)[2]
            for window in (info, entry):
                top = r.extents(window)[2]
                expect(top <= main_top, f'"{window.name}" has a caption {top} px high, the '
                       f"main window {main_top} px")
                if top < main_top:
                    r.notes.append(f'{manager} gives "{window.name}" a smaller caption '
                                   f"({top} px, the main window {main_top} px)")
            print(f"{manager}: the entry and info windows offer a close box")

        def ownership():
            # A click on the main window's caption, where no other window lies.
            top = r.extents(main)[2]
            desktop.click(m.x + m.width // 3, m.y + max(top // 2, 3))
            desktop.wait_for(lambda: desktop.active_window() == main.wid,
                             "the main window to be active after the click on its caption", 5)
            # All three must be in the manager's stacking list: a window missing from it would
            # leave nothing to compare.
            def in_front(stack):
                return all(w.wid in stack for w in (main, info, entry)) and all(
                    stack.index(main.wid) > stack.index(w.wid) for w in (info, entry))

            desktop.wait_for(lambda: in_front(r.stacking()),
                             "the main window in front of the secondary windows", 5)
            print(f"{manager}: a click on the main window's caption brings it in front")

        def hide_and_show():
            # The main window is in front now, or the check above says why not.
            for path, name in ((("Function", "Normal", "Parabel"), "Parabel"),
                               (("Function", "Parabel Info"), "Parabel Info")):
                window = r.shown(name, "before " + " > ".join(path))
                r.command(path)
                # The hide unmaps the window and the show maps it again: until the manager has
                # done so it is not on the screen, and the waits look again.
                def active():
                    again = r.x_window(name)
                    return again is not None and desktop.active_window() == again.wid

                def on_top():
                    again = r.x_window(name)
                    return again is not None and r.stacking()[-1:] == [again.wid]

                desktop.wait_for(active, f'"{name}" on the screen and active after '
                                 f'{" > ".join(path)}', 10)
                desktop.wait_for(on_top, f'"{name}" on top after {" > ".join(path)}', 10)
                again = r.shown(name, "after " + " > ".join(path))
                expect(again.wid == window.wid, f'"{name}" is a new window')
            print(f"{manager}: hide + show brings the entry window and the info window to the "
                  "front, active")

        def about_box():
            # Centred by its outer size from the first sight of it on (no jump), no caption
            # buttons.
            trace = desktop.trace_top_levels()
            if about_by == "keyboard":
                # The main window active, Alt takes the keyboard to the menu bar: "File", right
                # to "Function", "Help", down into its menu, Enter on "About Kurvix".
                top = r.extents(main)[2]
                desktop.click(m.x + m.width // 3, m.y + max(top // 2, 3))
                desktop.wait_for(lambda: desktop.active_window() == main.wid,
                                 "the main window to be active", 10)
                desktop.key("alt")
                desktop.key("Right")
                desktop.key("Right")
                desktop.key("Down")
                desktop.wait_for(lambda: any(w.override_redirect
                                             for w in desktop.windows_of(r.app.pid)),
                                 'the "Help" menu to open', 10)
                desktop.key("Return")
            else:
                r.reader.menu_command(("Help", "About Kurvix"))
            seen = desktop.wait_for(lambda: r.x_window("About Kurvix"), "the About box", 10)
            frames = r.frames_until_settled(seen)
            about, a = r.settled_frame("About Kurvix")
            off = [f for f in frames
                   if (f.x, f.y) != ((SCREEN[0] - f.width) // 2, (SCREEN[1] - f.height) // 2)]
            expect(not off, f"the About box was seen at {off} before it settled at {a}")
            # Where the server had the outer window from its mapping on, moments included.
            print(f"{manager}: the About box's outer window was shown at "
                  f"{trace.shown_in_one_place(about, 'the About box')} only")
            r.check_actions(manager, about, "About", set(),
                            {"CLOSE", "MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"})
            expect((a.x, a.y) == ((SCREEN[0] - a.width) // 2, (SCREEN[1] - a.height) // 2),
                   f"the About box's frame {a} is not centred on the {SCREEN[0]}x{SCREEN[1]} "
                   "screen")
            print(f"{manager}: the About box is centred at {a}")

        def task_bar():
            # One task-bar entry, the main window's: a task bar lists the windows the manager
            # keeps without _NET_WM_STATE_SKIP_TASKBAR. Shown again after a hide (above), each
            # secondary window still asks for it.
            def skips(window):
                out = desktop.run(["xprop", "-id", str(window.wid), "_NET_WM_STATE"], check=False)
                return "_NET_WM_STATE_SKIP_TASKBAR" in out

            expect(not skips(main), 'the main window "Kurvix" is kept off the task bar')
            about = r.x_window("About Kurvix")
            for window in [w for w in (info, entry, about) if w]:
                again = r.x_window(window.name) or window
                desktop.wait_for(lambda: skips(again), f'"{window.name}" off the task bar', 5)
            print(f"{manager}: the main window alone is on the task bar")

        def exit_command():
            # With an entry window, the info window and (normally) the About box open.
            r.reader.menu_command(("File", "Exit"))
            try:
                status = r.app.wait(timeout=desktop.deadline.limit(10))
            except Exception:
                raise DesktopError('the program did not end after "File" > "Exit"') from None
            expect(status == 0, f'the program ended with status {status} after "File" > "Exit"')
            print(f'{manager}: "File" > "Exit" ended the program with status 0')

        for what, check in (("first places", first_places), ("captions", captions),
                            ("ownership", ownership), ("hide + show", hide_and_show),
                            ("About box", about_box), ("task bar", task_bar),
                            ('"File" > "Exit"', exit_command)):
            rule(what, check)
        for note in r.notes:
            print(f"note: {note}")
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
    parser.add_argument("--about-by", default="atspi", choices=("atspi", "keyboard"),
                        help="how the About box is opened: by its accessible action or by keys")
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
    started = time.monotonic()
    failures = run(os.path.abspath(args.binary), args.window_manager, args.about_by)
    if failures:
        print(f"{len(failures)} window rules broken under {args.window_manager}",
              file=sys.stderr)
        return 1
    print(f"passed in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
