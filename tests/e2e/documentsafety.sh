#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Typed text is not lost, in the real window: closing the window by the desktop (Alt+F4) with
# unsaved text asks first, and Cancel keeps the window and the text; "Save Changes" after
# another program rewrote the file (also quietly: the same size, its times put back) asks
# before writing over it, and No keeps the other program's text; the recovery copy of the unsaved text is on the disk within seconds, and after
# a kill -9 the next start offers the text back, naming its file; "Don't Save" at the end lets
# the program go and takes the copy away.
#
# Usage: documentsafety.sh PROGRAM POINTS_HELPER ACCESSIBLE_PY
# Exits 77 (skipped) when Xvfb, openbox, xdotool, the D-Bus daemon or Python's AT-SPI binding
# is missing.
set -euo pipefail

program=$1
points_helper=$2
accessible_py=$3

export XSESSION_WAIT_SECONDS=${XSESSION_WAIT_SECONDS:-60}
# shellcheck source-path=SCRIPTDIR source=../support/programwindow.sh
source "$(dirname "$0")/../support/programwindow.sh"
require_tools Xvfb openbox xdotool xprop setsid grep
require_accessibility
start_x_session

make_document_day
typed="Typed in the window"

start_session_bus
read_points Text1 Command9

describe_test() {
  echo "--- the document: $(od -c "$document" | head -5)"
  echo "--- recovery copies: $(ls -la "$recovery" 2>/dev/null)"
}
program_folder=$day
# Keys go to the box that asks: it is the active window while it is shown.
answer_with_key() {
  local box
  box=$(xdotool getactivewindow 2>/dev/null) || true
  [ -z "$box" ] || [ "$box" = "$window" ] || activate_window "$box"
  xdotool key "$1"
}
close_by_the_desktop() {
  activate_window "$window"
  xdotool key alt+F4
}
copy_holds_typing() { grep -qaF -- "$typed" "$recovery"/*.recovery 2>/dev/null; }
no_copy() { ! compgen -G "$recovery/*.recovery" >/dev/null; }

# The document, opened from the command line; typing at its end.
start_program doc.txt
wait_until "the document is in the editing box" shows_text_containing "Document text" "First line"
click Text1
xdotool key ctrl+End
type_text "$typed"
wait_until "the typed text is in the editing box" shows_text_containing "Document text" "$typed"

# Alt+F4: the question, naming the file; Escape is Cancel and keeps everything.
close_by_the_desktop
wait_until "closing the window asks \"Save changes to the document?\"" \
  dialog_says "Save changes to the document?"
dialog_says "$document" || fail "the question does not name $document"
answer_with_key Escape
wait_until "Cancel closes the question" no_dialog
find_window || fail "Cancel let the window close"
shows_text_containing "Document text" "$typed" || fail "Cancel lost the typed text"

# The recovery copy, on the disk within seconds of the typing.
wait_until "a recovery copy holds the typed text" copy_holds_typing

# Another program rewrites the file quietly: the same size, its old times put back (touch -r).
# Save Changes asks all the same, and No (the default) keeps that program's text.
cp -p "$document" "$work/reference"
printf 'First LINE\r\n' >"$document"
touch -r "$work/reference" "$document"
click Command9
wait_until "Save Changes asks before writing over the same-size rewrite" \
  dialog_says "changed on disk"
answer_with_key Return
wait_until "No closes the question" no_dialog
[ "$(cat "$document")" = $'First LINE\r' ] ||
  fail "Save Changes wrote over the same-size rewrite with the old times put back"

# Another program rewrites the file; Save Changes asks, and No (the default) keeps its text.
printf 'Written by another program\r\n' >"$document"
click Command9
wait_until "Save Changes asks before writing over the other program's text" \
  dialog_says "changed on disk"
dialog_says "$document" || fail "the question does not name $document"
answer_with_key Return
wait_until "No closes the question" no_dialog
[ "$(cat "$document")" = $'Written by another program\r' ] ||
  fail "Save Changes wrote over the other program's text"

# kill -9: the next start offers the text back, naming its file; Enter (Yes) brings it.
kill -KILL -- "-$program_group"
wait_until "the killed program has ended" program_has_ended
wait "$program_group" 2>/dev/null || true
copy_holds_typing || fail "the recovery copy went with the killed program"
start_program
wait_until "the start offers the unsaved text back" dialog_says "Bring the changed text back"
dialog_says "$document" || fail "the offer does not name $document"
answer_with_key Return
wait_until "the text is back in the editing box" shows_text_containing "Document text" "$typed"
shows_text_containing "Document text" "First line" || fail "the text came back without its start"

# Leaving at last: Don't Save lets the program end and takes the copy away.
close_by_the_desktop
wait_until "closing asks again about the unsaved text" dialog_says "Save changes to the document?"
accessible press "Don't Save" || fail "no \"Don't Save\" button to press"
expect_program_end "the program ends after Don't Save"
no_copy || fail "the recovery copy was left after Don't Save: $(ls "$recovery")"
[ "$(cat "$document")" = $'Written by another program\r' ] || fail "Don't Save wrote the file"

echo "PASS: Alt+F4 asked and Cancel kept the text; Save Changes asked before writing over" \
  "another program's text, a same-size rewrite with its times put back among it; after kill -9 the next start brought the typed text back; Don't" \
  "Save ended the program and removed the recovery copy"
