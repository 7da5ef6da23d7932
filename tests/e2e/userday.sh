#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A user's day in the real window, through real mouse clicks and key presses: open a document
# of the working folder, edit it and save it; enter numbers and compute their statistics; make,
# copy, rename and delete on the disk; show a picture; keep the window on top; exit with the
# report of the time worked. Each step is checked where its effect shows: the disk, the window
# manager's window state, the screen's pixels, and the accessibility tree (AT-SPI), which is
# how the program tells a screen reader the texts of its boxes and labels.
#
# Usage: userday.sh PROGRAM POINTS_HELPER WINDOW_GRAB ACCESSIBLE_PY
# Exits 77 (skipped) when Xvfb, openbox, xdotool, the D-Bus daemon or Python's AT-SPI binding
# is missing.
set -euo pipefail

program=$1
points_helper=$2
window_grab=$3
accessible_py=$4
failure_picture="$PWD/userday-failure.png"

# A loaded machine may take long over a step; every wait still ends with a failure.
export XSESSION_WAIT_SECONDS=${XSESSION_WAIT_SECONDS:-60}
# shellcheck source-path=SCRIPTDIR source=../support/programwindow.sh
source "$(dirname "$0")/../support/programwindow.sh"
require_tools Xvfb openbox xdotool xprop xwininfo setsid pgrep cmp
require_accessibility
start_x_session

# The day's folder is both HOME and the working folder, so the browsers start in it.
day="$work/day"
mkdir -p "$day"
export HOME="$day"
printf 'Morning notes\r\nSecond line\r\n' >"$day/day.txt"
printf 'Things to copy\n' >"$day/notes.txt"
printf 'Not needed\n' >"$day/trash.txt"
picture_colour="#1e90c8"
"$python" - "$day/picture.bmp" <<'PYTHON'
import struct, sys
width, height = 40, 30
row = bytes((0xc8, 0x90, 0x1e)) * width  # blue, green, red; 120 bytes needs no padding
pixels = row * height
header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
open(sys.argv[1], "wb").write(header + info + pixels)
PYTHON

start_session_bus
read_points TE ST Windows IV Exit Check1 Check2 File1 Command2 Text1 Command9 Text5 Command7 \
  Command18 Text6 Text7 Command21 Text8 Text9 Command22 File2 Command20 filImage cmdShow imgImage

describe_test() {
  echo "--- the day's folder:"
  ls -la "$day" "$day/Evening" 2>/dev/null || true
  echo "--- windows named \"$caption\": $(xdotool search --name "^${caption}\$" 2>/dev/null | xargs)"
}

program_folder=$day
# shellcheck disable=SC2119 # the program takes no arguments here
HOME="$day" start_program
wait_until "the main window is maximized" is_maximized

# The first row of a list lies just inside its frame.
click_first_row() { click "$1" 12 9; }
is_ticked() { accessible checked "$1"; }
is_described() { accessible described "$1" | grep -qFx -- "$2"; }
bytes_are() { [ -f "$1" ] && cmp -s "$1" "$2"; }

# The editor: the browser starts in the working folder; open day.txt, add two lines, save.
wait_until "the document path box shows the working folder $day/" shows_text "Document path" "$day/"
click_first_row File1
wait_until "a click in the file list puts $day/day.txt into the document path box" \
  shows_text "Document path" "$day/day.txt"
click Command2
wait_until "Open File puts the document into the editing box" \
  shows_text_containing "Document text" "Second line"
wait_until "Open File shows \"Save Changes\"" is_shown "Save Changes"
click Text1
xdotool key ctrl+End
type_text "Lunch"
xdotool key Return
type_text "Evening walk"
wait_until "the typed lines are in the editing box" shows_text_containing "Document text" "Evening walk"
# The document ends in a line end, so the added text gets one in the document's own style.
printf 'Morning notes\r\nSecond line\r\nLunch\r\nEvening walk\r\n' >"$work/expected-day.txt"
click Command9
wait_until "Save Changes writes the original bytes and the typed lines to day.txt" \
  bytes_are "$day/day.txt" "$work/expected-day.txt"

# Statistics: eight values, each accepted with Enter, then Compute.
click ST
wait_until "the statistics panel is shown" is_shown "Enter Number"
click Text5
count=0
for value in 2 4 4 4 5 5 7 9; do
  type_text "$value"
  xdotool key Return
  count=$((count + 1))
  wait_until "the count shows $count after entering $value" \
    is_described "Number of Values" " $count"
done
click Command7
# A result box is named by its caption alone, and its result is its description: a screen
# reader says "Mean" once, then " 5".
wait_until "the mean shows \" 5\"" is_described "Mean" " 5"
wait_until "the standard deviation shows \" 2.13809\"" \
  is_described "Standard Deviation" " 2.13809"
shows_text "Mean" " 5" || fail "the mean box's text is not \" 5\""
! is_shown "Mean: 5" || fail "the mean box's name carries its value"

# The file manager: make a folder, copy a file into it, rename the copy, delete a file.
click Windows
wait_until "the file manager panel is shown" is_shown "Copy File"
click Command18
input_box=""
find_input_box() { input_box=$(window_named "Create a New Folder"); }
wait_until "Create Folder asks for the name in an input box" find_input_box
activate_window "$input_box"
type_text "Evening"
xdotool key Return
is_folder() { [ -d "$1" ]; }
wait_until "Create Folder makes $day/Evening" is_folder "$day/Evening"

click Text6
type_text "$day/notes.txt"
click Text7
type_text "$day/Evening/notes copy.txt"
click Command21
wait_until "Copy File copies notes.txt into Evening" bytes_are "$day/Evening/notes copy.txt" "$day/notes.txt"
wait_until "Copy File empties the source box" shows_text "Source:" ""
wait_until "Copy File empties the destination box" shows_text "Destination:" ""

click Text8
type_text "$day/Evening/notes copy.txt"
click Text9
type_text "$day/Evening/kept.txt"
click Command22
is_gone() { ! [ -e "$1" ]; }
wait_until "Rename gives the copy its new name" bytes_are "$day/Evening/kept.txt" "$day/notes.txt"
is_gone "$day/Evening/notes copy.txt" || fail "the copy is still there under its old name"

# The first file is selected by the click; typing its first letter moves to trash.txt.
click_first_row File2
wait_until "a click in the file list selects day.txt" selected_item Files day.txt
type_text "t"
wait_until "typing t selects trash.txt" selected_item Files trash.txt
click Command20
wait_until "Delete Selected File deletes trash.txt" is_gone "$day/trash.txt"
for kept in day.txt notes.txt picture.bmp Evening/kept.txt; do
  [ -e "$day/$kept" ] || fail "$kept went missing"
done

# The image viewer: the picture's colour fills the image box.
click IV
wait_until "the image viewer panel is shown" is_shown "Show Image"
click_first_row filImage
wait_until "a click in the picture list selects picture.bmp" selected_item Files picture.bmp
click cmdShow
# The path label names itself to a screen reader; its text is read when it tells it.
if [ -n "$(accessible text "Picture path")" ]; then
  wait_until "the picture path shows $day/picture.bmp" shows_text "Picture path" "$day/picture.bmp"
else
  echo "NOTE: the picture path label tells a screen reader no text; its path is not read here"
fi
# Inside the box's border.
box_colours() {
  "$window_grab" "$window" colours $((left[imgImage] + 3)) $((top[imgImage] + 3)) \
    $((width[imgImage] - 6)) $((height[imgImage] - 6)) 2>/dev/null
}
box_shows_picture() {
  local colours
  colours=$(box_colours) && [ "${colours%% *}" = "$picture_colour" ]
}
wait_until "the image box shows the picture's colour $picture_colour" box_shows_picture

# On Top: the window manager keeps the window above the others, still maximized.
click Check2
is_above() { [[ $(window_state) == *_NET_WM_STATE_ABOVE* ]]; }
is_maximized_and_above() { find_window && is_maximized && is_above; }
wait_until "On Top puts the window above the others, still maximized" is_maximized_and_above

# Exit with Exit Info: the report of the time worked, then the end of the program.
click Check1
wait_until "Exit Info is ticked" is_ticked "Exit Info"
click Exit
wait_until "Exit shows a message box titled \"$caption\"" find_message_box
reports_time() {
  local texts
  texts=$(accessible dialogs) &&
    grep -qE '^You have worked for [0-9]{2}:[0-9]{2}:[0-9]{2}$' <<<"$texts"
}
wait_until "the message box says \"You have worked for \" and a time" reports_time
activate_window "$message_box"
xdotool key Return
expect_program_end "the program ends after the message box is closed"
left_behind=$(pgrep -g "$program_group" || true)
[ -z "$left_behind" ] || fail "the program left processes behind: $left_behind"

echo "PASS: a day's work in the real window: document saved byte for byte; statistics" \
  "count 8, mean 5, deviation 2.13809; folder made, file copied, renamed and deleted; picture" \
  "shown; window kept on top; exit report shown and the program ended cleanly"
