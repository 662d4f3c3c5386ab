"""Drives the real Plumewarden binary from outside, as a user would.

A private desktop per test: a session bus, Xvfb (-noreset), the German
keyboard map, openbox, optionally the XEmbed tray trayer, and the AT-SPI bus.
The app runs with a fresh HOME; the test finds its windows and controls in the
accessibility tree, presses buttons, types with real key events and takes
screenshots.

Run with /usr/bin/python3 (pyatspi comes from Debian, not from pip):

    from harness import Session, fail
    with Session(tray=True) as session:
        app = session.start_app(binary, files={"Documents/projects.json": "..."})
        app.click_tray_icon()
        popover = app.window("Zeiterfassung")
        app.press(app.find(popover, "push button", "Start"))
"""

import json
import os
import shutil
import signal
import subprocess
import struct
import sys
import tempfile
import time
import zlib

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


class E2EFailure(Exception):
    pass


def fail(message):
    raise E2EFailure(message)


def log(message):
    print(message, flush=True)


def wait_for(predicate, timeout=5.0, interval=0.05, what=None):
    """Polls `predicate` until it returns something true; returns that value.
    Raises E2EFailure naming `what` when the time runs out (with what=None it
    returns None instead)."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = predicate()
        except (E2EFailure, GLib.Error):
            value = None
        if value:
            return value
        if time.monotonic() >= deadline:
            if what is not None:
                fail("timed out waiting for " + what)
            return None
        time.sleep(interval)


def _run(args, env=None, check=True, capture=True):
    result = subprocess.run(args, env=env, check=False, text=True,
                            stdout=subprocess.PIPE if capture else None,
                            stderr=subprocess.PIPE if capture else None)
    if check and result.returncode != 0:
        fail("%s failed (%d): %s" % (" ".join(args), result.returncode,
                                     (result.stderr or "").strip()))
    return result


def png(width, height, rgb):
    """A plain PNG of one colour, made without any imaging library."""
    row = b"\x00" + bytes(rgb) * width
    raw = zlib.compress(row * height)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", raw)
            + chunk(b"IEND", b""))


# --- the accessibility tree -------------------------------------------------

def role_name(node):
    try:
        return node.get_role_name()
    except GLib.Error:
        return ""


def name_of(node):
    try:
        return node.get_name() or ""
    except GLib.Error:
        return ""


def is_showing(node):
    try:
        return node.get_state_set().contains(Atspi.StateType.SHOWING)
    except GLib.Error:
        return False


def has_state(node, state):
    try:
        return node.get_state_set().contains(state)
    except GLib.Error:
        return False


def children(node):
    try:
        count = node.get_child_count()
    except GLib.Error:
        return []
    result = []
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except GLib.Error:
            continue
        if child is not None:
            result.append(child)
    return result


def walk(node, showing_only=True):
    """Every node below `node` (depth first), skipping subtrees that are not
    on screen unless showing_only is False."""
    stack = list(reversed(children(node)))
    while stack:
        current = stack.pop()
        if showing_only and not is_showing(current):
            continue
        yield current
        stack.extend(reversed(children(current)))


def _matches(node, role, name, contains):
    if role is not None and role_name(node) != role:
        return False
    if name is None:
        return True
    text = name_of(node)
    return name in text if contains else text == name


def find_all(root, role=None, name=None, contains=False, showing_only=True):
    return [n for n in walk(root, showing_only) if _matches(n, role, name, contains)]


def text_of(node):
    """The text of a label, field or text view."""
    try:
        text = node.get_text_iface()
        if text is not None:
            return text.get_text(0, text.get_character_count())
    except GLib.Error:
        pass
    return name_of(node)


def extents(node):
    """(x, y, width, height) on the screen."""
    rect = node.get_component_iface().get_extents(Atspi.CoordType.SCREEN)
    return rect.x, rect.y, rect.width, rect.height


def describe(root, depth=0, limit=400):
    """A printable outline of the tree, for failure messages."""
    lines = []

    def visit(node, level):
        if len(lines) >= limit:
            return
        lines.append("%s%s %r" % ("  " * level, role_name(node), name_of(node)))
        for child in children(node):
            if is_showing(child):
                visit(child, level + 1)

    visit(root, depth)
    return "\n".join(lines)


# --- the desktop --------------------------------------------------------------

_session_started = False


class Session:
    """A private X display with a window manager, an optional tray and the
    accessibility bus. Use as a context manager; everything stops at the end.
    One per process; start, stop and restart apps inside it."""

    def __init__(self, tray=True, wm=True, screen="1280x800x24", artifacts=None):
        self.want_tray = tray
        self.want_wm = wm
        self.screen = screen
        self.artifacts = artifacts or os.environ.get("E2E_ARTIFACTS") or tempfile.mkdtemp(
            prefix="plumewarden-e2e-")
        os.makedirs(self.artifacts, exist_ok=True)
        self._processes = []  # newest last
        self._apps = []
        self._dbus_pid = None
        self.env = None
        self.display = None
        self.tray_process = None

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, kind, value, traceback):
        if value is not None and self.display:
            try:
                self.screenshot("failure.png")
                log("screenshot of the failure: %s/failure.png" % self.artifacts)
            except Exception:  # noqa: BLE001 - best effort only
                pass
        self.stop()
        return False

    def _spawn(self, args, **kwargs):
        process = subprocess.Popen(args, env=kwargs.pop("env", self.env),
                                   stdout=kwargs.pop("stdout", subprocess.DEVNULL),
                                   stderr=kwargs.pop("stderr", subprocess.DEVNULL), **kwargs)
        self._processes.append(process)
        return process

    def start(self):
        global _session_started
        if _session_started:
            # libatspi binds to the first accessibility bus for good.
            fail("one Session per process: restart the app inside it instead")
        _session_started = True
        for tool in ("Xvfb", "openbox", "xdotool", "dbus-daemon", "setxkbmap", "import"):
            if shutil.which(tool) is None:
                fail(tool + " is missing (run scripts/setup)")
        self.runtime = tempfile.mkdtemp(prefix="plumewarden-run-")
        os.chmod(self.runtime, 0o700)
        env = {k: v for k, v in os.environ.items()
               if k not in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "DISPLAY",
                            "AT_SPI_BUS_ADDRESS", "QT_QPA_PLATFORM")}
        env["XDG_RUNTIME_DIR"] = self.runtime
        env["LANG"] = env.get("LANG", "C.UTF-8")
        env["NO_AT_BRIDGE"] = "0"

        # 1. The session bus.
        out = _run(["dbus-daemon", "--session", "--fork", "--nopidfile",
                    "--print-address=1", "--print-pid=1"], env=env).stdout.split()
        env["DBUS_SESSION_BUS_ADDRESS"] = out[0]
        self._dbus_pid = int(out[1])

        # 2. The X server; it picks a free display number itself.
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                 self.screen, "-noreset", "-nolisten", "tcp"],
                                pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, env=env)
        os.close(write_end)
        self._processes.append(xvfb)
        number = b""
        deadline = time.monotonic() + 10
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip():
            fail("Xvfb did not start")
        self.display = ":" + number.decode().strip()
        env["DISPLAY"] = self.display
        self.env = env
        wait_for(lambda: _run(["xdpyinfo"], env=env, check=False).returncode == 0,
                 timeout=10, what="the X server")

        # 3. The German map: typed umlauts and "€" arrive as they are.
        _run(["setxkbmap", "-display", self.display, "de"], env=env)

        # 4. The window manager, then the accessibility bus.
        if self.want_wm:
            self._spawn(["openbox", "--sm-disable"])
            wait_for(lambda: "window" in _run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                              env=env, check=False).stdout,
                     timeout=10, what="openbox")
        self._start_accessibility_bus()
        if self.want_tray:
            self.start_tray()

    def _start_accessibility_bus(self):
        env = self.env
        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])

        def bus_owned():
            result = _run(["dbus-send", "--session", "--print-reply",
                           "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
                          env=env, check=False)
            return "boolean true" in result.stdout

        wait_for(bus_owned, timeout=10, what="the accessibility bus")
        _run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
              "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
              "string:IsEnabled", "variant:boolean:true"], env=env)
        address = _run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                        "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=env).stdout
        address = address.split('"')[1]
        self.accessibility_bus = address
        # This process talks to the same buses (the app finds the bus itself).
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = env["DBUS_SESSION_BUS_ADDRESS"]
        os.environ["AT_SPI_BUS_ADDRESS"] = address
        os.environ["DISPLAY"] = self.display
        Atspi.init()
        # The registry starts on first use; an app that starts before it is
        # never listed, so bring it up now.
        Atspi.get_desktop(0).get_child_count()

        def registry_up():
            result = _run(["dbus-send", "--bus=" + address, "--print-reply",
                           "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus.NameHasOwner",
                           "string:org.a11y.atspi.Registry"], env=env, check=False)
            return "boolean true" in result.stdout

        wait_for(registry_up, timeout=10, what="the accessibility registry")

    def start_tray(self):
        """Starts trayer (an XEmbed tray on a top panel); may be called late."""
        self.tray_process = self._spawn(
            ["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
             "--height", "24", "--SetDockType", "true", "--transparent", "false"])
        wait_for(lambda: "_NET_SYSTEM_TRAY_S" in _run(["xprop", "-root"], env=self.env,
                                                      check=False).stdout
                 or "trayer" in _run(["xwininfo", "-root", "-children"], env=self.env,
                                     check=False).stdout.lower(),
                 timeout=10, what="the tray")

    def start_app(self, binary, files=None, home=None, env=None, args=()):
        """Starts the app with a fresh HOME seeded with `files` (relative path ->
        text, bytes or an object written as JSON) and waits until it is in the
        accessibility tree."""
        app = App(self, binary, files=files, home=home, env=env, args=args)
        self._apps.append(app)
        app.start()
        return app

    def run_app(self, binary, home, env=None, args=(), timeout=15):
        """Runs the app to its end in an existing home (a second start, say)
        without waiting for a window; returns (exit code, what it printed)."""
        app = App(self, binary, home=home, env=env, args=args)
        result = subprocess.run([binary] + list(args), env=app.environment(), text=True,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                timeout=timeout)
        return result.returncode, result.stdout

    def screenshot(self, name, crop=None):
        """The whole screen (or `crop` = (x, y, w, h)) as PNG in the artifacts folder."""
        path = os.path.join(self.artifacts, name)
        _run(["import", "-display", self.display, "-window", "root", path], env=self.env)
        if crop:
            x, y, w, h = crop
            _run(["convert", path, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", path],
                 env=self.env)
        return path

    def xdotool(self, *args, check=True):
        return _run(["xdotool"] + [str(a) for a in args], env=self.env, check=check).stdout

    def click_at(self, x, y, button=1):
        # Not "--sync": it waits for ever when the pointer is already there.
        self.xdotool("mousemove", int(x), int(y), "click", button)

    def key(self, *keys):
        """Real key presses in the focused window: "Return", "Escape", "ctrl+a"."""
        self.xdotool("key", "--clearmodifiers", *keys)

    def stop(self):
        for app in reversed(self._apps):
            app.stop()
        for process in reversed(self._processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=3)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self._processes.clear()
        if self._dbus_pid:
            try:
                os.kill(self._dbus_pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            self._dbus_pid = None
        if getattr(self, "runtime", None):
            shutil.rmtree(self.runtime, ignore_errors=True)


# --- the app ------------------------------------------------------------------

class App:
    def __init__(self, session, binary, files=None, home=None, env=None, args=()):
        self.session = session
        self.binary = binary
        self.home = home or tempfile.mkdtemp(prefix="plumewarden-home-")
        self.own_home = home is None
        self.extra_env = env or {}
        self.args = list(args)
        self.process = None
        self.accessible = None
        self.state_file = os.path.join(self.home, "state")
        self.log_file = os.path.join(self.home, "out.log")
        os.makedirs(os.path.join(self.home, "Documents"), exist_ok=True)
        for relative, content in (files or {}).items():
            self.write_file(relative, content)
        self.icon = None

    # files of the app's home
    def path(self, relative):
        return os.path.join(self.home, relative)

    def write_file(self, relative, content):
        path = self.path(relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if isinstance(content, (dict, list)):
            content = json.dumps(content, ensure_ascii=False, indent=2)
        mode = "wb" if isinstance(content, bytes) else "w"
        with open(path, mode) as handle:
            handle.write(content)

    def read_json(self, relative):
        with open(self.path(relative), encoding="utf-8") as handle:
            return json.load(handle)

    def output(self):
        """What the app printed so far."""
        try:
            with open(self.log_file, encoding="utf-8", errors="replace") as handle:
                return handle.read()
        except FileNotFoundError:
            return ""

    def environment(self):
        """The environment the app runs in: the session's, with this home."""
        env = dict(self.session.env)
        env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": self.path(".config"),
            "XDG_DATA_HOME": self.path(".local/share"),
            "XDG_CACHE_HOME": self.path(".cache"),
            "PLUMEWARDEN_STATE_FILE": self.state_file,
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            # A German user; ICU has its own locale data, so this holds even
            # where the system has no de_DE locale installed.
            "LANG": "de_DE.UTF-8",
        })
        # CTest's LC_ALL would outrank LANG and make the user an English one.
        env.pop("LC_ALL", None)
        env.update(self.extra_env)
        return env

    def start(self):
        self.log_handle = open(self.log_file, "w")
        self.process = subprocess.Popen([self.binary] + self.args, env=self.environment(),
                                        stdout=self.log_handle, stderr=subprocess.STDOUT)
        self.accessible = wait_for(self._find_in_registry, timeout=15,
                                   what="the app in the accessibility tree")

    def _find_in_registry(self):
        if self.process.poll() is not None:
            fail("the app exited with %s:\n%s" % (self.process.returncode, self.output()))
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            try:
                if app.get_process_id() == self.process.pid:
                    return app
            except GLib.Error:
                continue
        return None

    def running(self):
        return self.process is not None and self.process.poll() is None

    def stop(self, sig=signal.SIGTERM, timeout=5):
        if self.process is None:
            return None
        if self.process.poll() is None:
            self.process.send_signal(sig)
            try:
                self.process.wait(timeout=timeout)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        code = self.process.returncode
        self.log_handle.close()
        self.process = None
        if self.own_home and not os.environ.get("E2E_KEEP_HOME"):
            shutil.rmtree(self.home, ignore_errors=True)
        return code

    # the state report (tray, popover geometry, section, timers)
    def state(self):
        result = {}
        try:
            with open(self.state_file, encoding="utf-8") as handle:
                for line in handle:
                    key, _, value = line.rstrip("\n").partition("=")
                    result[key] = value
        except FileNotFoundError:
            pass
        return result

    def popover_shown(self):
        return self.state().get("popover", "").startswith("shown")

    def popover_geometry(self):
        _, x, y, w, h = self.state()["popover"].split()
        return int(x), int(y), int(w), int(h)

    # the tray icon
    def wait_for_tray(self, timeout=15):
        wait_for(lambda: self.state().get("tray") == "yes", timeout=timeout,
                 what="the tray icon (state: %s)" % self.state())

        def icon_window():
            out = self.session.xdotool("search", "--onlyvisible", "--pid", self.process.pid,
                                       check=False)
            for window in out.split():
                geometry = self.window_geometry(window)
                if geometry and geometry[2] < 100 and geometry[3] < 100:
                    return geometry
            return None

        # The tray embeds and places the icon a moment after it appears: wait
        # until it stays put.
        seen = []

        def settled_icon():
            seen.append(icon_window())
            return seen[-1] if len(seen) >= 4 and seen[-1] and seen[-4:].count(seen[-1]) == 4 \
                else None

        self.icon = wait_for(settled_icon, timeout=10, what="the tray icon's window to settle")
        return self.icon

    def window_geometry(self, window_id):
        # xwininfo's absolute corner holds also for a window inside a window
        # manager's frame, where xdotool's position is off by the frame.
        out = _run(["xwininfo", "-id", str(window_id)], env=self.session.env, check=False).stdout
        values = {}
        for line in out.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        try:
            return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                    int(values["Width"]), int(values["Height"]))
        except (KeyError, ValueError):
            return None

    def click_tray_icon(self):
        if self.icon is None:
            self.wait_for_tray()
        x, y, w, h = self.icon
        self.session.click_at(x + w // 2, y + h // 2)

    def open_popover(self):
        """A click on the tray icon; returns the popover's window node."""
        if not self.popover_shown():
            self.click_tray_icon()
        wait_for(self.popover_shown, timeout=5, what="the popover to open")
        popover = self.window("Zeiterfassung")
        self.wait_active(popover)
        return popover

    # windows and controls
    def windows(self):
        return children(self.accessible) if self.accessible else []

    def window(self, name, role=None, timeout=5):
        """A top-level window of the app (popover, sheet, alert, picker) by name."""
        def lookup():
            for window in self.windows():
                if name_of(window) == name and (role is None or role_name(window) == role) \
                        and is_showing(window):
                    return window
            return None

        return wait_for(lookup, timeout=timeout,
                        what="window %r; windows: %s" % (
                            name, [(role_name(w), name_of(w)) for w in self.windows()]))

    def alert(self, timeout=5):
        """The alert on view (a message box)."""
        def lookup():
            for window in self.windows():
                if role_name(window) == "alert" and is_showing(window):
                    return window
            return None

        return wait_for(lookup, timeout=timeout, what="an alert")

    def find(self, root, role=None, name=None, contains=False, timeout=5):
        """The first control below `root` that is on screen, by role and name."""
        found = wait_for(lambda: next(iter(find_all(root, role, name, contains)), None),
                         timeout=timeout)
        if found is None:
            fail("no %s named %r; on screen:\n%s" % (role or "node", name, describe(root)))
        return found

    def press(self, node):
        """Presses a button (its first action); the slot runs a moment later."""
        action = node.get_action_iface()
        if action is None or action.get_n_actions() == 0:
            fail("%s %r has no action" % (role_name(node), name_of(node)))
        for i in range(action.get_n_actions()):
            if action.get_action_name(i) in ("Press", "press", "click", "Toggle", "toggle"):
                action.do_action(i)
                return
        action.do_action(0)

    def click(self, node):
        """A real mouse click in the middle of a control."""
        x, y, w, h = extents(node)
        self.session.click_at(x + w // 2, y + h // 2)

    def wait_active(self, window, timeout=5):
        wait_for(lambda: has_state(window, Atspi.StateType.ACTIVE), timeout=timeout,
                 what="window %r to become active" % name_of(window))

    def x_window(self, window):
        """The X window id of a top-level node, or None: matched by its geometry,
        else by its title alone when only one window of the app has it (Qt may
        not yet know where the window manager put a new window)."""
        x, y, w, h = extents(window)
        out = self.session.xdotool("search", "--onlyvisible", "--pid", self.process.pid,
                                   check=False)
        titled = []
        for candidate in out.split():
            geometry = self.window_geometry(candidate)
            if geometry and abs(geometry[0] - x) <= 2 and abs(geometry[1] - y) <= 2 \
                    and abs(geometry[2] - w) <= 2:
                return candidate
            title = self.session.xdotool("getwindowname", candidate, check=False).strip()
            if name_of(window) and title.startswith(name_of(window)):
                titled.append(candidate)
        return titled[0] if len(titled) == 1 else None

    def x_property(self, window, name):
        """An X property of a top-level node as xprop prints it ("" when unset)."""
        window_id = self.x_window(window)
        if window_id is None:
            fail("no X window for %r" % name_of(window))
        out = _run(["xprop", "-id", window_id, name], env=self.session.env, check=False).stdout
        return "" if "not found" in out or "no such atom" in out else out.partition("=")[2].strip()

    def activate(self, window):
        """Gives `window` the keyboard through the window manager."""
        window_id = self.x_window(window)
        if window_id is not None:
            self.session.xdotool("windowactivate", "--sync", window_id, check=False)
        self.wait_active(window)

    def close_window(self, window):
        """Closes `window` as a user does, through the window manager (Alt+F4)."""
        self.activate(window)
        self.session.key("alt+F4")

    def focus(self, node):
        node.get_component_iface().grab_focus()
        wait_for(lambda: has_state(node, Atspi.StateType.FOCUSED), timeout=3,
                 what="focus on %s %r" % (role_name(node), name_of(node)))

    def type_text(self, text):
        """Real key events, one per character, into the focused control."""
        for char in text:
            code = ord(char)
            keysym = code if code < 0x100 else 0x01000000 + code
            Atspi.generate_keyboard_event(keysym, None, Atspi.KeySynthType.SYM)
            time.sleep(0.01)

    def type_into(self, field, text, clear=True):
        self.focus(field)
        if clear:
            self.session.key("ctrl+a")
            self.session.key("BackSpace")
        self.type_text(text)
        wait_for(lambda: text in text_of(field), timeout=3,
                 what="%r typed into %r (has %r)" % (text, name_of(field), text_of(field)))

    def screenshot(self, name, node=None):
        """The screen, or just the area of `node` (a window or control)."""
        return self.session.screenshot(name, crop=extents(node) if node is not None else None)

    def window_rect(self, title):
        """(x, y, width, height) of the app's visible X window with that title, as the
        X server has it (the accessibility tree places some frameless windows at 0,0)."""
        out = self.session.xdotool("search", "--all", "--onlyvisible", "--pid", self.process.pid,
                                   "--name", "^%s$" % title, check=False)
        found = [g for g in (self.window_geometry(w) for w in out.split()) if g]
        if not found:
            fail("no visible window titled %r" % title)
        # Qt may give helper windows the same title: the largest is the window.
        return max(found, key=lambda g: g[2] * g[3])

    def screenshot_window(self, name, title):
        """Just the app's window with that title."""
        return self.session.screenshot(name, crop=self.window_rect(title))


def main(test):
    """Runs `test(session_factory)`-style scripts: prints the failure and
    exits non-zero on E2EFailure."""
    try:
        test()
    except E2EFailure as error:
        log("FAIL: %s" % error)
        sys.exit(1)
    log("e2e: passed")
