#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line, as a terminal or the desktop's "Open with" uses it. Without any display,
# --help and --version answer and exit 0, and an unknown option is refused with exit code 1.
# In a real window (Xvfb, openbox, the accessibility tree): "fiveinone a.txt" opens the text in
# the editor, browsed to and picked, with "Save Changes" shown; "fiveinone b.jpg" shows the
# picture in the image viewer; "fiveinone some/folder" opens the folder in the file manager;
# a missing path is told on standard error and in a message box, and the program goes on.
#
# Usage: commandline.sh PROGRAM POINTS_HELPER WINDOW_GRAB ACCESSIBLE_PY VERSION
# Exits 77 (skipped) when Xvfb, openbox, xdotool, cjpeg, the D-Bus daemon or Python's AT-SPI
# binding is missing.
set -euo pipefail

program=$1
points_helper=$2
window_grab=$3
accessible_py=$4
version=$5

export XSESSION_WAIT_SECONDS=${XSESSION_WAIT_SECONDS:-60}
# shellcheck source-path=SCRIPTDIR source=../support/programwindow.sh
source "$(dirname "$0")/../support/programwindow.sh"

# No display at all: neither X, nor Wayland, nor a platform chosen by hand.
without_display() {
  timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$@"
}
for option in --help -h; do
  status=0
  help=$(without_display "$program" "$option" 2>&1) || status=$?
  [ "$status" -eq 0 ] || fail "$option without a display ended with exit code $status: $help"
  for part in "Usage:" "[FILE...]" "--version" "--help" "image viewer"; do
    grep -qF -- "$part" <<<"$help" || fail "$option does not mention \"$part\": $help"
  done
done
for option in --version -v; do
  status=0
  answer=$(without_display "$program" "$option" 2>&1) || status=$?
  [ "$status" -eq 0 ] || fail "$option without a display ended with exit code $status: $answer"
  [ "$answer" = "fiveinone $version" ] || fail "$option printed \"$answer\", not \"fiveinone $version\""
done
status=0
refusal=$(timeout 20 env QT_QPA_PLATFORM=offscreen "$program" --no-such-option 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "an unknown option ended with exit code $status, not 1: $refusal"
grep -qF "Unknown option 'no-such-option'" <<<"$refusal" || fail "the refusal does not say why: $refusal"

require_tools Xvfb openbox xdotool xprop setsid cjpeg
require_accessibility
start_x_session

day="$work/day"
mkdir -p "$day/some/folder"
export HOME="$day"
printf 'Shopping list\nBread\n' >"$day/a.txt"
printf 'kept here\n' >"$day/some/folder/inside.txt"
picture_colour="#1e90c8"
printf 'P6\n40 30\n255\n' >"$work/b.ppm"
"$python" -c 'import sys; sys.stdout.buffer.write(bytes((0x1e, 0x90, 0xc8)) * 1200)' >>"$work/b.ppm"
cjpeg -quality 100 "$work/b.ppm" >"$day/b.jpg"

start_session_bus
read_points imgImage

# The program starts in the day's folder, where the paths named on its command line are.
program_folder=$day

# A text file: the editor's browser on its folder with the file picked, the text in the box.
start_program a.txt
wait_until "the document path box shows $day/a.txt" shows_text "Document path" "$day/a.txt"
wait_until "the file list has a.txt selected" selected_item Files a.txt
wait_until "the editing box holds the text" shows_text_containing "Document text" "Bread"
wait_until "\"Save Changes\" is shown" is_shown "Save Changes"
stop_program

# A picture: the image viewer shows it, its colour filling the box.
start_program b.jpg
wait_until "the image viewer panel is shown" is_shown "Show Image"
wait_until "the picture list has b.jpg selected" selected_item Files b.jpg
wait_until "the image box shows the picture's colour $picture_colour" \
  shows_colour imgImage "$picture_colour"
stop_program

# A folder, named relative to the working folder: the file manager's lists open on it.
start_program some/folder
wait_until "the file manager panel is shown" is_shown "Copy File"
wait_until "the file manager's file list shows the folder's inside.txt" lists_item Files inside.txt
is_shown "Document text" && fail "the editor is shown beside the file manager"
stop_program

# A missing path: told on standard error and in a message box; after it the next path opens.
start_program nowhere.txt a.txt
wait_until "a message box says that nowhere.txt is not there" \
  dialog_says "There is no file or folder of that name."
wait_until "the message names nowhere.txt" dialog_says "nowhere.txt"
grep -qF "fiveinone: nowhere.txt: there is no file or folder of that name" "$work/program.log" ||
  fail "standard error does not tell of nowhere.txt"
wait_until "the message box has a window of its own" find_message_box
activate_window "$message_box"
xdotool key Return
wait_until "after the message a.txt is opened" shows_text_containing "Document text" "Bread"
stop_program

echo "PASS: --help and --version exit 0 with no display, an unknown option exits 1;" \
  "a.txt opens in the editor, b.jpg in the image viewer, some/folder in the file manager;" \
  "a missing path is told on standard error and in a message box"
