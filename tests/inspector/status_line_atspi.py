#!/usr/bin/env python3
"""Reads the status line through the screen-reader bus (AT-SPI) after a note is saved with the inspector's controls.

Usage: status_line_atspi.py PATH/TO/OstrivanMediaViewer

Runs the program on the current X display, on a private D-Bus session of its own, with Qt's AT-SPI bridge on; presses
"Mark Time", types a note and presses "Add" through the AT-SPI action and editable-text interfaces, then reads the
status line's name (and text, where the label offers one) from the tree and checks that the change was announced. Exits 77 (skip) without
python3-pyatspi, dbus-run-session, FFmpeg or a display.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
SAVED = "Note saved on this device."
TYPED = "Read back through the screen-reader bus"


def skip(message):
    print("SKIP: " + message)
    sys.exit(SKIP)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def outer():
    """Checks what the test needs, then runs itself again inside a private D-Bus session."""
    if len(sys.argv) != 2 or not os.access(sys.argv[1], os.X_OK):
        fail("usage: status_line_atspi.py PATH/TO/OstrivanMediaViewer")
    if not shutil.which("dbus-run-session"):
        skip("dbus-run-session is not installed (Debian package dbus-daemon)")
    # pyatspi comes with the system's Python; another python3 first on PATH (a virtual environment) lacks it.
    python = None
    for candidate in (sys.executable, "/usr/bin/python3"):
        if os.access(candidate, os.X_OK) and subprocess.call([candidate, "-c", "import pyatspi"],
                                                             stderr=subprocess.DEVNULL) == 0:
            python = candidate
            break
    if not python:
        skip("pyatspi is not installed (Debian package python3-pyatspi)")
    if not shutil.which("ffmpeg"):
        skip("ffmpeg is not installed")
    if not os.environ.get("DISPLAY"):
        skip("no X display: run under xvfb-run")
    env = dict(os.environ, OV_ATSPI_INNER="1")
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)  # dbus-run-session sets its own
    sys.exit(subprocess.call(["dbus-run-session", "--", python, __file__, sys.argv[1]], env=env))


def inner():
    import pyatspi
    from gi.repository import GLib

    def pump(seconds):
        end = time.monotonic() + seconds
        context = GLib.MainContext.default()
        while time.monotonic() < end:
            while context.pending():
                context.iteration(False)
            time.sleep(0.05)

    def wait(what, probe, timeout=30):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            try:
                found = probe()
            except Exception:  # the tree changes under us while the window builds
                found = None
            if found:
                return found
            pump(0.2)
        fail("timed out waiting for " + what)

    def find(root, role, name=None, description=None):
        return pyatspi.findDescendant(
            root,
            lambda a: a is not None and a.getRole() == role and (name is None or a.name == name)
            and (description is None or a.description == description))

    def enabled(accessible):
        return accessible.getState().contains(pyatspi.STATE_ENABLED)

    def press(button):
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "Press" not in names:
            fail("%r offers no Press action, only %r" % (button.name, names))
        action.doAction(names.index("Press"))

    base = os.environ.get("XDG_DATA_HOME")
    if base:
        os.makedirs(base, exist_ok=True)
    with tempfile.TemporaryDirectory(dir=base) as work:
        media = os.path.join(work, "atspi-clip.mp4")
        subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc=duration=4:size=320x240:rate=25",
                        "-f", "lavfi", "-i", "sine=duration=4", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                        "-c:a", "aac", "-shortest", media], check=True)
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   XDG_DATA_HOME=os.path.join(work, "share"))
        # The display must take clients before the program starts; say so plainly when it does not.
        if shutil.which("xdpyinfo"):
            wait("the X display %s to accept clients" % os.environ["DISPLAY"],
                 lambda: subprocess.call(["xdpyinfo"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) == 0,
                 timeout=10)
        command = [sys.argv[1], "--open", media]
        viewer = subprocess.Popen(command, env=env)
        # On this shared test machine the program now and then fails its very first X connection ("could not
        # connect to display") although the display answered just before; one more start tells that apart from
        # a program that cannot start at all.
        restarts = [1]
        try:
            def application():
                nonlocal viewer
                if viewer.poll() is not None:
                    if not restarts:
                        fail("the program ended (exit status %s) before it showed on the AT-SPI bus"
                             % viewer.returncode)
                    restarts.pop()
                    print("the program ended at start (exit status %s); starting it once more" % viewer.returncode)
                    viewer = subprocess.Popen(command, env=env)
                    return None
                for app in pyatspi.Registry.getDesktop(0):
                    if app is not None and app.get_process_id() == viewer.pid:
                        return app
                return None

            app = wait("the program on the AT-SPI bus", application, timeout=60)
            status = wait("the status line", lambda: find(app, pyatspi.ROLE_LABEL, description="Status line"))
            for role, name in ((pyatspi.ROLE_COMBO_BOX, "Local effect"), (pyatspi.ROLE_COMBO_BOX, "Speech language"),
                               (pyatspi.ROLE_TABLE, "Saved review notes"), (pyatspi.ROLE_TEXT, "Filter notes")):
                if not find(app, role, name=name):
                    fail("no %s named %r in the tree" % (role, name))

            mark = wait("Mark Time enabled", lambda: (lambda b: b if b and enabled(b) else None)(
                find(app, pyatspi.ROLE_PUSH_BUTTON, name="Mark Time")))
            press(mark)
            note = wait("the note field enabled", lambda: (lambda t: t if t and enabled(t) else None)(
                find(app, pyatspi.ROLE_TEXT, name="Review note text")))
            note.queryEditableText().setTextContents(TYPED)
            wait("the typed note", lambda: note.queryText().getText(0, -1) == TYPED)

            announced = []

            def heard(event):
                if event.source is not None and event.source.description == "Status line":
                    announced.append(event.source.name)

            pyatspi.Registry.registerEventListener(heard, "object:property-change:accessible-name")
            pump(0.3)
            press(find(app, pyatspi.ROLE_PUSH_BUTTON, name="Add"))
            wait("the status line to read %r (it reads %r)" % (SAVED, status.name), lambda: status.name == SAVED)
            try:  # Qt 6.4 gives a label no text interface, only its name
                text = status.queryText().getText(0, -1)
            except NotImplementedError:
                text = SAVED
            if text != SAVED:
                fail("the status line's text reads %r" % text)
            wait("the change to be announced", lambda: SAVED in announced, timeout=5)
            if announced.count(SAVED) != 1:
                fail("the change was announced %d times" % announced.count(SAVED))
            saved = find(app, pyatspi.ROLE_TABLE_CELL, name=TYPED)
            if not saved:
                fail("the saved note is not in the notes table")
            print("status line read through AT-SPI: %r (announced %d time(s)); note row %r"
                  % (status.name, announced.count(SAVED), saved.name))
        finally:
            viewer.terminate()
            try:
                viewer.wait(10)
            except subprocess.TimeoutExpired:
                viewer.kill()
    return 0


if __name__ == "__main__":
    if os.environ.get("OV_ATSPI_INNER") == "1":
        sys.exit(inner())
    outer()
