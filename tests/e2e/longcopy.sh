#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copy File of a large file in the real window: while a 2 GiB file is copied, the window keeps
# answering (each question of the accessibility tree answered within 200 ms) and its clock keeps
# ticking (a new time at least every 1.5 s); the copy is byte for byte. Cancel in the progress
# box stops a copy and leaves nothing behind: no destination, no partial file. Closing the
# window during a copy ends the program cleanly, again leaving nothing behind.
#
# A copy that ends before its progress box could be used (a fast disk) is repeated with a file
# twice as large, up to 8 GiB, and the later copies take that file.
#
# Usage: longcopy.sh PROGRAM POINTS_HELPER COPYWATCH_PY
# Exits 77 (skipped) when Xvfb, openbox, xdotool, the D-Bus daemon or Python's AT-SPI binding
# is missing, or when the temporary folder has no room for the files.
set -euo pipefail

program=$1
points_helper=$2
copywatch_py=$3

export XSESSION_WAIT_SECONDS=${XSESSION_WAIT_SECONDS:-120}
# shellcheck source-path=SCRIPTDIR source=../support/programwindow.sh
source "$(dirname "$0")/../support/programwindow.sh"
require_tools Xvfb openbox xdotool xprop setsid cmp dd df
require_accessibility
start_x_session
watch() { "$python" "$copywatch_py" "$@" 2>>"$work/watch.log"; }

folder="$work/copies"
mkdir -p "$folder"
export HOME="$folder"
free_kib=$(df -Pk "$folder" | awk 'NR == 2 { print $4 }')
if [ "$free_kib" -lt $((18 * 1024 * 1024)) ]; then
  echo "SKIP: the temporary folder has less than 18 GiB free for the copies"
  exit 77
fi
# Zeros written for real: the file is all data, no holes, so the copy reads every byte.
source_file="$folder/large.bin"
dd if=/dev/zero of="$source_file" bs=8M count=256 status=none
size_mib=2048

start_session_bus
read_points Text6 Text7 Command21

describe_test() {
  echo "--- the folder:"
  ls -la "$folder" 2>/dev/null || true
  echo "--- the watcher:"
  cat "$work/watch.log" 2>/dev/null || true
}

# The folder on the command line opens in the file manager.
start_in_file_manager() {
  start_program "$folder"
  wait_until "the file manager panel is shown" is_shown "Copy File"
}
start_in_file_manager
# Replaces what a box holds with the text.
fill_box() {
  click "$1"
  xdotool key ctrl+a BackSpace
  xdotool type --delay 5 -- "$2"
}
start_copy() {
  fill_box Text6 "$source_file"
  fill_box Text7 "$1"
  click Command21
}
copied() { [ -f "$1" ] && [ "$(stat -c %s "$1")" -eq "$(stat -c %s "$source_file")" ]; }
leftovers() { find "$folder" -mindepth 1 -maxdepth 1 ! -name large.bin -printf '%f\n'; }
nothing_left() { [ -z "$(leftovers)" ]; }
grow_source() {
  ((size_mib < 8192)) || fail "even a copy of $size_mib MiB ended before its progress box could be used"
  dd if=/dev/zero of="$source_file" bs=8M count=$((size_mib / 8)) oflag=append conv=notrunc status=none
  size_mib=$((size_mib * 2))
  echo "NOTE: the copy was over too soon; the source grows to $size_mib MiB"
}

# 1. Cancel in the progress box; a copy that ends before the box could be used is tried again
# with a larger file, so that the copies after it outlast their progress box.
copy="$folder/cancelled.bin"
for attempt in 1 2 3 4; do
  watch cancel "$copy" &
  watcher=$!
  start_copy "$copy"
  pressed=0
  wait "$watcher" || pressed=$?
  [ "$pressed" -eq 0 ] || [ "$pressed" -eq 3 ] || fail "no progress box came during the copy"
  wait_until "the progress box goes once the copy is over" watch gone
  if [ "$pressed" -eq 0 ] && nothing_left; then break; fi
  [ -f "$copy" ] || fail "Cancel left no copy but these behind: $(leftovers)"
  wait_until "the copy is in place" copied "$copy"
  rm -f "$copy"
  ((attempt < 4)) || fail "no copy lasted until Cancel was pressed"
  grow_source
done
nothing_left || fail "Cancel left these behind: $(leftovers)"

# 2. The whole copy, the window answering throughout.
copy="$folder/copy.bin"
watch_answers
start_copy "$copy"
wait_until "Copy File puts the whole copy in place" copied "$copy"
# And a tick of the clock past the copy's end.
wait_for_clock_changes 1
end_watching
[ "$answered" -eq 0 ] || fail "the window did not answer in time during the copy: $(cat "$work/answers")"
echo "the window during the copy of $size_mib MiB: $(cat "$work/answers")"
cmp -s "$source_file" "$copy" || fail "the copy differs from its source"
rm -f "$copy"

# 3. Closing the window during a copy. A copy that was over before the window closed is tried
# again with a larger file, in the program started anew.
copy="$folder/closed.bin"
for attempt in 1 2 3; do
  watch progress "$copy" &
  watcher=$!
  start_copy "$copy"
  shown=0
  wait "$watcher" || shown=$?
  if [ "$shown" -eq 0 ]; then
    activate_window "$window"
    xdotool key alt+F4
    expect_program_end "the program ends when its window is closed during a copy"
    if nothing_left; then break; fi
    [ -f "$copy" ] || fail "closing the window during a copy left these behind: $(leftovers)"
    start_in_file_manager
  fi
  [ "$shown" -eq 0 ] || [ "$shown" -eq 3 ] || fail "no progress box came during the copy"
  wait_until "the copy is in place" copied "$copy"
  rm -f "$copy"
  ((attempt < 3)) || fail "no copy lasted until the window could be closed"
  grow_source
done
nothing_left || fail "closing the window during a copy left these behind: $(leftovers)"

echo "PASS: a copy of $size_mib MiB with the window answering and the clock ticking; Cancel" \
  "and closing the window during a copy left nothing behind"
