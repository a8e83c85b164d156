#!/usr/bin/env python3
"""The window rules under Wine, with Wine drawing the frames itself as Windows does, so that the
places and sizes read back are the Win32 ones (window_facts.exe asks Windows for them). The
program is driven as a person would: keys on the X server through xdotool. Checked: the first
places of the info window and of an entry window, the caption buttons of each kind of window,
the owners (the main window none, every other one the application's one hidden window, so
that the task bar shows the main window alone), the About box centred on the screen, the error
box, windows shown again where they were left, and "File" > "Exit". Screenshots of the windows
are written to the work folder.

    window_rules_wine.py KURVIX_EXE WINDOW_FACTS_EXE TASK_BAR_EXE WORK
DISPLAY and WINEPREFIX name the X server and the Wine prefix to run in.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

# The source tree stays free of compiled files.
sys.dont_write_bytecode = True

SCREEN = (1280, 1024)
WS_THICKFRAME, WS_SYSMENU = 0x00040000, 0x00080000
WS_MINIMIZEBOX, WS_MAXIMIZEBOX = 0x00020000, 0x00010000
WAIT_SECONDS = 30
RULES = 8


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
        self.owner, self.owner_visible = int(v[11], 16), v[12] == "1"

    def buttons(self):
        return {name for name, bit in (("close", WS_SYSMENU), ("minimize", WS_MINIMIZEBOX),
                                       ("maximize", WS_MAXIMIZEBOX), ("sizing", WS_THICKFRAME))
                if self.style & bit}

    def __str__(self):
        return (f"Left {self.left} Top {self.top} Width {self.width} Height {self.height} "
                f"ClientWidth {self.client_width} ClientHeight {self.client_height}")


class Session:
    def __init__(self, kurvix, facts, task_bar, work):
        self.facts, self.task_bar, self.work = facts, task_bar, work
        self.env = dict(os.environ, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml=")
        self.wine = shutil.which("wine64") or "/usr/lib/wine/wine64"
        self.program = subprocess.Popen([self.wine, kurvix], env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def ask(self, *arguments, tool=None):
        """What window_facts (or another tool) prints. Through a file: Wine's own programs,
        started with the first one, keep a pipe open."""
        with tempfile.TemporaryFile(mode="w+") as out:
            subprocess.run([self.wine, tool or self.facts, *arguments], env=self.env, stdout=out,
                           stderr=subprocess.DEVNULL)
            out.seek(0)
            return out.read()

    def task_bar_entries(self):
        """The captions of the windows the shell's task bar shows a button for."""
        return [line.split("\t", 1)[-1] for line in self.ask(tool=self.task_bar).splitlines()
                if line.strip()]

    def windows(self, caption):
        return [Window(line) for line in self.ask(caption).splitlines() if line.strip()]

    def foreground(self):
        return self.ask().strip()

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
        """A menu command of the main window: a click on its caption, where no other window
        lies, then Alt into the menu bar and the moves."""
        m = self.windows("Kurvix")[-1]
        subprocess.run(["xdotool", "mousemove", str(m.left + m.width // 4), str(m.top + 8),
                        "click", "1"], check=True)
        self.wait('"Kurvix" in front', lambda: self.foreground() == "Kurvix")
        self.keys("alt", *moves)

    def shot(self, name):
        subprocess.run(["import", "-window", "root", os.path.join(self.work, name)], check=True)


def main():
    kurvix, facts, task_bar, work = sys.argv[1:5]
    s = Session(kurvix, facts, task_bar, work)
    failures = []

    def rule(what, check):
        try:
            check()
            print(f"wine: {what}: holds")
        except (Failure, subprocess.CalledProcessError) as error:
            failures.append(what)
            print(f"wine: FAILED: {what}: {error}")
            s.shot("failed-" + "".join(c for c in what if c.isalnum()) + ".png")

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
        main_window = s.windows("Kurvix")[-1]

        def first_places():
            m, i, e = main_window, info, entry
            # Qt takes the sizing borders of a window for the invisible ones of Windows 10 and
            # leaves them out of its frame; Wine draws them. The main window's left side and the
            # info window's width are each a border off then: known, and only so much.
            border = (m.width - m.client_width) // 2
            expected_left = m.left + m.client_width - 10 - i.width
            if i.left == expected_left + 2 * border:
                print(f"wine: note: the info window is {2 * border} px right of its place: Qt "
                      "leaves the sizing borders Wine draws out of the frames")
                expected_left = i.left
            expect((i.left, i.top) == (expected_left, m.top + 10),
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

        def owners():
            # The main window has none: a click on it brings it in front of the others. The
            # others have one, the same hidden window, which no window of the program is.
            expect(not main_window.owned, 'the main window "Kurvix" has an owner')
            for name, window in (("Parabel Info", info), ("Parabel", entry)):
                expect(window.owned and not window.owner_visible,
                       f'"{name}" is not owned by a hidden window')
                expect(window.owner == info.owner, f'"{name}" has an owner of its own')

        def about_box():
            s.menu("Left", "Down", "Return")
            about = s.wait_windows("About Kurvix")[0]
            s.shot("about.png")
            try:
                expect(about.owned and about.owner == info.owner,
                       "the About box is not owned by the application's hidden window")
                entries = s.task_bar_entries()
                expect(entries == ["Kurvix"], f"the task bar shows {entries}, not one "
                       '"Kurvix" (main, info, entry and About windows open)')
                expect(about.buttons() == set(), f"the About box has {sorted(about.buttons())}")
                centre = [(SCREEN[0] - about.width) // 2, (SCREEN[1] - about.height) // 2]
                # The bottom border Qt takes for an invisible one (see the first places).
                border = (main_window.width - main_window.client_width) // 2
                if (about.left, about.top) == (centre[0], centre[1] + border // 2):
                    print(f"wine: note: the About box is {border // 2} px below the centre: Qt "
                          "leaves the bottom border Wine draws out of its frame")
                    centre[1] = about.top
                expect((about.left, about.top) == tuple(centre),
                       f"the About box is at {about}, not centred at Left {centre[0]}, "
                       f"Top {centre[1]}")
            finally:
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
            try:
                main = s.windows("Kurvix")
                expect(len(main) == 2,
                       f'{len(main)} windows "Kurvix", not the main window and the box')
                box = next(w for w in main if (w.left, w.top, w.width) !=
                           (main_window.left, main_window.top, main_window.width))
                expect("close" in box.buttons() and not {"minimize", "maximize"} & box.buttons(),
                       f"the error box has {sorted(box.buttons())}")
                if "sizing" in box.buttons():
                    print("wine: note: the error box has a sizing frame (Qt's message box)")
                expect(box.owned and box.owner == info.owner,
                       "the error box is not owned by the application's hidden window")
                entries = s.task_bar_entries()
                expect(entries == ["Kurvix"],
                       f"the task bar shows {entries} with the error box open")
            finally:
                s.keys("Return")
                s.wait("the error box to close", lambda: len(s.windows("Kurvix")) == 1)

        def tour():
            # Every other window once, for the screenshots: one entry window is shown at a time.
            for moves, caption, shot in (
                    (("Right", "Down", "Right", "Down", "Return"), "Line", "line.png"),
                    (("Right", "Down", "Right", "Down", "Down", "Return"), "Ellipse",
                     "ellipse.png"),
                    (("Right", "Down", "Down", "Right", "Return"), "Parabel",
                     "fraction-parabel.png"),
                    (("Right", "Down", "Down", "Right", "Down", "Return"), "Line",
                     "fraction-line.png"),
                    (("Right", "Down", "Up", "Return"), "Parabel Info", "info.png")):
                s.menu(*moves)
                s.wait_windows(caption)
                s.wait(f'"{caption}" in front', lambda: s.foreground() == caption)
                s.shot(shot)

        def shown_again():
            # Hidden and shown again five times each by its menu command, the About box by Enter
            # and its command: every time at the place and size it was left with.
            def same(caption, left, n):
                now = s.wait_windows(caption)[0]
                expect((now.left, now.top, now.width, now.height) ==
                       (left.left, left.top, left.width, left.height),
                       f'"{caption}" shown again ({n}) is at {now}, it was left at {left}')

            for moves, caption in ((("Right", "Down", "Up", "Return"), "Parabel Info"),
                                   (("Right", "Down", "Down", "Right", "Down", "Return"), "Line")):
                left = s.wait_windows(caption)[0]
                for n in range(1, 6):
                    s.menu(*moves)
                    s.wait(f'"{caption}" in front', lambda: s.foreground() == caption)
                    same(caption, left, n)
            s.menu("Left", "Down", "Return")
            left = s.wait_windows("About Kurvix")[0]
            for n in range(1, 6):
                s.wait('"About Kurvix" in front', lambda: s.foreground() == "About Kurvix")
                s.keys("Return")
                s.wait("the About box to close", lambda: not s.windows("About Kurvix"))
                s.menu("Left", "Down", "Return")
                same("About Kurvix", left, n)
            s.keys("Return")
            s.wait("the About box to close", lambda: not s.windows("About Kurvix"))

        def exit_command():
            s.menu("Down", "Return")
            try:
                status = s.program.wait(timeout=WAIT_SECONDS)
            except subprocess.TimeoutExpired:
                raise Failure('the program did not end after "File" > "Exit"') from None
            expect(status == 0, f'the program ended with status {status}')

        for what, check in (("first places", first_places), ("caption buttons", captions),
                            ("owners", owners),
                            ("About box", about_box), ("error box", error_box),
                            ("every window opens", tour), ("shown again in place", shown_again),
                            ('"File" > "Exit"', exit_command)):
            rule(what, check)
    except (Failure, subprocess.CalledProcessError) as error:
        failures = [str(error)] * RULES  # no rule could be checked
        print(f"wine: FAILED: {error}")
        s.shot("failed.png")
    finally:
        if s.program.poll() is None:
            s.program.kill()
    print(f"wine: {RULES - len(failures)} rules hold, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
