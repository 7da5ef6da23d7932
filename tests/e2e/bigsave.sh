#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Saving and searching a document of about 900 MiB in the real window. A letter typed at its end
# and Ctrl+S: the file on the disk ends with the letter and the title's mark goes, while the
# window answers within 200 ms and its clock never stands still for more than 1.5 s. Then Ctrl+F
# for words that the document doesn't hold: the search shows its progress box and runs to its
# end, the window answering and its clock ticking meanwhile; F3's search of them again is ended
# by Cancel in its progress box, with nothing selected and the document unchanged.
#
# Usage: bigsave.sh PROGRAM POINTS_HELPER COPYWATCH_PY ACCESSIBLE_PY
# Exits 77 (skipped) when Xvfb, openbox, xdotool, the D-Bus daemon or Python's AT-SPI binding
# is missing, or the temporary folder has too little room.
set -euo pipefail

program=$1
points_helper=$2
copywatch_py=$3
accessible_py=$4

export XSESSION_WAIT_SECONDS=${XSESSION_WAIT_SECONDS:-60}
# shellcheck source-path=SCRIPTDIR source=../support/programwindow.sh
source "$(dirname "$0")/../support/programwindow.sh"
require_tools Xvfb openbox xdotool xprop setsid head tail
require_accessibility
start_x_session

make_document_day
# The document and its new copy while it is saved.
free_kib=$(df -Pk "$day" | awk 'NR == 2 { print $4 }')
if [ "$free_kib" -lt $((2000 * 1024)) ]; then
  echo "SKIP: the temporary folder has less than 2000 MiB free for the document and its save"
  exit 77
fi
big="$day/big.txt"
document_mib=900
line='The quick brown fox jumps über den faulen Hund, €5 café lorem ipsum'
# Whole lines of about 900 MiB; yes ends by SIGPIPE when head has had enough.
line_bytes=$(($(printf '%s\n' "$line" | wc -c)))
{ yes "$line" || true; } | head -c $(((document_mib << 20) / line_bytes * line_bytes)) >"$big"
size_before=$(stat -c %s "$big")

start_session_bus
read_points Text1

describe_test() {
  echo "--- the window's title: $(xprop -id "$window" _NET_WM_NAME 2>/dev/null || true)"
  echo "--- the document's end: $(tail -c 40 "$big" | od -c | head -3 || true)"
  echo "--- the watcher:"
  cat "$work/watch.log" 2>/dev/null || true
}
watch() { "$python" "$copywatch_py" "$@" 2>>"$work/watch.log"; }
title_is() { xprop -id "$window" _NET_WM_NAME 2>/dev/null | grep -qF "= \"$1\""; }
# The box counts characters, a few of each line taking more than a byte.
opened() { (($(accessible length "Document text" || echo 0) >= size_before * 9 / 10)); }
# The letter typed on the empty last line gets the document's line end, as its other lines have.
file_ends_with_the_letter() {
  [ "$(stat -c %s "$big")" -eq $((size_before + 2)) ] &&
    [ "$(tail -c 3 "$big" | od -An -c)" = "$(printf '\nQ\n' | od -An -c)" ]
}

program_folder=$day
start_program "$big"
wait_until "the main window is maximized" is_maximized
wait_until "the document is in the editing box" opened
wait_until "the title names the document" title_is "big.txt — $caption"

# 1. Ctrl+S of the typed letter, the window answering throughout.
click Text1
xdotool key ctrl+End
type_text "Q"
wait_until "the title marks the unsaved change" title_is "big.txt* — $caption"
watch_answers
xdotool key ctrl+s
wait_until "Ctrl+S writes the document with the letter at its end" file_ends_with_the_letter
wait_until "the title's mark goes with the save" title_is "big.txt — $caption"
# And a tick of the clock past the save's end.
wait_for_clock_changes 1
end_watching
[ "$answered" -eq 0 ] || fail "the window did not answer in time during the save: $(cat "$work/answers")"
echo "the window during the save of $document_mib MiB: $(cat "$work/answers")"
cmp -s <(head -c "$size_before" "$big") <({ yes "$line" || true; } | head -c "$size_before") ||
  fail "the saved document's text before the typed letter is not what was opened"

# 2. Ctrl+F for words that aren't there, though every piece of the text holds their longest run
# of plain letters, so that the whole text is decoded (the euro differs): the search shows its
# progress box and runs to its end, the window answering throughout. F3 searches again, and
# Cancel as soon as its progress box shows ends that search.
xdotool key ctrl+Home
selection_is_empty() { [ -z "$(accessible selection "Document text" || true)" ]; }
wait_until "the caret is at the start with nothing selected" selection_is_empty
xdotool key ctrl+f
wait_until "Ctrl+F asks \"Find what?\"" dialog_says "Find what?"
type_text "faulen Hund, €6 café"
watch_answers
xdotool key Return
watch progress "$work/no-such-file" || fail "the search showed no progress box"
wait_until "the progress box goes at the search's end" watch gone
wait_for_clock_changes 1
end_watching
[ "$answered" -eq 0 ] || fail "the window did not answer in time during the search: $(cat "$work/answers")"
echo "the window during the search of $document_mib MiB: $(cat "$work/answers")"
selection_is_empty || fail "a search for words that aren't there selected $(accessible selection "Document text")"
xdotool key F3
watch cancel "$work/no-such-file" || fail "Cancel could not be pressed in the progress box of F3's search"
wait_until "the progress box goes once the search is cancelled" watch gone
selection_is_empty || fail "a cancelled search selected $(accessible selection "Document text")"
title_is "big.txt — $caption" || fail "the search marked the document changed"

# Nothing is unsaved: Ctrl+Q ends the program at once.
xdotool key ctrl+q
expect_program_end "Ctrl+Q ends the program without a question"
file_ends_with_the_letter || fail "the document changed after its save"

echo "PASS: a $document_mib MiB document saved with Ctrl+S and searched with Ctrl+F, the window" \
  "answering within 200 ms and its clock ticking throughout; Cancel ended the search"
