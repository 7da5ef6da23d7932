# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2317 # the waits call functions by name, unseen by shellcheck
# A private X desktop for the real-window tests, sourced by their scripts (bash, set -euo pipefail):
# Xvfb with openbox, every helper in a process group of its own that ends with the script.
#
#   require_tools TOOL...   exits 77 (skipped) when one of them is missing
#   start_x_session         makes $work, starts Xvfb and openbox, exports DISPLAY; the screen
#                           is $XSESSION_SCREEN (WIDTHxHEIGHTxDEPTH), 1280x1024x24 unless set
#   start_in_own_group CMD  starts CMD in a new process group; $! is its group id
#   wait_until TEXT CMD...  polls CMD until it succeeds; fails after a deadline
#   fail TEXT               prints the failure and ends the script
#
# A script may define describe_failure to print what it knows when a check fails.

# shellcheck disable=SC2034 # read by the scripts that source this file
caption="Tavin's 5-in-1 Software"
# The main window's title, a regular expression: the program's name, after the editor's
# document where it holds one ("notes.txt* — Tavin's 5-in-1 Software").
main_window_title="^(.+ — )?${caption}\$"
# The program's texts are checked in English, whatever language the desktop running the tests
# reads; the dates still follow its locale.
export LANGUAGE=en
process_groups=()
work=""
wait_seconds=${XSESSION_WAIT_SECONDS:-30}

require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
}

# Ends the groups in the reverse order of their start, then waits for each.
end_process_groups() {
  local index group
  for ((index = ${#process_groups[@]} - 1; index >= 0; index--)); do
    kill -TERM -- "-${process_groups[index]}" 2>/dev/null || true
  done
  for group in "${process_groups[@]}"; do
    wait "$group" 2>/dev/null || true
  done
  process_groups=()
  if [ -n "$work" ]; then rm -rf "$work"; fi
}

fail() {
  echo "FAIL: $*"
  if declare -F describe_failure >/dev/null; then describe_failure || true; fi
  exit 1
}

wait_until() {
  local description=$1
  shift
  local deadline=$((SECONDS + wait_seconds))
  until "$@"; do
    ((SECONDS < deadline)) || fail "timed out waiting until $description"
    sleep 0.05
  done
}

start_in_own_group() {
  setsid "$@" &
  process_groups+=("$!")
}

start_x_session() {
  work=$(mktemp -d)
  trap end_process_groups EXIT

  # Xvfb picks a free display number and writes it to the descriptor.
  start_in_own_group Xvfb -displayfd 3 -screen 0 "${XSESSION_SCREEN:-1280x1024x24}" -nolisten tcp \
    3>"$work/display" \
    >"$work/xvfb.log" 2>&1
  display_written() { grep -q '^[0-9]' "$work/display"; }
  wait_until "Xvfb has a display" display_written
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
  export QT_QPA_PLATFORM=xcb
  unset WAYLAND_DISPLAY XDG_SESSION_TYPE
  : "${XDG_RUNTIME_DIR:=$work/runtime}"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR

  start_in_own_group openbox --sm-disable >"$work/openbox.log" 2>&1
  window_manager_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  wait_until "openbox manages the display" window_manager_ready
}
