#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The slow GIF in the real window: 3.2 MB whose codes expand to a 65535 x 65535 frame on a
# screen of 4096 x 4096, drawn as far as its budget of work goes. "Show Image" of it, then Cancel
# in its progress box as soon as the box shows: the drawing's thread has ended within 0.1 s of
# the press, and no message box comes. "Show Image" of it again, and while it is drawn another picture double-clicked in the
# list: that picture fills the box within 2 s and stays there (the replaced drawing is dropped),
# while the window answers within 200 ms and its clock never stands still for more than 1.35 s.
#
# Usage: slowgif.sh PROGRAM POINTS_HELPER WINDOW_GRAB HOSTILE_WRITER COPYWATCH_PY ACCESSIBLE_PY
# Exits 77 (skipped) when Xvfb, openbox, xdotool, the D-Bus daemon or Python's AT-SPI binding
# is missing.
set -euo pipefail

program=$1
points_helper=$2
window_grab=$3
hostile_writer=$4
copywatch_py=$5
accessible_py=$6

export XSESSION_WAIT_SECONDS=${XSESSION_WAIT_SECONDS:-60}
# shellcheck source-path=SCRIPTDIR source=../support/programwindow.sh
source "$(dirname "$0")/../support/programwindow.sh"
require_tools Xvfb openbox xdotool xprop setsid
require_accessibility
start_x_session

folder="$work/pictures"
mkdir -p "$folder"
export HOME="$folder"
"$hostile_writer" "$folder" slow.gif || fail "the slow GIF could not be written"
# The other picture: a BMP of one colour, listed before slow.gif.
picture_colour="#1e90c8"
"$python" - "$folder/next.bmp" <<'PYTHON'
import struct
import sys

width, height = 40, 30
pixels = bytes((0xC8, 0x90, 0x1E)) * (width * height)  # blue, green, red; rows of 120 bytes
header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 14 + 40)
info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
with open(sys.argv[1], "wb") as picture:
    picture.write(header + info + pixels)
PYTHON

start_session_bus
read_points filImage imgImage

describe_test() {
  echo "--- the watcher:"
  cat "$work/watch.log" 2>/dev/null || true
}
watch() { "$python" "$copywatch_py" "$@" 2>>"$work/watch.log"; }

start_program "$folder/slow.gif"
wait_until "the picture list has slow.gif selected" selected_item Files slow.gif

# 1. Cancel as soon as the progress box shows. A drawing over before Cancel could be pressed
# (its budget ended it first) is started again.
stopped_ms=""
for attempt in 1 2 3 4 5; do
  result=0
  answer=$(watch stop "$program_group" "Show Image") || result=$?
  if [ "$result" -eq 0 ]; then
    stopped_ms=${answer#stopped_ms=}
    break
  fi
  [ "$result" -eq 3 ] || fail "no progress box came while the slow GIF was drawn"
  echo "NOTE: attempt $attempt: the drawing was over before Cancel could be pressed"
  wait_until "the progress box goes" watch gone
done
[ -n "$stopped_ms" ] || fail "every drawing was over before Cancel could be pressed"
((stopped_ms <= 100)) || fail "the drawing went on for $stopped_ms ms after Cancel"
wait_until "the progress box goes once the drawing has stopped" watch gone
no_dialog || fail "a message box came after Cancel: $(accessible dialogs)"

# 2. Another picture while the slow GIF is drawn: picked as soon as the drawing's thread is
# there (each drawing has a thread of its own).
threads() { ls "/proc/$program_group/task" 2>/dev/null | sort; }
drawing_begun() { [ -n "$(comm -13 <(echo "$threads_before") <(threads))" ]; }
watch_answers
threads_before=$(threads)
accessible press "Show Image" || fail "Show Image could not be pressed"
wait_until "the drawing of slow.gif has begun" drawing_begun
asked=$(date +%s.%N)
xdotool mousemove --window "$window" $((left[filImage] + 20)) $((top[filImage] + 8)) \
  click --repeat 2 --delay 60 1
wait_until "the image box shows next.bmp's colour $picture_colour" \
  shows_colour imgImage "$picture_colour"
shown=$(date +%s.%N)
# Two ticks of the clock on, the replaced drawing (its budget under a second) would have ended
# and been shown, were it not dropped.
wait_for_clock_changes 2
shows_colour imgImage "$picture_colour" || fail "the replaced drawing of slow.gif took the box after next.bmp"
end_watching
selected_item Files next.bmp || fail "next.bmp is not the picked file"
no_dialog || fail "a message box came: $(accessible dialogs)"

read -r slowest still _ <<<"$(sed -E 's/[a-z_]+=//g' "$work/answers")"
if ! [[ ${slowest:-} =~ ^[0-9]+$ ]] || ((slowest > 200)) ||
  ! "$python" -c "import sys; sys.exit(0 if float(sys.argv[1]) <= 1.35 else 1)" "$still"; then
  fail "the window did not answer in time: $(cat "$work/answers")"
fi
elapsed=$("$python" -c "import sys; print('%.2f' % (float(sys.argv[2]) - float(sys.argv[1])))" \
  "$asked" "$shown")
"$python" -c "import sys; sys.exit(0 if float(sys.argv[1]) <= 2 else 1)" "$elapsed" ||
  fail "next.bmp took $elapsed s to show"

echo "the drawing stopped $stopped_ms ms after Cancel; next.bmp shown $elapsed s after its" \
  "double-click; the window: $(cat "$work/answers")"
echo "PASS: Cancel stopped the slow GIF at once, and another picture replaced its drawing"
