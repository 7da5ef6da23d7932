#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line, as a terminal or the desktop's "Open with" uses it. Without any display,
# --help and --version answer and exit 0, an unknown option is refused with exit code 1, as it
# is on a display, and a good line ends with exit code 1 and the reason.
# In a real window (Xvfb, openbox, the accessibility tree): "fiveinone a.txt" opens the text in
# the editor, browsed to and picked, with "Save Changes" shown; "fiveinone b.jpg" shows the
# picture in the image viewer; "fiveinone some/folder" opens the folder in the file manager;
# a missing path is told on standard error and in a message box, and the program goes on; a
# name that is not UTF-8 opens that very file, not its namesake; in a working folder deeper than
# a path can name, a relative path is refused with a message.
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
# An unknown option is refused with exit code 1 and the reason alone, also where no display is,
# and also beside Qt's own options, which only Qt takes out.
is_refused() {
  local status=0 refusal
  refusal=$("$@" 2>&1) || status=$?
  [ "$status" -eq 1 ] || fail "$* ended with exit code $status, not 1: $refusal"
  grep -qF "Unknown option 'no-such-option'" <<<"$refusal" || fail "$* does not say why: $refusal"
  ! grep -q "qt\.qpa" <<<"$refusal" || fail "$* tells of the window system: $refusal"
}
is_refused timeout 20 env QT_QPA_PLATFORM=offscreen "$program" --no-such-option
is_refused without_display "$program" --no-such-option
is_refused without_display "$program" -style Fusion -reverse --no-such-option a.txt
# A good command line without a display ends with exit code 1 and says why, without an abort.
status=0
answer=$(without_display "$program" -reverse 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "starting without a display ended with exit code $status, not 1: $answer"
grep -qF "fiveinone: there is no display to show the window on" <<<"$answer" ||
  fail "starting without a display does not say why: $answer"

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

is_refused timeout 20 "$program" --no-such-option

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

# A name that is not UTF-8, beside its namesake: the exact bytes open that file, not the other.
raw_name=$'caf\xff.txt'
printf 'raw bytes\n' >"$day/$raw_name"
printf 'the namesake\n' >"$day/caf"$'\xef\xbf\xbd'".txt"
start_program "$raw_name"
wait_until "the editing box holds the text of the file named by its bytes" \
  shows_text_containing "Document text" "raw bytes"
shows_text_containing "Document text" "namesake" && fail "the namesake was opened"
stop_program

# A working folder deeper than a path can name: a relative path is refused, told on standard
# error and in a message box, and nothing else is opened (as the root's file would be).
deep=$day
for _ in $(seq 25); do deep="$deep/$(printf 'd%.0s' $(seq 200))"; done
go_to_folder "$day"
for _ in $(seq 25); do
  mkdir "$(printf 'd%.0s' $(seq 200))" && cd "$(printf 'd%.0s' $(seq 200))"
done
printf 'deep notes\n' >notes.txt
go_to_folder "$work"
program_folder=$deep
start_program notes.txt
wait_until "a message box says the working folder lies too deep" \
  dialog_says "The working folder lies deeper than the system can name in a path"
grep -qF "fiveinone: notes.txt: The working folder lies deeper" "$work/program.log" ||
  fail "standard error does not tell of the refused notes.txt"
shows_text_containing "Document text" "notes" && fail "a file was opened for the refused path"
stop_program
program_folder=$day

echo "PASS: --help and --version exit 0 with no display, an unknown option exits 1 with and" \
  "without a display, and a good line without one exits 1 with the reason;" \
  "a.txt opens in the editor, b.jpg in the image viewer, some/folder in the file manager;" \
  "a missing path is told on standard error and in a message box; a name that is not UTF-8" \
  "opens that file and not its namesake; a relative path in a working folder too deep to" \
  "name is refused"
