#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Watches the program through the AT-SPI accessibility tree while it copies a large file,
draws a picture, or saves or searches a large document.

  copywatch.py answers STOP_FILE SEEN_FILE
                                   until STOP_FILE exists, asks the clock label ("Time") for its
                                   text every 50 ms and times each answer, keeping in SEEN_FILE
                                   "ANSWERS CHANGES" (the answers so far, and the changes of the
                                   clock among them) from the first answer on; then prints
                                   "slowest_ms=N longest_still_s=S changes=C progress=P" (P is 1
                                   when a progress box was seen) and exits 0 when every answer
                                   came within 200 ms and the clock moved at least every 1.5 s
  copywatch.py cancel COPY         waits for the progress box and presses its Cancel button
  copywatch.py progress COPY       waits for the progress box and exits 0 once it is shown
  copywatch.py gone                waits until no progress box is shown
  copywatch.py stop PID BUTTON     presses the button of that name, which starts work in a new
                                   thread of process PID, then clicks Cancel as soon as the
                                   progress box shows, and prints "stopped_ms=N", the time from
                                   the click until that thread has ended; exits 3 when the work
                                   was over before Cancel could be clicked

The two first give up, exiting 3, as soon as the file COPY exists: the copy was over before its
progress box could be used.

An answer comes from the window's own thread, so a slow one means a window that is not
answering. Exits 1 when what it waits for does not come within 60 s.
"""

import os
import sys
import time

import pyatspi

from accessible import find, walk, windows

SLOWEST_ALLOWED_S = 0.2
STILLEST_ALLOWED_S = 1.5


def clock_label():
    for window in windows():
        for node in walk(window):
            if node.name == "Time" and node.getRole() == pyatspi.ROLE_LABEL:
                return node
    return None


# The progress box's Cancel button; None while there is none, also when the box goes while it
# is looked at.
def cancel_button():
    try:
        return find_cancel_button()
    except Exception:
        return None


def find_cancel_button(roles=(pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT, pyatspi.ROLE_FRAME)):
    for window in windows():
        if window.getRole() not in roles:
            continue
        nodes = list(walk(window))
        if not any(node.getRole() == pyatspi.ROLE_PROGRESS_BAR for node in nodes):
            continue
        for node in nodes:
            if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == "Cancel":
                return node
    return None


def wait_for(find, seconds=60):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.02)
    return None


# A label tells its text as its description; asked afresh each time, never from a cache.
def label_text(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        pass
    try:
        node.clearCache()
    except Exception:
        pass
    return node.get_description()


# Written whole, then renamed over the last, so that a reader never meets half a line.
def tell_seen(seen_file, answered, changes):
    with open(seen_file + ".new", "w") as out:
        out.write("%d %d\n" % (answered, changes))
    os.replace(seen_file + ".new", seen_file)


def answers(stop_file, seen_file):
    label = wait_for(clock_label)
    if label is None:
        print("no clock label")
        return 1
    slowest = 0.0
    changes = 0
    progress = 0
    last_text = label_text(label)
    last_change = time.monotonic()
    longest_still = 0.0
    next_progress_look = 0.0
    answered_count = 1
    tell_seen(seen_file, answered_count, changes)
    while not os.path.exists(stop_file):
        asked = time.monotonic()
        text = label_text(label)
        answered = time.monotonic()
        slowest = max(slowest, answered - asked)
        if text != last_text:
            changes += 1
            longest_still = max(longest_still, answered - last_change)
            last_text = text
            last_change = answered
        answered_count += 1
        tell_seen(seen_file, answered_count, changes)
        if not progress and answered >= next_progress_look:
            progress = 1 if cancel_button() is not None else 0
            next_progress_look = answered + 0.25
        time.sleep(0.05)
    longest_still = max(longest_still, time.monotonic() - last_change)
    print(
        "slowest_ms=%d longest_still_s=%.2f changes=%d progress=%d"
        % (slowest * 1000, longest_still, changes, progress)
    )
    return 0 if slowest <= SLOWEST_ALLOWED_S and longest_still <= STILLEST_ALLOWED_S else 1


# The CPU time of each thread of the process but its first, in clock ticks.
def thread_times(pid):
    times = {}
    for task in os.listdir("/proc/%d/task" % pid):
        if int(task) == pid:
            continue
        try:
            with open("/proc/%d/task/%s/stat" % (pid, task)) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            times[int(task)] = int(fields[11]) + int(fields[12])
        except (OSError, IndexError, ValueError):
            pass
    return times


# The progress box's Cancel button, looked for in the dialogs alone, which is quick.
def dialog_cancel_button():
    try:
        return find_cancel_button((pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT))
    except Exception:
        return None


# The middle of a control, in the desktop's pixels.
def middle_of(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2


# The mouse of the X display, moved and pressed through the XTest extension (which xdotool uses
# too), each event sent at once: a click takes effect when the button is released.
class Mouse:
    def __init__(self):
        import ctypes

        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtest = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtest.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p] + [ctypes.c_int] * 3 + [
            ctypes.c_ulong
        ]
        self.xtest.XTestFakeButtonEvent.argtypes = [
            ctypes.c_void_p,
            ctypes.c_uint,
            ctypes.c_int,
            ctypes.c_ulong,
        ]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            raise OSError("no X display")

    def move(self, x, y):
        self.xtest.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XFlush(self.display)

    def button(self, pressed):
        self.xtest.XTestFakeButtonEvent(self.display, 1, 1 if pressed else 0, 0)
        self.x11.XFlush(self.display)

    def close(self):
        self.x11.XCloseDisplay(self.display)


# Presses the button that starts the work, then clicks Cancel with the mouse as soon as the
# progress box shows (a press through the accessibility tree is a click animated for 100 ms),
# and times how long the thread that the work started takes to end after the button's release.
def stop(pid, start_button):
    button = find(start_button)
    if button is None:
        return 1
    threads_before = set(thread_times(pid))
    button.queryAction().doAction(0)
    # The button's click comes when its animation ends.
    if wait_for(lambda: set(thread_times(pid)) - threads_before or None, 10) is None:
        return 1
    cancel = wait_for(dialog_cancel_button, 10)
    if cancel is None:
        return 3
    # Of the threads started since the press, the one busy with the work.
    earlier = thread_times(pid)
    time.sleep(0.02)
    now = thread_times(pid)
    workers = [task for task in now if task not in threads_before]
    if not workers:
        return 3
    worker = max(workers, key=lambda task: now[task] - earlier.get(task, 0))
    task = "/proc/%d/task/%d" % (pid, worker)
    mouse = Mouse()
    try:
        mouse.move(*middle_of(cancel))
    except Exception:
        mouse.close()
        return 3  # the box went as the work ended
    time.sleep(0.05)
    mouse.button(True)
    time.sleep(0.05)
    if not os.path.exists(task):
        mouse.button(False)
        mouse.close()
        return 3
    clicked = time.monotonic()
    mouse.button(False)
    mouse.close()
    while os.path.exists(task):
        if time.monotonic() - clicked > 60:
            return 1
        time.sleep(0.002)
    print("stopped_ms=%d" % ((time.monotonic() - clicked) * 1000))
    return 0


def main(arguments):
    if len(arguments) == 3 and arguments[0] == "answers":
        return answers(arguments[1], arguments[2])
    if len(arguments) == 2 and arguments[0] in ("cancel", "progress"):
        copy = arguments[1]
        found = wait_for(lambda: "over" if os.path.exists(copy) else cancel_button())
        if found is None:
            return 1
        if found == "over":
            return 3
        if arguments[0] == "cancel":
            found.queryAction().doAction(0)
        return 0
    if len(arguments) == 3 and arguments[0] == "stop":
        return stop(int(arguments[1]), arguments[2])
    if arguments == ["gone"]:
        return 0 if wait_for(lambda: None if cancel_button() else True) is not None else 1
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
