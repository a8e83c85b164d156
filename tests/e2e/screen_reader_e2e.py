#!/usr/bin/env python3
"""The real program read and driven the way a screen reader does, through AT-SPI on a private
D-Bus session under Xvfb: the application and its eight windows by name, every edit box by its
accessible name and text, "Draw" through its accessible action, the roots from the info memo's
accessible text, and "File" > "Exit" through the menu item's action.

    screen_reader_e2e.py KURVIX_BINARY
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atspi_reader  # noqa: E402

atspi_reader.run_under_system_python()

from atspi_reader import Reader, start_accessibility  # noqa: E402
from xdesktop import Deadline, Desktop, DesktopError, expect, run_and_report  # noqa: E402

RUN_SECONDS = 60
A2 = "a, the coefficient of x\u00b2"

# Each secondary window: the menu command that opens it, its caption, and its edit boxes with
# their first texts, in reading order.
WINDOWS = [
    (("Function", "Normal", "Parabel"), "Parabel",
     [(A2, "1"), ("b, the coefficient of x", "0"), ("c, the constant term", "0")]),
    (("Function", "Fraction", "Parabel"), "Parabel",
     [("numerator of " + A2, "1"), ("denominator of " + A2, "1"),
      ("numerator of b, the coefficient of x", "0"), ("denominator of b, the coefficient of x", "1"),
      ("numerator of c, the constant term", "0"), ("denominator of c, the constant term", "1")]),
    (("Function", "Fraction", "Line"), "Line",
     [("numerator of a, the slope", "1"), ("denominator of a, the slope", "1"),
      ("numerator of b, the constant term", "0"), ("denominator of b, the constant term", "1")]),
    (("Function", "Normal", "Line"), "Line",
     [("a, the slope", "1"), ("b, the constant term", "0")]),
    (("Function", "Parabel Info"), "Parabel Info", []),
    (("Function", "Normal", "Ellipse"), "Ellipse",
     [("a, the semi-axis along x", "1"), ("b, the semi-axis along y", "1")]),
    (("Help", "About Kurvix"), "About Kurvix", []),
]
# A fraction window reads as its formula.
FRACTION_LINE_READS = ["y =", "numerator of a, the slope", "over", "denominator of a, the slope",
                       "x", "+", "numerator of b, the constant term", "over",
                       "denominator of b, the constant term", "Draw"]


def run(binary):
    desktop = Desktop(Deadline(RUN_SECONDS))
    try:
        start_accessibility(desktop)
        app = desktop.start([binary], extra_env={"QT_QPA_PLATFORM": "xcb"})
        reader = Reader(desktop, app.pid)
        application = reader.wait_application()
        expect(application.name == "Kurvix", f"the application reads as {application.name!r}")
        main = reader.wait_window("Kurvix", 10)
        expect(reader.windows() == ["Kurvix"],
               f"right after start-up the screen reader finds {reader.windows()}")
        expect(main.getRole() == reader.pyatspi.ROLE_FRAME,
               f"the main window reads as a {main.getRoleName()}")
        print(f'application "{application.name}" with its main window "{main.name}"')

        read = {"Kurvix"}
        for path, caption, edits in WINDOWS:
            reader.menu_command(path)
            # The window that was open before may still be listed for a moment.
            last = []

            def shown():
                window = reader.window(caption)
                last[:] = [reader.edits(window)] if window else []
                return window if last and last[0] == edits else None

            try:
                window = desktop.wait_for(shown, f'"{caption}" to open', 5, interval=0.1)
            except DesktopError:
                raise DesktopError(f'"{caption}" ({" > ".join(path)}) reads {last}') from None
            if path[-2:] == ("Fraction", "Line"):
                reads = reader.reading(window)
                expect(reads == FRACTION_LINE_READS, f'the fraction line reads {reads}')
            if caption == "About Kurvix":
                memo = reader.find(window, name="about Kurvix")
                expect(memo is not None and reader.text(memo).startswith("Kurvix\n"),
                       "the About box's text is not readable by its name")
            role = reader.pyatspi.ROLE_DIALOG if caption == "About Kurvix" else \
                reader.pyatspi.ROLE_FRAME
            expect(window.getRole() == role, f'"{caption}" reads as a {window.getRoleName()}')
            read.add(caption + (" (fraction)" if "Fraction" in path else ""))
            print(f'"{caption}" by {" > ".join(path)}: {len(edits)} edit boxes read')
        expect(len(read) == 8, f"read {len(read)} windows: {sorted(read)}")

        # The example parabola, typed and drawn through the accessible interfaces alone.
        lines = reader.draw_example_parabola()
        expect(lines[-3:] == ["", "root 1: 1.00000000", "root 2: 2.00000000"],
               f"the info memo reads {lines}")
        print("the info memo reads root 1: 1.00000000 and root 2: 2.00000000")

        reader.menu_command(("File", "Exit"))
        try:
            status = app.wait(timeout=desktop.deadline.limit(10))
        except Exception:
            raise DesktopError('the program did not end after "File" > "Exit"') from None
        expect(status == 0, f'the program ended with status {status}')
        print('"File" > "Exit" through its accessible action ended the program with status 0')
    finally:
        desktop.stop()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    return run_and_report(lambda: run(os.path.abspath(sys.argv[1])))


if __name__ == "__main__":
    sys.exit(main())
