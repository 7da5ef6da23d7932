#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drops and keys in the real window. Files are dragged from a program of their own (the drag
# source, as a file manager is one) with real mouse moves and dropped through the X drag and
# drop protocol: a text file dropped on the editing box opens in the editor, a name that is not
# UTF-8 opens that very file and not its namesake, and dropped text goes into the editing box
# as text. In the file manager's file list F2 fills the rename boxes, so that typing a name and
# pressing "Rename File or Folder" renames the file, and Delete moves the selected file to the
# trash. Ctrl+Q ends the program, asking first about unsaved text.
#
# Usage: dropandkeys.sh PROGRAM POINTS_HELPER DRAG_SOURCE ACCESSIBLE_PY
# Exits 77 (skipped) when Xvfb, openbox, xdotool, the D-Bus daemon or Python's AT-SPI binding
# is missing.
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

day="$work/day"
mkdir -p "$day"
export HOME="$day" XDG_DATA_HOME="$work/data"
printf 'Dropped notes\n' >"$day/notes.txt"
raw_name=$'caf\xff.txt'
printf 'raw bytes\n' >"$day/$raw_name"
printf 'the namesake\n' >"$day/caf"$'\xef\xbf\xbd'".txt"
printf 'to be renamed\n' >"$day/old.txt"
printf 'to be deleted\n' >"$day/doomed.txt"

start_session_bus
read_points Text1 TE Windows File2 Command22

describe_test() {
  echo "--- the drag source said:"
  cat "$work/drag.log" 2>/dev/null || true
  echo "--- the day's folder:"
  ls -la "$day" 2>/dev/null || true
}

program_folder=$day
# shellcheck disable=SC2119 # the program takes no arguments here
start_program
wait_until "the main window is maximized" is_maximized

# A text file dropped on the editing box opens there, picked in the editor's browser.
drag_onto Text1 "$day/notes.txt"
wait_until "the dropped notes.txt is in the editing box" \
  shows_text_containing "Document text" "Dropped notes"
wait_until "the document path box shows $day/notes.txt" shows_text "Document path" "$day/notes.txt"
shows_text_containing "Document text" "file://" && fail "the file's address went into the text"

# A name that is not UTF-8, beside its namesake: the dropped bytes open that file.
drag_onto Text1 "$day/$raw_name"
wait_until "the editing box holds the text of the file named by the dropped bytes" \
  shows_text_containing "Document text" "raw bytes"
shows_text_containing "Document text" "namesake" && fail "the namesake was opened"

# Text dropped into the editing box goes in as text; the box then holds unsaved changes.
drag_onto Text1 --text "Words dropped in"
wait_until "the dropped words are in the editing box" \
  shows_text_containing "Document text" "Words dropped in"
shows_text_containing "Document text" "raw bytes" || fail "the dropped text replaced the document"

# The file manager: a typed letter picks the file, F2 fills the rename boxes with its path and
# selects its name, and the new name typed over it renames it.
activate_window "$window"
click Windows
wait_until "the file manager panel is shown" is_shown "Copy File"
click File2 12 9
type_text "o"
wait_until "typing o selects old.txt" selected_item Files old.txt
xdotool key F2
wait_until "F2 puts the old path into the old-name box" \
  shows_text "Path with old name" "$day/old.txt"
wait_until "F2 puts the same path into the new-name box" \
  shows_text "Path with new name" "$day/old.txt"
type_text "renamed"
wait_until "the typed name replaces the old name's stem" \
  shows_text "Path with new name" "$day/renamed.txt"
click Command22
is_file() { [ -f "$1" ]; }
wait_until "Rename gives old.txt its new name" is_file "$day/renamed.txt"
[ -e "$day/old.txt" ] && fail "old.txt is still there"

# Delete in the file list moves the picked file to the trash.
click File2 12 9
type_text "d"
wait_until "typing d selects doomed.txt" selected_item Files doomed.txt
xdotool key Delete
wait_until "Delete moves doomed.txt to the trash" is_file "$XDG_DATA_HOME/Trash/files/doomed.txt"
[ -e "$day/doomed.txt" ] && fail "doomed.txt is still in its folder"

# Ctrl+Q asks about the dropped text first, and Don't Save ends the program.
xdotool key ctrl+q
wait_until "Ctrl+Q asks \"Save changes to the document?\"" \
  dialog_says "Save changes to the document?"
accessible press "Don't Save" || fail "no \"Don't Save\" button to press"
expect_program_end "the program ends after Don't Save"
[ "$(cat "$day/$raw_name")" = "raw bytes" ] || fail "Don't Save wrote the file"

echo "PASS: files dragged from another program and dropped on the editing box open there, a" \
  "name that is not UTF-8 that very file; dropped text goes in as text; F2 and a typed name" \
  "rename a file, Delete moves one to the trash; Ctrl+Q asks about unsaved text and ends the" \
  "program"
