#!/usr/bin/env python3
"""The window rules under Wine, with Wine drawing the frames itself as Windows does, so that the
places and sizes read back are the Win32 ones (window_facts.exe asks Windows for them). The
program is driven as a person would: keys on the X server through xdotool. Checked: the first
places of the info window and of an entry window, the caption buttons of each kind of window,
that no window has an owner, the About box centred on the screen, the error box, and
"File" > "Exit". Screenshots of the windows are written to the work folder.

    window_rules_wine.py KURVIX_EXE WINDOW_FACTS_EXE WORK
DISPLAY and WINEPREFIX name the X server and the Wine prefix to run in.
"""

import os
import shutil
import subprocess
import sys
import time

SCREEN = (1280, 1024)
WS_THICKFRAME, WS_SYSMENU = 0x00040000, 0x00080000
WS_MINIMIZEBOX, WS_MAXIMIZEBOX = 0x00020000, 0x00010000
WAIT_SECONDS = 30


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


class Window:
    def __init__(self, line):
        v = line.split()
        self.left, self.top, self.width, self.height = map(int, v[0:4])
        self.client_left, self.client_top, self.client_width, self.client_height = map(int, v[4:8])
        self.style, self.ex_style = int(v[8], 16), int(v[9], 16)
        self.owned = v[10] == "1"

    def buttons(self):
        return {name for name, bit in (("close", WS_SYSMENU), ("minimize", WS_MINIMIZEBOX),
                                       ("maximize", WS_MAXIMIZEBOX), ("sizing", WS_THICKFRAME))
                if self.style & bit}

    def __str__(self):
        return (f"Left {self.left} Top {self.top} Width {self.width} Height {self.height} "
                f"ClientWidth {self.client_width} ClientHeight {self.client_height}")


class Session:
    def __init__(self, kurvix, facts, work):
        self.facts, self.work = facts, work
        self.env = dict(os.environ, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml=")
        self.wine = shutil.which("wine64") or "/usr/lib/wine/wine64"
        self.program = subprocess.Popen([self.wine, kurvix], env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def windows(self, caption):
        result = subprocess.run([self.wine, self.facts, caption], env=self.env,
                                capture_output=True, text=True)
        return [Window(line) for line in result.stdout.splitlines() if line.strip()]

    def foreground(self):
        return subprocess.run([self.wine, self.facts], env=self.env, capture_output=True,
                              text=True).stdout.strip()

    def wait(self, what, condition):
        """Waits for a state the program reaches by itself; gives up after a generous limit."""
        limit = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < limit:
            value = condition()
            if value:
                return value
            time.sleep(0.2)
        raise Failure(f"waited in vain for {what}")

    def wait_windows(self, caption, count=1):
        return self.wait(f'{count} window(s) "{caption}"',
                         lambda: (lambda w: w if len(w) >= count else None)(self.windows(caption)))

    def keys(self, *names):
        for name in names:
            subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
            time.sleep(0.3)  # the program takes each key before the next (no assertion on it)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "50", text], check=True)

    def menu(self, *moves):
        """A menu command by the keyboard: Alt into the menu bar, then the moves."""
        self.keys("alt", *moves)

    def shot(self, name):
        subprocess.run(["import", "-window", "root", os.path.join(self.work, name)], check=True)


def main():
    kurvix, facts, work = sys.argv[1:4]
    s = Session(kurvix, facts, work)
    failures = []

    def rule(what, check):
        try:
            check()
            print(f"wine: {what}: holds")
        except (Failure, subprocess.CalledProcessError) as error:
            failures.append(what)
            print(f"wine: FAILED: {what}: {error}")
            s.shot(f"failed-{what.replace(' ', '-').replace('"', '')}.png")

    try:
        main_window = s.wait_windows("Kurvix")[0]
        s.wait('"Kurvix" in front', lambda: s.foreground() == "Kurvix")
        s.shot("main.png")
        # Function > Parabel Info (the last row), then Function > Normal > Parabel.
        s.menu("Right", "Down", "Up", "Return")
        info = s.wait_windows("Parabel Info")[0]
        s.menu("Right", "Down", "Right", "Return")
        entry = s.wait_windows("Parabel")[0]
        s.wait('"Parabel" in front', lambda: s.foreground() == "Parabel")
        s.shot("parabel.png")
        main_window = s.windows("Kurvix")[0]

        def first_places():
            m, i, e = main_window, info, entry
            expect((i.left, i.top) == (m.left + m.client_width - 10 - i.width, m.top + 10),
                   f"the info window is at {i}; the main window at {m} puts it at Left "
                   f"{m.left + m.client_width - 10 - i.width}, Top {m.top + 10}")
            expect((e.left, e.top) == (m.left + 10, m.top + 50),
                   f"the entry window is at {e}, not at Left {m.left + 10}, Top {m.top + 50}")
            print(f"wine: main {m}; info {i}; entry {e}")

        def captions():
            for name, window, wanted in (
                    ("Kurvix", main_window, {"close", "minimize", "maximize", "sizing"}),
                    ("Parabel Info", info, {"close", "sizing"}),
                    ("Parabel", entry, {"close"})):
                expect(window.buttons() == wanted,
                       f'"{name}" has {sorted(window.buttons())}, not {sorted(wanted)}')
                expect(not window.owned, f'"{name}" has an owner')

        def about_box():
            s.menu("Left", "Down", "Return")
            about = s.wait_windows("About Kurvix")[0]
            s.shot("about.png")
            expect(about.buttons() == set(), f"the About box has {sorted(about.buttons())}")
            centre = ((SCREEN[0] - about.width) // 2, (SCREEN[1] - about.height) // 2)
            expect((about.left, about.top) == centre,
                   f"the About box is at {about}, not centred at Left {centre[0]}, "
                   f"Top {centre[1]}")
            s.keys("Return")
            s.wait("the About box to close", lambda: not s.windows("About Kurvix"))

        def error_box():
            # y = 0x^2 + 1x + 0 in "Parabel": the info's division by zero.
            s.menu("Right", "Down", "Right", "Return")
            s.wait('"Parabel" in front', lambda: s.foreground() == "Parabel")
            for text in ("0", "1", "0"):
                s.keys("ctrl+a")
                s.type(text)
                s.keys("Tab")
            s.keys("space")
            boxes = s.wait_windows("Kurvix", 2)
            s.shot("error-box.png")
            box = next(w for w in boxes if "sizing" not in w.buttons())
            expect(box.buttons() == {"close"}, f"the error box has {sorted(box.buttons())}")
            s.keys("Return")
            s.wait("the error box to close", lambda: len(s.windows("Kurvix")) == 1)

        def exit_command():
            s.menu("Return")
            try:
                status = s.program.wait(timeout=WAIT_SECONDS)
            except subprocess.TimeoutExpired:
                raise Failure('the program did not end after "File" > "Exit"') from None
            expect(status == 0, f'the program ended with status {status}')

        for what, check in (("first places", first_places), ("caption buttons", captions),
                            ("About box", about_box), ("error box", error_box),
                            ('"File" > "Exit"', exit_command)):
            rule(what, check)
    except Failure as error:
        failures.append(str(error))
        print(f"wine: FAILED: {error}")
        s.shot("failed.png")
    finally:
        if s.program.poll() is None:
            s.program.kill()
    print(f"wine: {5 - len(failures)} rules hold, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
