#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads what the program tells a screen reader, through the AT-SPI accessibility tree.

  accessible.py text NAME        the texts of the shown controls with that accessible name, one a
                                 line: a box's or a label's text, else its description (a label
                                 and the box it names share the name)
  accessible.py checked NAME     exits 0 when the shown check box of that name is ticked, else 3
  accessible.py selected NAME    the names of the selected items of the shown list of that name
  accessible.py items NAME       the names of all the items of the shown list of that name
  accessible.py dialogs          the label texts of every shown dialog window, one a line
  accessible.py place NAME       "x y width height" of the shown control of that name, in the
                                 desktop's device-independent pixels
  accessible.py window           the same for the main window's frame
  accessible.py focused          the name of the control that has the keyboard focus
  accessible.py described NAME   the descriptions of the shown controls with that accessible
                                 name, one a line: what a screen reader reads after the name
  accessible.py listen           prints each change of a control's name or description, one a
                                 line, as a screen reader is told of it, until it is ended:
                                 "renamed NAME" for a new name, "NAME: DESCRIPTION" (blanks
                                 around it taken away) for a new description
  accessible.py press NAME       presses the shown button of that name, as a click would
  accessible.py length NAME      the number of characters of the shown text control of that name
  accessible.py selection NAME   "START END TEXT": the first selection of the shown text control
                                 of that name, in characters, and its text; exits 3 without one

Only the program "fiveinone" is searched. Exits 1 when no such control is shown yet, so that a
caller can poll. The other scripts that read the tree import its walk from here.
"""

import sys

import pyatspi

APPLICATION = "fiveinone"


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def children(node):
    try:
        count = node.childCount
    except Exception:
        return []
    found = []
    for index in range(count):
        try:
            child = node.getChildAtIndex(index)
        except Exception:
            continue
        if child is not None:
            found.append(child)
    return found


def walk(node):
    yield node
    for child in children(node):
        if showing(child):
            yield from walk(child)


def applications():
    desktop = pyatspi.Registry.getDesktop(0)
    return [app for app in children(desktop) if app.name == APPLICATION]


# The program's shown windows: the main window and the dialogs it shows.
def windows():
    for app in applications():
        yield from (window for window in children(app) if showing(window))


def find_all(name):
    found = []
    for window in windows():
        found.extend(node for node in walk(window) if node.name == name)
    return found


def find(name):
    found = find_all(name)
    return found[0] if found else None


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        pass
    except Exception:
        pass
    return node.description or ""


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return "%d %d %d %d" % (box.x, box.y, box.width, box.height)


def is_focused(node):
    try:
        return node.getState().contains(pyatspi.STATE_FOCUSED)
    except Exception:
        return False


# A list marks its current row as focused also while the list itself has not the focus; such a
# row counts only inside a focused list.
def focused():
    item_roles = {pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL}
    for window in windows():
        for node in walk(window):
            if not is_focused(node):
                continue
            if node.getRole() in item_roles and not is_focused(node.parent):
                continue
            return node
    return None


def listen():
    def ours(event):
        return not event.host_application or event.host_application.name == APPLICATION

    def renamed(event):
        if ours(event):
            print("renamed " + event.source.name, flush=True)

    def described(event):
        if ours(event):
            print("%s: %s" % (event.source.name, (event.source.description or "").strip()), flush=True)

    pyatspi.Registry.registerEventListener(renamed, "object:property-change:accessible-name")
    pyatspi.Registry.registerEventListener(described, "object:property-change:accessible-description")
    print("listening", flush=True)
    pyatspi.Registry.start()


def main(arguments):
    if len(arguments) == 2 and arguments[0] == "text":
        found = find_all(arguments[1])
        for node in found:
            print(text_of(node))
        return 0 if found else 1
    if len(arguments) == 2 and arguments[0] == "described":
        found = find_all(arguments[1])
        for node in found:
            print(node.description or "")
        return 0 if found else 1
    if len(arguments) == 2 and arguments[0] == "checked":
        node = find(arguments[1])
        if node is None:
            return 1
        return 0 if node.getState().contains(pyatspi.STATE_CHECKED) else 3
    if len(arguments) == 2 and arguments[0] in ("selected", "items"):
        node = find(arguments[1])
        if node is None:
            return 1
        for child in walk(node):
            if child is node:
                continue
            if arguments[0] == "items" or child.getState().contains(pyatspi.STATE_SELECTED):
                print(child.name)
        return 0
    if len(arguments) == 2 and arguments[0] == "place":
        node = find(arguments[1])
        if node is None:
            return 1
        print(extents(node))
        return 0
    if arguments == ["window"]:
        for window in windows():
            if window.getRole() == pyatspi.ROLE_FRAME:
                print(extents(window))
                return 0
        return 1
    if arguments == ["focused"]:
        node = focused()
        if node is None:
            return 1
        print(node.name)
        return 0
    if arguments == ["listen"]:
        listen()
        return 0
    if len(arguments) == 2 and arguments[0] == "press":
        for node in find_all(arguments[1]):
            if node.getRole() == pyatspi.ROLE_PUSH_BUTTON:
                node.queryAction().doAction(0)
                return 0
        return 1
    if len(arguments) == 2 and arguments[0] == "length":
        node = find(arguments[1])
        if node is None:
            return 1
        print(node.queryText().characterCount)
        return 0
    if len(arguments) == 2 and arguments[0] == "selection":
        node = find(arguments[1])
        if node is None:
            return 1
        text = node.queryText()
        if text.getNSelections() < 1:
            return 3
        start, end = text.getSelection(0)
        print(start, end, text.getText(start, end))
        return 0
    if arguments == ["dialogs"]:
        dialog_roles = {pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT}
        for window in windows():
            if window.getRole() in dialog_roles:
                for node in walk(window):
                    if node.getRole() == pyatspi.ROLE_LABEL:
                        print(text_of(node) or node.name)
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
