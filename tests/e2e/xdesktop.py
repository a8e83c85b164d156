"""A private X desktop for driving a real program: Xvfb on a free display, openbox, and the
command-line X tools (xdotool, xwininfo, xprop, import, xclip) with a deadline on every wait.

Only the standard library is used; the X tools are separate Debian packages.
"""

import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

BLACK = (0, 0, 0)
GREY = (128, 128, 128)


PR_SET_PDEATHSIG = 1

# The window managers a desktop can run, with the command that starts each on the display;
# openbox unless a run names another. The one place to change them.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    # xfwm4 reads its settings over D-Bus: it gets a session bus of its own.
    "xfwm4": ["dbus-run-session", "--", "xfwm4", "--compositor=off", "--sm-client-disable"],
    "metacity": ["metacity", "--no-composite", "--sm-disable"],
    # GNOME's manager in its X11 mode, with a session bus of its own for its settings.
    "mutter": ["dbus-run-session", "--", "mutter", "--x11", "--replace", "--sm-disable"],
    # KDE Plasma's manager on X11, without compositing, with a session bus of its own.
    "kwin_x11": ["env", "KWIN_COMPOSE=N", "QT_QPA_PLATFORM=xcb", "dbus-run-session", "--",
                 "kwin_x11", "--replace"],
}

# The Debian packages each of them comes in; scripts/checks/51-window-managers.sh installs them
# and runs the desktop tests under each manager of the table, in its order.
WINDOW_MANAGER_PACKAGES = {
    "openbox": ["openbox"],
    "xfwm4": ["xfwm4"],
    "metacity": ["metacity"],
    "mutter": ["mutter"],
    "kwin_x11": ["kwin-x11", "kwin-style-breeze"],
}
assert WINDOW_MANAGER_PACKAGES.keys() == WINDOW_MANAGERS.keys()


def _end_with_parent():
    """Runs in each child before it starts: the kernel ends it when this script ends, even
    when the script is killed outright."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


class DesktopError(Exception):
    """A step of the desktop run did not happen in time or not as expected."""


def expect(condition, message):
    if not condition:
        raise DesktopError(message)


def read_line(fd, seconds, timed_out, ended, alive=lambda: True):
    """Reads one line a child process writes to the pipe fd, without blocking past seconds;
    raises DesktopError with timed_out when time runs out or alive() turns false, with ended
    when the pipe closes first."""
    os.set_blocking(fd, False)
    data = b""
    end = time.monotonic() + seconds
    while not data.endswith(b"\n"):
        if time.monotonic() > end or not alive():
            raise DesktopError(timed_out)
        try:
            chunk = os.read(fd, 256)
        except BlockingIOError:
            time.sleep(0.02)
            continue
        if not chunk:
            raise DesktopError(ended)
        data += chunk
    return data.decode().strip()


def run_and_report(run):
    """Runs run() as a whole test and returns its exit status: a DesktopError is the failure
    it reports, otherwise the time it took."""
    # A test runner's stop request still takes the X server and the program down with it.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
    started = time.monotonic()
    try:
        run()
    except DesktopError as error:
        print(f"FAILED: {error}", file=sys.stderr)
        return 1
    print(f"passed in {time.monotonic() - started:.1f} s")
    return 0


def _time_scale():
    """How much longer every limit is: a program under an emulator on a busy machine takes
    several times as long to answer (KURVIX_E2E_TIME_SCALE, at least 1)."""
    text = os.environ.get("KURVIX_E2E_TIME_SCALE", "1")
    try:
        scale = float(text)
    except ValueError:
        scale = 0
    if not scale >= 1:
        raise SystemExit(f"KURVIX_E2E_TIME_SCALE must be a number of at least 1, not {text!r}")
    return scale


TIME_SCALE = _time_scale()


def _display_range():
    """The X displays a desktop may take, from KURVIX_E2E_DISPLAYS ("60-69", or one number),
    for runs that share a machine; None (the default) lets Xvfb take the first free one."""
    text = os.environ.get("KURVIX_E2E_DISPLAYS", "").strip()
    if not text:
        return None
    match = re.fullmatch(r"(\d+)(?:-(\d+))?", text)
    if not match or int(match.group(2) or match.group(1)) < int(match.group(1)):
        raise SystemExit(f"KURVIX_E2E_DISPLAYS must be a display number or a range such as "
                         f"60-69, not {text!r}")
    return list(range(int(match.group(1)), int(match.group(2) or match.group(1)) + 1))


class Deadline:
    """One time budget for a whole run; every wait takes the smaller of its own limit and what
    is left. Both are stretched by TIME_SCALE."""

    def __init__(self, seconds):
        self.end = time.monotonic() + seconds * TIME_SCALE

    def left(self):
        return self.end - time.monotonic()

    def limit(self, seconds):
        left = self.left()
        if left <= 0:
            raise DesktopError("the run's time budget is used up")
        return min(seconds * TIME_SCALE, left)


class Rect:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    def contains(self, px, py):
        return self.x <= px < self.x + self.width and self.y <= py < self.y + self.height

    def intersects(self, other):
        return (self.x < other.x + other.width and other.x < self.x + self.width and
                self.y < other.y + other.height and other.y < self.y + self.height)

    def union(self, other):
        x = min(self.x, other.x)
        y = min(self.y, other.y)
        right = max(self.x + self.width, other.x + other.width)
        bottom = max(self.y + self.height, other.y + other.height)
        return Rect(x, y, right - x, bottom - y)

    def __eq__(self, other):
        return (self.x, self.y, self.width, self.height) == (other.x, other.y, other.width,
                                                              other.height)

    def __repr__(self):
        return f"{self.width}x{self.height}+{self.x}+{self.y}"


class Image:
    """A screenshot of the whole screen as RGB triples."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    @staticmethod
    def from_ppm(blob):
        # Binary PPM: "P6", width, height, maximum value, one whitespace, then the samples.
        fields = []
        pos = 0
        while len(fields) < 4:
            while blob[pos : pos + 1].isspace():
                pos += 1
            if blob[pos : pos + 1] == b"#":
                pos = blob.index(b"\n", pos) + 1
                continue
            start = pos
            while not blob[pos : pos + 1].isspace():
                pos += 1
            fields.append(blob[start:pos])
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise DesktopError("the screenshot is not an 8-bit binary PPM")
        width, height = int(fields[1]), int(fields[2])
        return Image(width, height, blob[pos + 1 : pos + 1 + 3 * width * height])

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise DesktopError(f"pixel ({x}, {y}) is off the screen")
        i = 3 * (y * self.width + x)
        return tuple(self.data[i : i + 3])


def is_dark(rgb):
    return sum(rgb) < 3 * 110


class Window:
    """One X window as xwininfo reports it (client area, absolute screen coordinates)."""

    def __init__(self, wid, name, rect, viewable, override_redirect):
        self.wid, self.name, self.rect = wid, name, rect
        self.viewable, self.override_redirect = viewable, override_redirect

    def __repr__(self):
        return f"window {self.wid:#x} {self.name!r} {self.rect}"


class Desktop:
    """Xvfb with a window manager (openbox unless named), started on a free display; stop()
    ends everything it started."""

    def __init__(self, deadline, width=1280, height=1024, window_manager="openbox"):
        self.deadline = deadline
        self.window_manager = window_manager
        self.processes = []
        self.runtime_dir = tempfile.mkdtemp(prefix="kurvix-e2e-")
        self.env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "XAUTHORITY"):
            self.env.pop(name, None)
        self.env["XDG_RUNTIME_DIR"] = self.runtime_dir
        self._start_server(width, height)
        self._start_window_manager()

    # --- processes -------------------------------------------------------------------------

    def _start_server(self, width, height):
        # Xvfb picks the first free display itself, unless the displays to use are named.
        numbers = _display_range()
        if numbers is None:
            self.env["DISPLAY"] = ":" + self._try_server([], width, height)
            return
        for number in numbers:
            # A display whose lock file or socket is there is someone else's; a race for one
            # that is free is lost by Xvfb ending at once, and the next one is tried.
            if any(os.path.exists(path) for path in (f"/tmp/.X{number}-lock",
                                                     f"/tmp/.X11-unix/X{number}")):
                continue
            try:
                self.env["DISPLAY"] = ":" + self._try_server([f":{number}"], width, height)
                return
            except DesktopError:
                # Still running, it did not start in time: that is no lost race.
                try:
                    self.processes[-1].wait(timeout=3)
                except subprocess.TimeoutExpired:
                    raise DesktopError(f"Xvfb did not start on :{number}") from None
                self.processes.pop()
        raise DesktopError(f"no free display among :{numbers[0]} to :{numbers[-1]} "
                           "(KURVIX_E2E_DISPLAYS)")

    def _try_server(self, display, width, height):
        read_end, write_end = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", *display, "-displayfd", str(write_end), "-screen", "0",
             f"{width}x{height}x24", "-nolisten", "tcp", "-wr", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True, preexec_fn=_end_with_parent)
        self.processes.append(server)
        os.close(write_end)
        # Xvfb writes its display number once it accepts connections; an early end of the pipe
        # means it died.
        try:
            return read_line(read_end, self.deadline.limit(15), "Xvfb did not start",
                             "Xvfb ended before it was ready",
                             alive=lambda: server.poll() is None)
        finally:
            os.close(read_end)

    def _start_window_manager(self):
        manager = self.start(WINDOW_MANAGERS[self.window_manager], quiet=True)
        # The window manager is ready once it names itself on the root window.
        self.wait_for(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in
                      self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False),
                      f"{self.window_manager} to name itself on the screen", 10)
        # Some managers (kwin_x11) name themselves before they take over new windows, and
        # frame them before their frame style is loaded: a window mapped in between would be
        # shown unmanaged or without a caption. A probe window shows when the manager manages
        # and frames: it is in the manager's client list with a caption announced. A manager
        # just started on a busy machine can miss the probe's map request (openbox then waits
        # with the probe unmapped and its client list empty): the probe asks again every few
        # seconds. A probe that ends early is started again; a failure says what was seen last.
        probes = [self._start_probe()]
        asked = [time.monotonic()]
        seen = []

        def probe_managed():
            if probes[-1].poll() is not None and len(probes) < 3:
                probes.append(self._start_probe())
                asked[0] = time.monotonic()
            managed, state, unmapped = self._probe_state(probes[-1], manager)
            seen[:] = [state]
            if unmapped and time.monotonic() - asked[0] > 4 * TIME_SCALE:
                for wid in unmapped:
                    self.run(["xdotool", "windowmap", str(wid)], check=False)
                asked[0] = time.monotonic()
            return managed

        try:
            self.wait_for(probe_managed, f"{self.window_manager} to manage a new window", 30)
        except DesktopError as error:
            raise DesktopError(f"{error}; last seen: {seen[0] if seen else 'nothing'}") from None
        finally:
            for probe in probes:
                if probe.poll() is None:
                    probe.terminate()
                probe.wait(timeout=self.deadline.limit(5))
                self.processes.remove(probe)

    def _start_probe(self):
        return self.start(["xmessage", "-name", "kurvix-probe", "probe"], quiet=True)

    def _probe_state(self, probe, manager):
        """Whether the manager lists the probe with a caption, what the screen shows of it, and
        the probe's windows that are unmapped and unmanaged."""
        def status(process):
            return "running" if process.poll() is None else f"ended ({process.returncode})"

        found = [int(n) for n in
                 self.run(["xdotool", "search", "--classname", "kurvix-probe"], check=False).split()]
        listed = self.run(["xprop", "-root", "_NET_CLIENT_LIST"], check=False)
        ids = {int(n, 16) for n in re.findall(r"0x[0-9a-f]+", listed)}
        state = (f"{self.window_manager} {status(manager)}, probe {status(probe)}, "
                 f"client list {sorted(map(hex, ids))}")
        unmapped = []
        for wid in found:
            info = self.run(["xwininfo", "-id", str(wid)], check=False)
            map_state = re.search(r"Map State: (\w+)", info)
            state += f", probe window {wid:#x} {map_state.group(1) if map_state else 'gone'}"
            if wid not in ids:
                if map_state and map_state.group(1) == "IsUnMapped":
                    unmapped.append(wid)
                continue
            extents = self.run(["xprop", "-id", str(wid), "_NET_FRAME_EXTENTS"], check=False)
            numbers = re.findall(r"\d+", extents.split("=")[-1]) if "=" in extents else []
            state += f" with frame extents {numbers}"
            if len(numbers) == 4 and int(numbers[2]) > 0:
                return True, state, []
        return False, state, unmapped

    def start(self, argv, quiet=False, extra_env=None, stdout=None):
        env = dict(self.env)
        env.update(extra_env or {})
        process = subprocess.Popen(argv, env=env, start_new_session=True,
                                   preexec_fn=_end_with_parent,
                                   stdout=subprocess.DEVNULL if quiet else stdout,
                                   stderr=subprocess.DEVNULL if quiet else None)
        self.processes.append(process)
        return process

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
                try:
                    process.wait(timeout=3)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait(timeout=3)
        self.processes.clear()
        shutil.rmtree(self.runtime_dir, ignore_errors=True)

    def run(self, argv, check=True, binary=False, timeout=10):
        result = subprocess.run(argv, env=self.env, capture_output=True,
                                timeout=self.deadline.limit(timeout))
        if check and result.returncode != 0:
            raise DesktopError(f"{' '.join(argv)} failed: {result.stderr.decode(errors='replace')}")
        return result.stdout if binary else result.stdout.decode(errors="replace")

    def wait_for(self, probe, what, seconds, interval=0.05):
        """Calls probe until it returns something true, and returns that."""
        end = time.monotonic() + self.deadline.limit(seconds)
        while True:
            value = probe()
            if value:
                return value
            if time.monotonic() > end:
                raise DesktopError(f"timed out waiting for {what}")
            time.sleep(interval)

    # --- windows ---------------------------------------------------------------------------

    def window(self, wid):
        info = self.run(["xwininfo", "-id", str(wid)], check=False)

        def field(label):
            match = re.search(rf"^\s*{label}:\s*(.*)$", info, re.M)
            return match.group(1).strip() if match else ""

        if not info:
            return None
        name_match = re.search(r'Window id: 0x[0-9a-f]+ "(.*)"', info)
        rect = Rect(int(field("Absolute upper-left X") or 0),
                    int(field("Absolute upper-left Y") or 0),
                    int(field("Width") or 0), int(field("Height") or 0))
        return Window(wid, name_match.group(1) if name_match else "", rect,
                      field("Map State") == "IsViewable", field("Override Redirect State") == "yes")

    def windows_of(self, pid):
        """The viewable windows of a process: its top-level windows and open popup menus."""
        out = self.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], check=False)
        found = [self.window(int(line)) for line in out.split()]
        return [w for w in found if w and w.viewable]

    def frame(self, window):
        """The window with its decoration, as the user sees it."""
        out = self.run(["xprop", "-id", str(window.wid), "_NET_FRAME_EXTENTS"], check=False)
        numbers = [int(n) for n in re.findall(r"\d+", out.split("=")[-1])] if "=" in out else []
        left, right, top, bottom = numbers if len(numbers) == 4 else (0, 0, 0, 0)
        r = window.rect
        return Rect(r.x - left, r.y - top, r.width + left + right, r.height + top + bottom)

    def normal_hints(self, window):
        """The WM_NORMAL_HINTS lines xprop prints for the window."""
        return self.run(["xprop", "-id", str(window.wid), "WM_NORMAL_HINTS"], check=False)

    def wm_state(self, window):
        """The atoms of the window's _NET_WM_STATE, as ["_NET_WM_STATE_HIDDEN", ...]."""
        out = self.run(["xprop", "-id", str(window.wid), "_NET_WM_STATE"], check=False)
        return re.findall(r"_NET_WM_STATE_[A-Z_]+", out.split("=", 1)[1]) if "=" in out else []

    def stacking(self):
        """The managed windows from bottom to top."""
        out = self.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], check=False)
        return [int(n, 16) for n in re.findall(r"0x[0-9a-f]+", out)]

    def minimize(self, window):
        self.run(["xdotool", "windowminimize", "--sync", str(window.wid)])

    def active_window(self):
        out = self.run(["xdotool", "getactivewindow"], check=False).strip()
        return int(out) if out.isdigit() else None

    def outermost(self, wid):
        """The child of the root window that holds wid: the manager's frame, or wid itself."""
        for _ in range(16):
            out = self.run(["xwininfo", "-tree", "-id", str(wid)], check=False)
            root = re.search(r"Root window id: (0x[0-9a-f]+)", out)
            parent = re.search(r"Parent window id: (0x[0-9a-f]+)", out)
            if not root or not parent or parent.group(1) == root.group(1):
                return wid
            wid = int(parent.group(1), 16)
        return wid

    def trace_top_levels(self):
        """Starts recording where the windows on the root are mapped and moved; read it with
        TopLevelTrace.places."""
        return TopLevelTrace(self)

    # --- screen and input ------------------------------------------------------------------

    def screenshot(self):
        return Image.from_ppm(self.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                                       binary=True))

    def save_screenshot(self, rect, path):
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        self.run(["import", "-window", "root",
                  "-crop", f"{rect.width}x{rect.height}+{rect.x}+{rect.y}", "+repage", path])

    def click(self, x, y):
        # The pointer moves first, so that the program sees it enter before the button press.
        # A move to where the pointer already is never completes, so it is left out.
        where = self.run(["xdotool", "getmouselocation"], check=False)
        if f"x:{x} y:{y} " not in where + " ":
            self.run(["xdotool", "mousemove", "--sync", str(x), str(y)])
        time.sleep(0.05)
        self.run(["xdotool", "click", "1"])

    def key(self, *keys):
        self.run(["xdotool", "key", "--clearmodifiers", *keys])

    def type_text(self, text):
        self.run(["xdotool", "type", "--clearmodifiers", "--delay", "20", "--", text])

    def clipboard(self):
        return self.run(["xclip", "-o", "-selection", "clipboard"], check=False, timeout=5)


class TopLevelTrace:
    """The X server's own account (xev on the root window) of the root's children being mapped
    and moved: what the user saw of a window's places, moments included."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.log = tempfile.NamedTemporaryFile(prefix="kurvix-xev-", dir=desktop.runtime_dir,
                                               delete=False)
        self.process = desktop.start(["stdbuf", "-oL", "xev", "-root", "-event", "substructure",
                                      "-event", "property"], quiet=False, stdout=self.log)

        # xev watches once it reports a change of a property on the root window.
        def watching():
            desktop.run(["xprop", "-root", "-f", "KURVIX_TRACE_MARK", "8s", "-set",
                         "KURVIX_TRACE_MARK", "1"], check=False)
            with open(self.log.name, encoding="utf-8", errors="replace") as log:
                return "KURVIX_TRACE_MARK" in log.read()

        desktop.wait_for(watching, "xev to watch the root window", 10, interval=0.1)

    def places(self, wid):
        """The places of window wid from its (last) mapping on: [Rect, ...], as the server
        moved it while it was on the screen."""
        with open(self.log.name, encoding="utf-8", errors="replace") as log:
            text = log.read()
        records = re.split(r"\n(?=\S)", text)
        places = []
        mapped = False
        last = None
        target = f"window {wid:#x},"
        for record in records:
            if target not in record.split("\n", 1)[-1]:
                continue
            where = re.search(r"\((-?\d+),(-?\d+)\), width (\d+), height (\d+)", record)
            if record.startswith(("ConfigureNotify", "CreateNotify")) and where:
                last = Rect(*(int(n) for n in where.groups()))
                if mapped:
                    places.append(last)
            elif record.startswith("MapNotify"):
                mapped = True
                places = [last] if last else []
            elif record.startswith("UnmapNotify"):
                mapped = False
        return places

    def shown_in_one_place(self, window, what):
        """The one place where the outer window of window was shown from its mapping on;
        raises DesktopError when it was shown in more (a jump). A frame smaller than the window
        (kwin_x11 maps its frame a pixel square in the screen's corner, then sizes and places
        it) shows nothing of it; one the size of the window where the window stays (mutter maps
        its frame so before it adds the caption around) shows it in its place."""
        outer = self.desktop.outermost(window.wid)
        client = self.desktop.window(window.wid).rect
        shown = [p for p in self.places(outer)
                 if p.width >= client.width and p.height >= client.height]
        expect(shown and all(p in (shown[-1], client) for p in shown),
               f"{what}'s outer window was shown at {shown}, its client area is {client} "
               "(a jump)")
        return shown[-1]


if __name__ == "__main__":
    # "NAME PACKAGE..." a line, for the check step that runs every manager.
    for name, packages in WINDOW_MANAGER_PACKAGES.items():
        print(name, *packages)
