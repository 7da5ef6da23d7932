#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program on a 1366 x 768 laptop screen at 150 % (QT_SCALE_FACTOR=1.5), where the maximized
# window is shorter than the design: the editor's document path box and "Save" lie below the
# screen's edge at first, and are scrolled to with the mouse wheel and used with the mouse.
# Where the controls are, and who has the keyboard, is read from the accessibility tree
# (AT-SPI), as a screen reader reads it; that is also where the menu entries are seen to give the
# keyboard to their panel, the drive list is seen named "Drive", and the statistics results are
# heard as they change.
#
# Usage: smallscreen.sh PROGRAM ACCESSIBLE_PY
# Exits 77 (skipped) when Xvfb, openbox, xdotool, the D-Bus daemon or Python's AT-SPI binding
# is missing.
set -euo pipefail

program=$1
accessible_py=$2
scale=1.5

export XSESSION_WAIT_SECONDS=${XSESSION_WAIT_SECONDS:-60}
export XSESSION_SCREEN=1366x768x24
# shellcheck source-path=SCRIPTDIR source=../support/programwindow.sh
source "$(dirname "$0")/../support/programwindow.sh"
require_tools Xvfb openbox xdotool xprop setsid cmp
require_accessibility
start_x_session

day="$work/day"
mkdir -p "$day"
printf 'Morning notes\r\n' >"$day/day.txt"

start_session_bus

describe_test() {
  echo "--- the window's frame: $(accessible window)"
  echo "--- focused: $(accessible focused)"
  echo "--- names and descriptions heard: $(xargs <"$work/heard" 2>/dev/null)"
  echo "--- the day's folder:"
  ls -la "$day"
  echo "--- file name, folder, document: $(accessible text "File name" | xargs)," \
    "$(accessible text "Folder to store the file in" | xargs), $(accessible text "Document text")"
}

program_folder=$day
# shellcheck disable=SC2119 # the program takes no arguments here
HOME="$day" QT_SCALE_FACTOR=$scale start_program
is_maximized_vertically() { [[ $(window_state) == *MAXIMIZED_VERT* ]]; }
wait_until "the main window is maximized" is_maximized_vertically
# Here a control is seen, and clicked, where the accessibility tree places it.
is_placed() { accessible place "$1" >/dev/null; }
wait_until "the screen reader sees the document path box" is_placed "Document path"

# Places from the tree are device-independent pixels; the mouse moves in the screen's pixels.
place() {
  local x y w h
  read -r x y w h < <(accessible place "$1") || fail "no place for \"$1\""
  echo "$x $y $w $h"
}
to_screen() { "$python" -c "import sys; print(round(float(sys.argv[1]) * $scale))" "$1"; }
click_at() { xdotool mousemove "$(to_screen "$1")" "$(to_screen "$2")" click "${3:-1}"; }
click() {
  local x y w h
  read -r x y w h < <(place "$1")
  click_at $((x + w / 2)) $((y + h / 2))
}
focused_is() { [ "$(accessible focused)" = "$1" ]; }
window_bottom() {
  local x y w h
  read -r x y w h < <(accessible window)
  echo $((y + h))
}
lies_inside_window() {
  local x y w h
  read -r x y w h < <(place "$1")
  ((y + h <= $(window_bottom)))
}

# The design is taller than the window here: the document path box starts out of sight.
lies_inside_window "Document path" &&
  fail "the window shows the document path box unscrolled; it is no small screen"

# A menu entry gives the keyboard to its panel's first control.
click "Statistics"
wait_until "Statistics gives the keyboard to the number box" focused_is "Enter Number"
click "Windows"
wait_until "Windows gives the keyboard to \"Create Folder\"" focused_is "Create Folder"
click "Text Editor"
wait_until "Text Editor gives the keyboard to \"Open File\"" focused_is "Open File"

# The drive list says what it chooses, and shows the drive of the working folder.
drive=$(accessible text "Drive") || fail "no control is named \"Drive\""
if [ -z "$drive" ] || [[ $day != "$drive"* ]]; then
  fail "the drive list shows \"$drive\", not the drive of $day"
fi

# The statistics results are heard when Compute shows them.
click "Statistics"
wait_until "the number box has the keyboard" focused_is "Enter Number"
for value in 2 4; do
  type_text "$value"
  xdotool key Return
done
start_in_own_group "$python" "$accessible_py" listen >"$work/heard" 2>/dev/null
listening() { grep -q '^listening$' "$work/heard"; }
wait_until "the listener is connected" listening
click "Compute"
heard() { grep -qFx -- "$1" "$work/heard"; }
wait_until "the mean is heard" heard "Mean: 3"
wait_until "the standard deviation is heard" heard "Standard Deviation: 1.414214"
# Heard once: the boxes keep their names, which never carry the results.
! grep -q '^renamed \(Mean\|Standard Deviation\)' "$work/heard" ||
  fail "a result box was renamed: $(grep '^renamed' "$work/heard" | xargs)"

# The editor: type a document, ask to save it, scroll down to the saving row with the wheel.
click "Text Editor"
click "Document text"
type_text "Walk at six"
click "Save File"
wait_until "\"Save File\" shows the file name box" is_placed "File name"
# Over the client area beside the panels, where no control takes the wheel; each turn of the
# wheel is seen to move the saving row up before the next.
top_of() {
  local x y w h
  read -r x y w h < <(place "$1")
  echo "$y"
}
lies_above() { (($(top_of "$1") < $2)); }
for _ in 1 2 3 4 5 6; do
  lies_inside_window "Save" && lies_inside_window "Document path" && break
  before=$(top_of "Save")
  click_at 850 200 5
  wait_until "the wheel moves \"Save\" up" lies_above "Save" "$before"
done
lies_inside_window "Save" || fail "the wheel did not bring \"Save\" into the window"
lies_inside_window "Document path" || fail "the wheel did not bring the document path box in"

click "Document path"
wait_until "a click puts the keyboard into the document path box" focused_is "Document path"
click "File name"
wait_until "the file name box has the keyboard" focused_is "File name"
xdotool key ctrl+a
type_text "evening.txt"
click "Folder to store the file in"
wait_until "the folder box has the keyboard" focused_is "Folder to store the file in"
xdotool key ctrl+a
type_text "$day/"
click "Save"
# A save writes the text and a line end.
printf 'Walk at six\r\n' >"$work/expected.txt"
saved() { [ -f "$day/evening.txt" ] && cmp -s "$day/evening.txt" "$work/expected.txt"; }
wait_until "\"Save\" writes $day/evening.txt" saved

echo "PASS: at 1366 x 768 and 150 % the document path box and \"Save\" were scrolled to with" \
  "the wheel and used with the mouse; menu entries gave the keyboard to their panels; the" \
  "drive list is named Drive and shows $drive; the statistics results were heard"
