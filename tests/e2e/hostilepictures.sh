#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Show Image of hostile pictures in the real window: a metafile whose clip region has 27,000
# holes, one of 500 polygons of 16,000 points, a JPEG file claiming 32768 x 32768 pixels, a
# sparse BMP of one 2 GiB row, a run-length BMP claiming 2^31 - 1 pixels each way, an icon
# hiding a PNG of 4000 x 4000 pixels and a GIF whose codes expand to 65535 x 65535 pixels. Each
# is opened from the command line, then shown again twice with "Show Image"; throughout, the
# window keeps answering (each question of the accessibility tree answered within 200 ms) and its
# clock keeps ticking (a new time at least every 2.5 s), and no message box comes: each is drawn.
#
# Usage: hostilepictures.sh PROGRAM POINTS_HELPER HOSTILE_WRITER COPYWATCH_PY ACCESSIBLE_PY
# Exits 77 (skipped) when Xvfb, openbox, xdotool, the D-Bus daemon or Python's AT-SPI binding
# is missing.
set -euo pipefail

program=$1
points_helper=$2
hostile_writer=$3
copywatch_py=$4
accessible_py=$5

export XSESSION_WAIT_SECONDS=${XSESSION_WAIT_SECONDS:-60}
# shellcheck source-path=SCRIPTDIR source=../support/programwindow.sh
source "$(dirname "$0")/../support/programwindow.sh"
require_tools Xvfb openbox xdotool xprop setsid
require_accessibility
start_x_session

folder="$work/pictures"
mkdir -p "$folder"
export HOME="$folder"
"$hostile_writer" "$folder" || fail "the hostile pictures could not be written"

start_session_bus
read_points cmdShow

describe_test() {
  echo "--- the watcher:"
  cat "$work/watch.log" 2>/dev/null || true
}
press_show_image() { click cmdShow $((width[cmdShow] / 2)); }

summary=()
for name in holes.wmf points.wmf claim.jpg row.bmp runs.bmp huge.ico slow.gif; do
  start_program "$folder/$name"
  wait_until "the picture list has $name selected" selected_item Files "$name"

  # Each picture is watched for at least two seconds of the clock after each press.
  watch_answers
  press_show_image
  wait_for_clock_changes 3
  press_show_image
  wait_for_clock_changes 3
  end_watching
  # The watcher's own verdict allows 1.5 s between two times, but the clock's one-second timer
  # may show the same second twice in a row: here up to 2.5 s.
  read -r slowest still _ <<<"$(sed -E 's/[a-z_]+=//g' "$work/answers")"
  if ! [[ ${slowest:-} =~ ^[0-9]+$ ]] || ((slowest > 200)) ||
    ! "$python" -c "import sys; sys.exit(0 if float(sys.argv[1]) <= 2.5 else 1)" "$still"; then
    fail "the window did not answer in time while showing $name: $(cat "$work/answers")"
  fi
  [ -z "$(accessible dialogs)" ] || fail "a message box came while showing $name"
  summary+=("$name: $(cat "$work/answers")")

  stop_program
done

printf '%s\n' "${summary[@]}"
echo "PASS: the window answered and its clock ticked while each hostile picture was shown"
