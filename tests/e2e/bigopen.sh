#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Opening a 100 MB document in the real window: while the open runs, and for a few seconds
# from the click on "Open File", the clock label changes every second and the window answers a
# screen reader's question (the clock label's text and the editing box's length, through
# AT-SPI) within 200 ms; the document is then in the box. Then the open of a document of 900 MiB,
# long enough for its progress box, is cancelled there, and the box keeps what it held.
#
# Usage: bigopen.sh PROGRAM POINTS_HELPER WINDOW_GRAB
# Exits 77 (skipped) when Xvfb, openbox, xdotool, the D-Bus daemon or Python's AT-SPI binding
# is missing.
set -euo pipefail

program=$1
points_helper=$2
window_grab=$3
failure_picture="$PWD/bigopen-failure.png"

export XSESSION_WAIT_SECONDS=${XSESSION_WAIT_SECONDS:-60}
# shellcheck source-path=SCRIPTDIR source=../support/programwindow.sh
source "$(dirname "$0")/../support/programwindow.sh"
require_tools Xvfb openbox xdotool xprop setsid head
require_accessibility
start_x_session

folder="$work/documents"
mkdir -p "$folder"
# The two documents take 1000 MiB; room for them and a little more is needed.
free_kib=$(df -Pk "$folder" | awk 'NR == 2 { print $4 }')
if [ "$free_kib" -lt $((1200 * 1024)) ]; then
  echo "SKIP: the temporary folder has less than 1200 MiB free for the documents"
  exit 77
fi
# 100 MiB of lines of mixed length, CR LF ended, a few multi-byte characters among them.
"$python" - "$folder/big.txt" <<'PYTHON'
import sys
words = ["The", "quick", "brown", "fox", "jumps", "über", "den", "faulen", "Hund,", "€5",
         "café", "lorem", "ipsum"]
lines = []
for line in range(997):
    lines.append(" ".join(words[(line + w * 5) % len(words)] for w in range(3 + line * 7 % 17)))
block = ("\r\n".join(lines) + "\r\n").encode()
size = 100 << 20
with open(sys.argv[1], "wb") as out:
    written = 0
    while written < size:
        piece = block[: size - written]
        out.write(piece)
        written += len(piece)
PYTHON

# Nine times as much, within what the box takes, for an open that outlasts its progress box's
# delay; listed after big.txt.
for _ in 1 2 3 4 5 6 7 8 9; do cat "$folder/big.txt"; done >"$folder/huge.txt"

start_session_bus
read_points File1 Command2 Text1

describe_test() {
  echo "--- samples of the clock label (seconds from the click, answer time, text):"
  cat "$work/samples" 2>/dev/null || true
}
program_folder=$folder
# shellcheck disable=SC2119 # the program takes no arguments here
HOME="$folder" start_program

# Asks the program, as a screen reader does, for the clock label's text and the editing box's
# length every 100 ms, timing each answer, from the moment it is told to start until the open
# is over and at least $seconds have passed. Prints "seconds answer length text" a line, then
# "opened" or "not opened".
cat >"$work/sample.py" <<'PYTHON'
import os, sys, time
from accessible import applications, children

start_file, seconds = sys.argv[1], float(sys.argv[2])

# Every node, shown or not.
def walk(node):
    yield node
    for child in children(node):
        yield from walk(child)

def find(name):
    for app in applications():
        for node in walk(app):
            if node.name == name:
                return node
    return None

clock = box = None
waited = time.monotonic()
while clock is None or box is None:
    if time.monotonic() - waited > 60:
        print("no clock label or editing box", flush=True)
        sys.exit(1)
    time.sleep(0.2)
    clock, box = find("Time"), find("Document text")
# The first questions set up what the bus and the program keep about the two; only the answers
# after the click are timed.
for _ in range(5):
    clock.description, box.queryText().characterCount
    time.sleep(0.05)
print("ready", flush=True)
waited = time.monotonic()
while not os.path.exists(start_file):
    if time.monotonic() - waited > 60:
        print("never told to start", flush=True)
        sys.exit(1)
    time.sleep(0.01)
begin = time.monotonic()
opened = False
while True:
    asked = time.monotonic()
    try:
        text = clock.description or clock.name
        count = box.queryText().characterCount
    except Exception as error:
        text, count = "error %s" % error, -1
    answered = time.monotonic()
    print("%.3f %.3f %d %s" % (asked - begin, answered - asked, count, text), flush=True)
    opened = opened or count > 50_000_000
    if opened and answered - begin >= seconds:
        break
    if answered - begin > 120:
        break
    time.sleep(max(0.0, 0.1 - (time.monotonic() - asked)))
print("opened" if opened else "not opened", flush=True)
PYTHON

click File1 12 9
sampling() { grep -qx ready "$work/samples" 2>/dev/null; }
rm -f "$work/start"
PYTHONPATH=$(dirname "$accessible_py") "$python" "$work/sample.py" "$work/start" 4 \
  >"$work/samples" 2>"$work/sample.log" &
sampler=$!
wait_until "the sampler has found the clock label and the editing box" sampling
click Command2
touch "$work/start"
wait "$sampler" || fail "the sampler failed: $(cat "$work/sample.log")"
tail -n1 "$work/samples" | grep -qx opened || fail "the document was not opened"

# Every answer within 200 ms; the clock label's text changes at least every 1.5 s.
"$python" - "$work/samples" <<'PYTHON' || fail "the window did not answer throughout the open"
import sys
rows = [line.split(" ", 3) for line in open(sys.argv[1]) if line[0].isdigit()]
samples = [(float(at), float(answer), text.strip()) for at, answer, _, text in rows]
slowest = max(answer for _, answer, _ in samples)
changes = [at for (at, _, text), (_, _, before) in zip(samples[1:], samples) if text != before]
gaps = [later - earlier for earlier, later in zip([0.0] + changes, changes + [samples[-1][0]])]
print("samples %d, slowest answer %.3f s, longest time between clock changes %.3f s"
      % (len(samples), slowest, max(gaps)))
sys.exit(0 if slowest <= 0.2 and max(gaps) <= 1.5 and len(changes) >= 3 else 1)
PYTHON

# Cancel in the progress box of a longer open: the box keeps the 100 MB document.
length_before=$(accessible length "Document text") || fail "the editing box's length can't be read"
click File1 12 9
xdotool key --window "$window" Down
wait_until "the document path box shows $folder/huge.txt" \
  shows_text "Document path" "$folder/huge.txt"
click Command2
wait_until "Cancel is pressed in the progress box of the open" accessible press Cancel
wait_until "the progress box has gone" no_dialog
length_after=$(accessible length "Document text") || fail "the editing box's length can't be read"
[ "$length_after" = "$length_before" ] ||
  fail "after Cancel the box holds $length_after characters, not the $length_before it held"

echo "PASS: a 100 MB document opened with the clock ticking and the window answering" \
  "within 200 ms throughout; Cancel of a longer open left the box as it was"
