"""Reading a running program the way a screen reader does: a private D-Bus session with the
AT-SPI accessibility bus, and the program's accessible tree through pyatspi.

pyatspi is Debian's python3-pyatspi, installed for the system's own interpreter; a script that
imports this module under another interpreter is started again under /usr/bin/python3.
"""

import os
import subprocess
import sys

from xdesktop import DesktopError, read_line

SYSTEM_PYTHON = "/usr/bin/python3"
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def run_under_system_python():
    """Starts this script again under the system interpreter when pyatspi is not importable
    here (as under a Python of its own in PATH)."""
    try:
        import gi  # noqa: F401
        import pyatspi  # noqa: F401
        return
    except ImportError:
        pass
    if os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) and \
            os.path.exists(SYSTEM_PYTHON):
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON, *sys.argv])
    sys.exit("pyatspi is missing: install python3-pyatspi (scripts/install-deps.sh test)")


def start_accessibility(desktop):
    """Starts a D-Bus session bus of the desktop's own and the accessibility bus on it, and
    points both the desktop's programs and this process at them. Qt programs then expose their
    accessible tree from the start."""
    read_end, write_end = os.pipe()
    bus = subprocess.Popen(
        ["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--print-address={write_end}"],
        pass_fds=(write_end,), env=desktop.env, start_new_session=True,
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    desktop.processes.append(bus)
    os.close(write_end)
    try:
        what = "the D-Bus session bus"
        address = read_line(read_end, desktop.deadline.limit(10), f"timed out waiting for {what}",
                            f"{what}: the process ended first")
    finally:
        os.close(read_end)
    desktop.env["DBUS_SESSION_BUS_ADDRESS"] = address
    # This process reads the tree over the same buses.
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"):
        if name in desktop.env:
            os.environ[name] = desktop.env[name]
    os.environ.pop("AT_SPI_BUS_ADDRESS", None)
    # The bus is up before the program starts, so the program finds it at once.
    desktop.start([BUS_LAUNCHER, "--launch-immediately"], quiet=True)
    desktop.wait_for(lambda: _bus_address(desktop), "the accessibility bus", 10, interval=0.1)
    # Qt exposes its tree when a screen reader is known to run, or with this variable.
    desktop.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"


def _bus_address(desktop):
    result = subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.a11y.Bus.GetAddress"], env=desktop.env, capture_output=True, timeout=5)
    return result.returncode == 0 and b"unix:" in result.stdout


class Reader:
    """The accessible tree of one running program."""

    def __init__(self, desktop, pid):
        import pyatspi

        self.pyatspi = pyatspi
        self.desktop = desktop
        self.pid = pid

    # --- the tree --------------------------------------------------------------------------

    def application(self):
        screen = self.pyatspi.Registry.getDesktop(0)
        for i in range(screen.childCount):
            app = screen.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == self.pid:
                    return app
            except Exception:
                continue
        return None

    def wait_application(self, seconds=15):
        return self.desktop.wait_for(self.application, "the program on the accessibility bus",
                                     seconds, interval=0.2)

    def open_windows(self):
        """The program's windows on the screen. A window that has been shown stays in the
        application's list after it is hidden, without the state "showing"."""
        app = self.application()
        showing = self.pyatspi.STATE_SHOWING
        return [child for child in app or [] if child and child.getState().contains(showing)]

    def windows(self):
        """The names of the program's open windows, as the screen reader lists them."""
        return [child.name for child in self.open_windows()]

    def window(self, name):
        return next((child for child in self.open_windows() if child.name == name), None)

    def wait_window(self, name, seconds=5):
        return self.desktop.wait_for(lambda: self.window(name), f'the "{name}" window', seconds)

    @staticmethod
    def walk(node):
        """Every accessible below node, in reading order."""
        for child in node:
            if child is None:
                continue
            yield child
            yield from Reader.walk(child)

    def find(self, node, role=None, name=None):
        for child in self.walk(node):
            if (role is None or child.getRole() == role) and (name is None or child.name == name):
                return child
        return None

    def edits(self, window):
        """(accessible name, text) of every single-line edit box in the window, in order."""
        found = []
        for child in self.walk(window):
            if child.getRole() == self.pyatspi.ROLE_TEXT and \
                    not child.getState().contains(self.pyatspi.STATE_MULTI_LINE):
                found.append((child.name, self.text(child)))
        return found

    def reading(self, window):
        """The names of the window's accessibles in reading order, unnamed ones left out."""
        return [child.name for child in self.walk(window) if child.name]

    @staticmethod
    def text(node):
        text = node.queryText()
        return text.getText(0, text.characterCount)

    # --- acting ----------------------------------------------------------------------------

    @staticmethod
    def act(node, action):
        actions = node.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        if action not in names:
            raise DesktopError(f'"{node.name}" offers the actions {names}, not "{action}"')
        actions.doAction(names.index(action))

    def set_text(self, node, value):
        node.queryEditableText().setTextContents(value)

    def menu_command(self, path):
        """Carries out a menu command by its accessible "Press" action, as
        ("Function", "Normal", "Parabel")."""
        main = self.window("Kurvix")
        if main is None:
            raise DesktopError("the main window is not on the accessibility bus")
        node = self.find(main, role=self.pyatspi.ROLE_MENU_BAR)
        for caption in path:
            node = next((c for c in self.walk(node) if c.name == caption and
                         c.getRole() == self.pyatspi.ROLE_MENU_ITEM), None)
            if node is None:
                raise DesktopError(f'no menu item "{caption}" on the way to {path}')
        self.act(node, "Press")

    def draw_example_parabola(self):
        """Types 1, -3 and 2 into "Parabel" through the accessible interfaces alone, presses
        "Draw" and returns the lines of the info window's root report once root 2 is in it."""
        pyatspi = self.pyatspi
        self.menu_command(("Function", "Normal", "Parabel"))
        parabel = self.wait_window("Parabel")
        fields = [node for node in self.walk(parabel) if node.getRole() == pyatspi.ROLE_TEXT]
        for node, value in zip(fields, ["1", "-3", "2"]):
            self.set_text(node, value)
        self.desktop.wait_for(lambda: [t for _, t in self.edits(parabel)] == ["1", "-3", "2"],
                              "the typed texts", 5)
        self.act(self.find(parabel, role=pyatspi.ROLE_PUSH_BUTTON, name="Draw"), "Press")
        info = self.wait_window("Parabel Info")
        memo = self.find(info, name="root reports")
        if memo is None:
            raise DesktopError('the info window has no text named "root reports"')
        return self.desktop.wait_for(
            lambda: (lambda t: t if "root 2" in t else None)(self.text(memo)),
            "the root report", 5).split("\n")
