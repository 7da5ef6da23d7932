#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Text entering an 8-bit document by every way (test_textentry), on a display of its own: the
# offscreen platform of the unit tests has no selection, so only here does the middle-click
# paste run. The test drives the panel itself; the display only has to be there.
#
# Usage: textentry.sh TEST_PROGRAM
# Exits 77 (skipped) when Xvfb or openbox is missing.
set -euo pipefail

test_program=$1

# shellcheck source-path=SCRIPTDIR source=../support/xsession.sh
source "$(dirname "$0")/../support/xsession.sh"
require_tools Xvfb openbox xprop setsid grep
start_x_session

export HOME="$work/home"
mkdir -p "$HOME"
"$test_program" >"$work/test.log" 2>&1 || {
  cat "$work/test.log"
  fail "test_textentry failed in the real window"
}
if grep -q '^SKIP' "$work/test.log"; then
  cat "$work/test.log"
  fail "test_textentry skipped a way in the real window"
fi
grep '^Totals' "$work/test.log"
