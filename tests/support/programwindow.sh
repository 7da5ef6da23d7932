# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2317 # the waits call functions by name, unseen by shellcheck
# The program in a real window, for the scripts that drive it (bash, set -euo pipefail); sources
# xsession.sh, whose functions come with it. The script sets $program (the program to start),
# and where it uses them $points_helper (prints "name left top width height" of the controls it
# is given), $window_grab (takes pictures of a window), $drag_source (dragsource.cpp, which
# stands in for a file manager) and $accessible_py (accessible.py; the one beside the tests by
# default). $python is the Python that has the AT-SPI binding.
#
#   require_accessibility     exits 77 (skipped) without the D-Bus daemon or python3-pyatspi
#   start_session_bus         starts the session bus, which starts the accessibility bus on
#                             demand, and exports DBUS_SESSION_BUS_ADDRESS
#   accessible ARGS...        accessible.py ARGS, cut off after 20 s (a busy program may hang
#                             one reading; the wait that asked tries again)
#   shows_text NAME TEXT      a shown control named NAME has exactly that text
#   shows_text_containing NAME TEXT   ... has a text containing it
#   is_shown NAME             a control named NAME is shown
#   selected_item LIST ITEM   ITEM is what is selected in the list named LIST
#   lists_item LIST ITEM      the list named LIST holds ITEM
#   dialog_says TEXT          a shown dialog has a label containing TEXT; no_dialog: none shown
#   read_points NAME...       fills left, top, width and height [NAME] from the points helper
#   shows_colour NAME COLOUR  what the control NAME (its points read) shows inside its border is
#                             mostly COLOUR ("#rrggbb"), each channel within 8; uses $window_grab
#   click NAME [DX [DY]]      clicks the control at DX, DY inside it (default: a little inside
#                             its left end, halfway down: inside a button, on a check box's box)
#   type_text TEXT            types TEXT with real key presses
#   make_document_day         makes $day, the user's home for the test, with $document
#                             (doc.txt, "First line" and CR LF) in it, and sets $recovery, the
#                             recovery folder under the test's own XDG_STATE_HOME
#   start_program ARG...      starts "$program ARG..." in a group of its own, in $program_folder
#                             if set, telling a screen reader what it shows, its output added to
#                             $work/program.log; sets $program_group and waits for its window
#   find_window               sets $window to the main window (its title $main_window_title);
#                             fails while it is not mapped
#   window_named TITLE        prints the id of a shown window whose title matches TITLE (a
#                             regular expression); fails while there is none
#   window_state, is_maximized   the window manager's state of $window; maximized both ways
#   find_message_box          sets $message_box to a shown window with the caption other than
#                             $window; fails while there is none
#   activate_window ID        gives window ID the keyboard
#   program_has_ended         the program's process is gone or a zombie
#   expect_program_end TEXT   waits until the program has ended and fails unless with status 0
#   stop_program              ends the program's group and waits for it
#   drag_onto NAME ARG...     starts the drag source (at $drag_source) offering ARG... (files, or
#                             --text TEXT), drags from its window onto the control NAME (its
#                             points read) with real mouse moves and drops there, and fails
#                             unless the drop was taken as a copy; the source goes on serving
#                             the dropped data until the next drag. Its report: $work/drag.log
#
# The window's answers watched by copywatch.py (at $copywatch_py) while something happens:
#   watch_answers             starts the watcher, its verdict going to $work/answers, and waits
#                             for its first answer
#   wait_for_clock_changes N  waits until the watcher has seen the clock change N times more
#   end_watching              stops the watcher and sets $answered to its exit status
#
# On a failure, describe_failure prints what the script's describe_test prints (if it defines
# one), the dialogs shown when the session bus is running, a picture of the window when
# $failure_picture is set, and the program's output.

# shellcheck source-path=SCRIPTDIR source=xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

python=/usr/bin/python3
# The scripts that import accessible.py leave no compiled copy of it beside the tests.
export PYTHONDONTWRITEBYTECODE=1
: "${accessible_py:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../e2e" && pwd)/accessible.py}"
program_folder=""
program_group=""
watcher=""
answered=0
window=""
message_box=""
session_bus=""
declare -A left top width height

require_accessibility() {
  require_tools dbus-daemon
  if ! [ -x "$python" ] || ! "$python" -c 'import pyatspi' 2>/dev/null; then
    echo "SKIP: Python's AT-SPI binding (python3-pyatspi) is not installed"
    exit 77
  fi
}

start_session_bus() {
  start_in_own_group dbus-daemon --session --nofork --print-address=3 3>"$work/bus" \
    >"$work/dbus.log" 2>&1
  bus_written() { grep -q . "$work/bus"; }
  wait_until "the session bus is listening" bus_written
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
  export DBUS_SESSION_BUS_ADDRESS
  session_bus=$DBUS_SESSION_BUS_ADDRESS
}

accessible() { timeout 20 "$python" "$accessible_py" "$@" 2>/dev/null; }
# The texts are read whole before they are searched, so that no reader is cut off mid-answer.
shows_text() {
  local texts
  texts=$(accessible text "$1") && grep -qFx -- "$2" <<<"$texts"
}
shows_text_containing() {
  local texts
  texts=$(accessible text "$1") && grep -qF -- "$2" <<<"$texts"
}
is_shown() { accessible text "$1" >/dev/null; }
selected_item() { [ "$(accessible selected "$1")" = "$2" ]; }
lists_item() { accessible items "$1" | grep -qFx -- "$2"; }
dialog_says() { accessible dialogs | grep -qF -- "$1"; }
no_dialog() { [ -z "$(accessible dialogs)" ]; }

read_points() {
  local name x y w h
  "${points_helper:?}" "$@" >"$work/points" 2>"$work/points.log" ||
    fail "the points helper failed: $(cat "$work/points.log")"
  while read -r name x y w h; do
    left[$name]=$x top[$name]=$y width[$name]=$w height[$name]=$h
  done <"$work/points"
}

shows_colour() {
  local colours
  colours=$("${window_grab:?}" "$window" colours $((left[$1] + 3)) $((top[$1] + 3)) \
    $((width[$1] - 6)) $((height[$1] - 6)) 2>/dev/null) || return 1
  "$python" - "${colours%% *}" "$2" <<'PYTHON'
import sys
shown, wanted = (bytes.fromhex(colour[1:]) for colour in sys.argv[1:3])
sys.exit(0 if all(abs(a - b) <= 8 for a, b in zip(shown, wanted)) else 1)
PYTHON
}

click() {
  local name=$1 dx=${2:-} dy=${3:-}
  [ -n "${left[$name]:-}" ] || fail "no position for $name"
  : "${dx:=$((width[$name] < 16 ? width[$name] / 2 : 8))}"
  : "${dy:=$((height[$name] / 2))}"
  xdotool mousemove --window "$window" $((left[$name] + dx)) $((top[$name] + dy)) click 1
}
type_text() { xdotool type --delay 20 -- "$1"; }

# Changes the working folder one name at a time, so that a folder deeper than the system can
# name in one path is reached too.
go_to_folder() {
  local part parts
  IFS=/ read -r -a parts <<<"$1"
  if [ "${1:0:1}" = / ]; then cd / || return 1; fi
  for part in "${parts[@]}"; do
    if [ -n "$part" ]; then cd -- "$part" || return 1; fi
  done
}

# shellcheck disable=SC2034 # read by the scripts that edit the document
make_document_day() {
  day="$work/day"
  mkdir -p "$day"
  export HOME="$day"
  export XDG_STATE_HOME="$work/state"
  recovery="$XDG_STATE_HOME/fiveinone/recovery"
  document="$day/doc.txt"
  printf 'First line\r\n' >"$document"
}

start_program() {
  local back=$PWD
  if [ -n "$program_folder" ]; then go_to_folder "$program_folder" || fail "no folder $program_folder"; fi
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_in_own_group "${program:?}" "$@" >>"$work/program.log" 2>&1
  program_group=${process_groups[-1]}
  go_to_folder "$back" || fail "no folder $back"
  window=""
  wait_until "the main window of \"fiveinone${*:+ $*}\" is mapped" find_window
}

window_named() {
  local found
  found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null) || return 1
  [ -n "$found" ] && echo "${found%%$'\n'*}"
}
find_window() { window=$(window_named "$main_window_title"); }
window_state() { xprop -id "$window" _NET_WM_STATE 2>/dev/null; }
is_maximized() {
  local state
  state=$(window_state)
  [[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* && $state == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]
}

find_message_box() {
  local found id
  found=$(xdotool search --onlyvisible --name "^${caption}\$" 2>/dev/null) || return 1
  for id in $found; do
    if [ "$id" != "$window" ]; then message_box=$id; fi
  done
  [ -n "$message_box" ]
}
activate_window() { timeout 20 xdotool windowactivate --sync "$1" || true; }

program_has_ended() {
  ! [ -d "/proc/$program_group" ] || grep -q '^State:.*Z' "/proc/$program_group/status"
}
expect_program_end() {
  local status=0
  wait_until "$1" program_has_ended
  wait "$program_group" || status=$?
  [ "$status" -eq 0 ] || fail "the program ended with exit code $status"
}
stop_program() {
  kill -TERM -- "-$program_group" 2>/dev/null || true
  wait "$program_group" 2>/dev/null || true
  window=""
}

watch_answers() {
  rm -f "$work/stop-watching" "$work/seen"
  "$python" "${copywatch_py:?}" answers "$work/stop-watching" "$work/seen" \
    >"$work/answers" 2>>"$work/watch.log" &
  watcher=$!
  wait_until "the watcher has the window's first answer" watcher_has_answered
}
watcher_has_answered() {
  [ -s "$work/seen" ] && return 0
  kill -0 "$watcher" 2>/dev/null || fail "the watcher ended before its first answer: $(cat "$work/answers")"
  return 1
}
seen_clock_changes() {
  local changes
  read -r _ changes <"$work/seen" && echo "$changes"
}
clock_changes_reach() { (($(seen_clock_changes) >= $1)); }
wait_for_clock_changes() {
  local target=$(($(seen_clock_changes) + $1))
  wait_until "the watcher sees the clock change $1 times more" clock_changes_reach "$target"
}
# shellcheck disable=SC2034 # read by the scripts that watch
end_watching() {
  touch "$work/stop-watching"
  answered=0
  wait "$watcher" || answered=$?
}

drag_says() { grep -q "^$1" "$work/drag.log"; }
source_window=""
find_source_window() { source_window=$(window_named '^drag source$'); }
# The target answers each position of the mouse; a small step more asks again, until it has
# taken the drag.
nudge=1
drag_is_taken() {
  drag_says "accepted COPY" && return 0
  xdotool mousemove_relative -- "$nudge" 0
  nudge=$((-nudge))
  return 1
}
source_group=""
drag_onto() {
  local name=$1
  shift
  if [ -n "$source_group" ]; then
    kill -TERM -- "-$source_group" 2>/dev/null || true
    wait "$source_group" 2>/dev/null || true
  fi
  : >"$work/drag.log"
  start_in_own_group "${drag_source:?}" "$@" >"$work/drag.log" 2>&1
  source_group=${process_groups[-1]}
  wait_until "the drag source is shown" drag_says shown
  wait_until "the drag source's window is mapped" find_source_window
  # Away from the control the drag goes to, at the bottom right of the screen.
  xdotool windowmove "$source_window" 1080 860
  activate_window "$source_window"
  xdotool mousemove --window "$source_window" 40 40 mousedown 1
  xdotool mousemove_relative 20 20
  wait_until "the drag starts" drag_says dragging
  xdotool mousemove --window "$window" $((left[$name] + width[$name] / 2)) \
    $((top[$name] + height[$name] / 2))
  wait_until "the window takes the drag over $name as a copy" drag_is_taken
  xdotool mouseup 1
  wait_until "the drag is over" drag_says ended
  drag_says "ended COPY" || fail "the drop over $name was not taken as a copy"
}

describe_failure() {
  if declare -F describe_test >/dev/null; then describe_test || true; fi
  if [ -n "$session_bus" ]; then echo "--- dialogs: $(accessible dialogs | xargs)"; fi
  if [ -n "${failure_picture:-}" ] && [ -n "$window" ] &&
    "${window_grab:?}" "$window" "$failure_picture" 2>/dev/null; then
    echo "--- the window at the failure: $failure_picture"
  fi
  if [ -f "$work/program.log" ]; then
    echo "--- program output:"
    cat "$work/program.log"
  fi
}
