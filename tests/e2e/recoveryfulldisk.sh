#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A full disk under the recovery copies, in the real window: the copy of the typed text is on
# the disk; once the disk is full, the editor says once, with the system's reason, that copies
# can't be kept, and the last whole copy stays; after a kill -9 and room made again, the next
# start brings that text back, and quitting without saving leaves no copy and no lock.
#
# The recovery folder is a tmpfs of 1 MiB where this may mount one (root), filled up at the
# moment; elsewhere the program runs with a file size limit of 64 KiB (ulimit -f, the signal
# ignored, so that a write past it fails as on a full disk) and the text grows past it.
#
# Usage: recoveryfulldisk.sh PROGRAM POINTS_HELPER ACCESSIBLE_PY
# Exits 77 (skipped) when Xvfb, openbox, xdotool, the D-Bus daemon or Python's AT-SPI binding
# is missing.
set -euo pipefail

real_program=$1
points_helper=$2
accessible_py=$3

export XSESSION_WAIT_SECONDS=${XSESSION_WAIT_SECONDS:-60}
# shellcheck source-path=SCRIPTDIR source=../support/programwindow.sh
source "$(dirname "$0")/../support/programwindow.sh"
require_tools Xvfb openbox xdotool xprop setsid grep
require_accessibility
start_x_session

make_document_day
mkdir -p "$XDG_STATE_HOME"
first="Kept before the disk was full"
later="Typed on a full disk"

program=$real_program
if mount -t tmpfs -o size=1m tmpfs "$XDG_STATE_HOME" 2>/dev/null; then
  full_disk=tmpfs
  # Detached first, even while the program still has files open there, so that the removal of
  # the work folder does not stop at the mount.
  trap 'umount -l "$XDG_STATE_HOME" 2>/dev/null || true; end_process_groups' EXIT
  reason="No space left on device"
else
  full_disk=limit
  program="$work/limited"
  printf '#!/usr/bin/env bash\ntrap "" XFSZ\nulimit -f 64\nexec "%s" "$@"\n' "$real_program" \
    >"$program"
  chmod +x "$program"
  reason="File too large"
fi

start_session_bus
read_points Text1

describe_test() {
  echo "--- the full disk: $full_disk; df: $(df -k "$XDG_STATE_HOME" | tail -1)"
  echo "--- recovery copies: $(ls -la "$recovery" 2>/dev/null)"
}
program_folder=$day
copy_holds() { grep -qaF -- "$1" "$recovery"/*.recovery 2>/dev/null; }
press_in_box() {
  message_box=""
  wait_until "a message box is shown" find_message_box
  activate_window "$message_box"
  xdotool key "$1"
}

start_program doc.txt
wait_until "the document is in the editing box" shows_text_containing "Document text" "First line"
click Text1
xdotool key ctrl+End
type_text "$first"
wait_until "a recovery copy holds the typed text" copy_holds "$first"

# The disk fills up: with another program's file, or with this text doubled past the limit.
if [ "$full_disk" = tmpfs ]; then
  dd if=/dev/zero of="$XDG_STATE_HOME/filler" bs=4k 2>/dev/null || true
  type_text " $later"
else
  # Doubled eleven times, the text of about 45 bytes outgrows the 64 KiB.
  for _ in $(seq 11); do xdotool key ctrl+a ctrl+c ctrl+End ctrl+v; done
  type_text " $later"
fi
wait_until "the editor says that recovery copies can't be kept" \
  dialog_says "Recovery copies of the unsaved text can't be kept"
dialog_says "$reason" || fail "the message does not give the system's reason ($reason)"
dialog_says "$recovery" || fail "the message does not name the recovery folder"
press_in_box Return
wait_until "OK closes the message" no_dialog
copy_holds "$first" || fail "the last whole recovery copy was lost"
! copy_holds "$later" || fail "a copy was written on the full disk"

# More typing, and more pauses: no second message.
type_text " and more"
deadline=$((SECONDS + 4))
while ((SECONDS < deadline)); do
  no_dialog || fail "the failure was told again"
done
copy_holds "$first" || fail "the last whole recovery copy was lost on more typing"

# kill -9, room made: the next start brings the last whole copy back.
kill -KILL -- "-$program_group"
wait_until "the killed program has ended" program_has_ended
wait "$program_group" 2>/dev/null || true
rm -f "$XDG_STATE_HOME/filler"
program=$real_program
start_program
wait_until "the start offers the kept text back" dialog_says "Bring the changed text back"
press_in_box Return
wait_until "the text is back in the editing box" shows_text_containing "Document text" "$first"

# An ordinary quit, the text given up: neither a copy nor a lock is left.
activate_window "$window"
xdotool key alt+F4
wait_until "closing asks about the unsaved text" dialog_says "Save changes to the document?"
accessible press "Don't Save" || fail "no \"Don't Save\" button to press"
expect_program_end "the program ends after Don't Save"
[ -z "$(ls -A "$recovery")" ] || fail "the quit left files in the recovery folder"

echo "PASS: on a full disk ($full_disk) the editor said once that recovery copies can't be" \
  "kept ($reason), the last whole copy stayed, after kill -9 the next start brought it back," \
  "and an ordinary quit left nothing in the recovery folder"
