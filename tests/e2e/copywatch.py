#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Watches the program through the AT-SPI accessibility tree while it copies a large file.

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

The two first give up, exiting 3, as soon as the file COPY exists: the copy was over before its
progress box could be used.

An answer comes from the window's own thread, so a slow one means a window that is not
answering. Exits 1 when what it waits for does not come within 60 s.
"""

import os
import sys
import time

import pyatspi

from accessible import walk, windows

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


def find_cancel_button():
    for window in windows():
        if window.getRole() not in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT, pyatspi.ROLE_FRAME):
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
    if arguments == ["gone"]:
        return 0 if wait_for(lambda: None if cancel_button() else True) is not None else 1
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
