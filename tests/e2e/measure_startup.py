#!/usr/bin/python3
"""Time from starting vantor to its splash window on screen (the X server's MapNotify for it),
under a private Xvfb, from a fresh application folder. Prints each run and the median.

Usage: measure_startup.py --build BUILD_DIR [--runs N] [--output DIR]"""

import argparse
import ctypes
import ctypes.util
import select
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))

from app_folder import AppFolder, Desktop  # noqa: E402
from vantor_program import SPLASH_SIZE  # noqa: E402
from x_session import XSession  # noqa: E402

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


class XEvent(ctypes.Structure):
    # XMapEvent's leading fields; the union is 24 longs long.
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("pad", ctypes.c_long * 18)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("rest", ctypes.c_long * 32)]


def open_root_watch(display_name):
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    display = x11.XOpenDisplay(display_name.encode())
    if not display:
        raise RuntimeError(f"cannot open {display_name}")
    root = x11.XDefaultRootWindow(ctypes.c_void_p(display))
    x11.XSelectInput(ctypes.c_void_p(display), ctypes.c_ulong(root), ctypes.c_long(SUBSTRUCTURE_NOTIFY_MASK))
    x11.XSync(ctypes.c_void_p(display), 0)
    return x11, display


def wait_splash_mapped(x11, display, timeout):
    """Seconds on the monotonic clock at which a window of the splash's size was mapped."""
    fd = x11.XConnectionNumber(ctypes.c_void_p(display))
    event, attributes = XEvent(), XWindowAttributes()
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if x11.XPending(ctypes.c_void_p(display)) == 0:
            select.select([fd], [], [], 0.5)
            continue
        x11.XNextEvent(ctypes.c_void_p(display), ctypes.byref(event))
        if event.type != MAP_NOTIFY:
            continue
        mapped = time.monotonic()
        x11.XGetWindowAttributes(ctypes.c_void_p(display), ctypes.c_ulong(event.window), ctypes.byref(attributes))
        if (attributes.width, attributes.height) == SPLASH_SIZE:
            return mapped
    raise AssertionError("no splash within the time allowed")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True, type=Path)
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--output", type=Path)
    args = parser.parse_args()
    output = args.output or Path(tempfile.mkdtemp(prefix="vantor-startup-"))

    app = AppFolder.from_build(output, args.build)
    desktop = Desktop(output / "desktop")
    session = XSession()
    times = []
    try:
        x11, display = open_root_watch(session.display)
        env = desktop.env(session.env())
        for run in range(args.runs):
            started = time.monotonic()
            program = subprocess.Popen([str(app.program)], env=env, cwd=str(desktop.home),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                shown = wait_splash_mapped(x11, display, 60)
            finally:
                program.terminate()
                program.wait(10)
            times.append((shown - started) * 1000)
            print(f"run {run + 1}: {times[-1]:.1f} ms", flush=True)
        x11.XCloseDisplay(ctypes.c_void_p(display))
    finally:
        session.close()
    print(f"start to splash: median {statistics.median(times):.1f} ms, "
          f"min {min(times):.1f} ms, max {max(times):.1f} ms over {len(times)} runs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
