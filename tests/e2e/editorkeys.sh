#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The editor's keys in the real window, pressed as a user presses them: text typed into an opened
# file is saved with Ctrl+S, the window's title (as the window manager reads it) naming the file
# and marking the unsaved changes; the next change brings "Save Changes" back and Ctrl+S saves
# again. A second file dropped from another program opens; Ctrl+F and F3 find a word in it, and
# Ctrl++ and Ctrl+= zoom without changing the document. Ctrl+Q then ends the program without a
# question, as nothing is unsaved.
#
# Usage: editorkeys.sh PROGRAM POINTS_HELPER DRAG_SOURCE ACCESSIBLE_PY
# Exits 77 (skipped) when Xvfb, openbox, xdotool, xprop, the D-Bus daemon or Python's AT-SPI
# binding is missing.
set -euo pipefail

program=$1
points_helper=$2
drag_source=$3
accessible_py=$4

export XSESSION_WAIT_SECONDS=${XSESSION_WAIT_SECONDS:-60}
# shellcheck source-path=SCRIPTDIR source=../support/programwindow.sh
source "$(dirname "$0")/../support/programwindow.sh"
require_tools Xvfb openbox xdotool xprop setsid
require_accessibility
start_x_session

make_document_day
second="$day/second.txt"
printf 'Second file: a needle, then another needle.\r\n' >"$second"

start_session_bus
read_points Text1

describe_test() {
  echo "--- the window's title: $(xprop -id "$window" _NET_WM_NAME 2>/dev/null || true)"
  echo "--- the document: $(od -c "$document" 2>/dev/null | head -5 || true)"
  echo "--- the drag source said:"
  cat "$work/drag.log" 2>/dev/null || true
}

program_folder=$day
start_program "$document"
wait_until "the main window is maximized" is_maximized

# Both of the window's names, as window managers and task bars read one or the other.
title_is() {
  xprop -id "$window" _NET_WM_NAME 2>/dev/null | grep -qF "= \"$1\"" &&
    xprop -id "$window" WM_NAME 2>/dev/null | grep -qF "= \"$1\""
}
file_holds() { [ "$(od -An -c "$document")" = "$(printf '%s\r\n' "$1" | od -An -c)" ]; }
selection_is() { [ "$(accessible selection "Document text")" = "$1" ]; }
save_changes_shown() { is_shown "Save Changes"; }
save_changes_hidden() { ! is_shown "Save Changes"; }

wait_until "the opened document is in the editing box" \
  shows_text_containing "Document text" "First line"
wait_until "the title names the document" title_is "doc.txt — $caption"

# Typed text marks the title; Ctrl+S saves it and takes the mark away.
click Text1
xdotool key ctrl+Home
type_text "Typed "
wait_until "the title marks the unsaved changes" title_is "doc.txt* — $caption"
xdotool key ctrl+s
wait_until "Ctrl+S writes the typed text" file_holds "Typed First line"
wait_until "the title's mark goes with the save" title_is "doc.txt — $caption"
wait_until "\"Save Changes\" is hidden once the changes are saved" save_changes_hidden

# The next change shows "Save Changes" again, and Ctrl+S saves again.
type_text "again "
wait_until "the change brings \"Save Changes\" back" save_changes_shown
wait_until "the title marks the new change" title_is "doc.txt* — $caption"
xdotool key ctrl+s
wait_until "Ctrl+S writes the new change" file_holds "Typed again First line"
wait_until "the title's mark goes with the second save" title_is "doc.txt — $caption"

# A second file dropped from another program opens in the editor.
drag_onto Text1 "$second"
wait_until "the dropped second.txt is in the editing box" \
  shows_text_containing "Document text" "Second file"
wait_until "the title names the dropped file" title_is "second.txt — $caption"

# Ctrl+F asks what to find and selects the first match after the caret; F3 the next one.
activate_window "$window"
click Text1
xdotool key ctrl+Home ctrl+f
wait_until "Ctrl+F asks \"Find what?\"" dialog_says "Find what?"
type_text "NEEDLE"
xdotool key Return
wait_until "the first needle is selected" selection_is "15 21 needle"
xdotool key F3
wait_until "F3 selects the next needle" selection_is "36 42 needle"

# Ctrl++ and Ctrl+= zoom the view: the document and its title stay as they were. The keys are
# taken in order, so once Ctrl+Home has moved the caret, the zoom keys before it were handled.
length=$(accessible length "Document text")
xdotool key ctrl+plus ctrl+equal ctrl+minus ctrl+Home
caret_at_start() { [ "$(accessible selection "Document text" || true)" = "" ]; }
wait_until "Ctrl+Home after the zoom keys leaves nothing selected" caret_at_start
[ "$(accessible length "Document text")" = "$length" ] || fail "zooming changed the document"
shows_text_containing "Document text" "+" && fail "Ctrl++ typed a +"
shows_text_containing "Document text" "=" && fail "Ctrl+= typed a ="
title_is "second.txt — $caption" || fail "zooming marked the document changed"

# Nothing is unsaved: Ctrl+Q ends the program at once.
xdotool key ctrl+q
expect_program_end "Ctrl+Q ends the program without a question"
file_holds "Typed again First line" || fail "the first document changed after its saves"

echo "PASS: Ctrl+S saved the typed text twice, the title naming the document and marking its" \
  "unsaved changes, \"Save Changes\" back for the second change; a dropped file opened, Ctrl+F" \
  "and F3 found its words, Ctrl++ and Ctrl+= left it unchanged, and Ctrl+Q ended the program"
