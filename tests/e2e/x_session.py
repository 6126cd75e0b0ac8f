"""A private X server (Xvfb) and the keyboard, mouse and screen of the person at it (xdotool, import)."""

import os
import re
import shutil
import subprocess
import time

REQUIRED_TOOLS = ("Xvfb", "xdotool", "import")


def missing_tools():
    return [tool for tool in REQUIRED_TOOLS if shutil.which(tool) is None]


class WindowNotFound(AssertionError):
    pass


class Window:
    def __init__(self, wid, name, x, y, width, height):
        self.wid, self.name = wid, name
        self.x, self.y, self.width, self.height = x, y, width, height

    def __repr__(self):
        return f"<window {self.wid} {self.name!r} {self.width}x{self.height} at {self.x},{self.y}>"


class XSession:
    """Starts Xvfb on a display number it picks itself (-displayfd), so parallel runs never collide."""

    def __init__(self, width=1280, height=1024, start_timeout=30):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + start_timeout
        with os.fdopen(read_end, "rb") as reader:
            os.set_blocking(reader.fileno(), False)
            while not number.endswith(b"\n"):
                if self.server.poll() is not None or time.monotonic() > deadline:
                    self.close()
                    raise RuntimeError("Xvfb did not start")
                chunk = reader.read()
                if chunk:
                    number += chunk
                else:
                    time.sleep(0.05)
        self.display = ":" + number.decode().strip()

    def close(self):
        if self.server.poll() is None:
            self.server.terminate()
            try:
                self.server.wait(10)
            except subprocess.TimeoutExpired:
                self.server.kill()
                self.server.wait()

    def env(self):
        return dict(os.environ, DISPLAY=self.display)

    def run(self, *args, check=True):
        result = subprocess.run(list(args), env=self.env(), capture_output=True, text=True, timeout=60)
        if check and result.returncode != 0:
            raise RuntimeError(f"{args[0]} failed: {result.stderr.strip()}")
        return result.stdout

    def xdotool(self, *args, check=True):
        return self.run("xdotool", *map(str, args), check=check)

    # --- windows -------------------------------------------------------------

    def windows(self, pid):
        """The mapped top-level windows of process `pid`."""
        found = []
        listing = self.xdotool("search", "--onlyvisible", "--pid", pid, check=False)
        for wid in listing.split():
            try:
                name = self.xdotool("getwindowname", wid).rstrip("\n")
                geometry = self.xdotool("getwindowgeometry", "--shell", wid)
            except RuntimeError:
                continue  # closed between the search and the question
            values = dict(line.split("=", 1) for line in geometry.split())
            found.append(Window(wid, name, int(values["X"]), int(values["Y"]),
                                int(values["WIDTH"]), int(values["HEIGHT"])))
        return found

    def wait_window(self, pid, name, size=None, timeout=60, process=None, besides=()):
        """Polls until a window of `pid` whose whole name matches the regular expression `name`
        (and whose size is `size`, when given; not one of the windows `besides`) is on screen."""
        pattern = re.compile(name)
        deadline = time.monotonic() + timeout
        while True:
            for window in self.windows(pid):
                if (pattern.fullmatch(window.name) and (size is None or (window.width, window.height) == size)
                        and all(window.wid != other.wid for other in besides)):
                    return window
            if process is not None and process.poll() is not None:
                raise WindowNotFound(f"the program ended (exit code {process.returncode}) "
                                     f"while waiting for the window {name!r}")
            if time.monotonic() > deadline:
                raise WindowNotFound(f"no window {name!r} {size or ''} within {timeout} s; "
                                     f"on screen: {self.windows(pid)}")
            time.sleep(0.2)

    def wait_gone(self, pid, wid, timeout=30):
        deadline = time.monotonic() + timeout
        while any(w.wid == wid for w in self.windows(pid)):
            if time.monotonic() > deadline:
                raise AssertionError(f"window {wid} still on screen after {timeout} s")
            time.sleep(0.2)

    # --- keyboard and mouse --------------------------------------------------

    def focus(self, window):
        # There is no window manager: the window is brought forward and given the input focus
        # the way the server itself does it.
        self.xdotool("windowraise", window.wid)
        self.xdotool("windowfocus", "--sync", window.wid)

    def keys(self, window, *keys):
        self.focus(window)
        for key in keys:
            self.xdotool("key", "--clearmodifiers", key)
            time.sleep(0.15)

    def type(self, window, text):
        self.focus(window)
        self.xdotool("type", "--delay", 60, "--clearmodifiers", text)
        time.sleep(0.15)

    def click(self, window, x, y):
        """A left click at (x, y) inside the window's client area, the window brought forward first."""
        self.xdotool("windowraise", window.wid)
        self.xdotool("mousemove", "--window", window.wid, x, y)
        time.sleep(0.1)
        self.xdotool("click", 1)
        time.sleep(0.2)

    # --- screen --------------------------------------------------------------

    def screenshot(self, path):
        self.run("import", "-display", self.display, "-window", "root", str(path))
