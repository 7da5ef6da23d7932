#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Validates one installed data file with the desktop's own checker, or an SVG icon with
# xmllint against the SVG 1.1 DTD (w3c-sgml-lib).
# Usage: validate.sh metainfo|desktop-entry|svg-icon FILE
# Fails on anything the checker reports, down to its pedantic notes; exits 77 (skipped) when the
# checker is not installed.
set -euo pipefail

kind=$1
file=$2

case $kind in
  metainfo)
    command -v appstreamcli >/dev/null || { echo "appstreamcli is not installed"; exit 77; }
    # It exits 0 on infos and pedantic notes, so any line with a tag counts as a failure.
    output=$(appstreamcli validate --no-net --pedantic "$file" 2>&1) || { echo "$output"; exit 1; }
    echo "$output"
    if grep -qE '^[EWIP]: ' <<<"$output"; then
      exit 1
    fi
    ;;
  desktop-entry)
    command -v desktop-file-validate >/dev/null || { echo "desktop-file-validate is not installed"; exit 77; }
    # It exits 0 on warnings and hints, so any output counts as a failure.
    output=$(desktop-file-validate "$file" 2>&1) || { echo "$output"; exit 1; }
    if [ -n "$output" ]; then
      echo "$output"
      exit 1
    fi
    ;;
  svg-icon)
    command -v xmllint >/dev/null || { echo "xmllint is not installed"; exit 77; }
    dtd=/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-SVG11-20110816/svg11.dtd
    [ -f "$dtd" ] || { echo "the SVG 1.1 DTD is not installed (w3c-sgml-lib)"; exit 77; }
    xmllint --noout --nonet --dtdvalid "$dtd" "$file"
    # An icon theme's scalable icon: an SVG root on a square grid, drawn at 48 units.
    root=$(xmllint --xpath 'concat(local-name(/*), " ", namespace-uri(/*), " ", /*/@viewBox)' "$file")
    if [ "$root" != "svg http://www.w3.org/2000/svg 0 0 48 48" ]; then
      echo "not a square SVG icon of 48 units: $root"
      exit 1
    fi
    ;;
  *)
    echo "unknown kind: $kind" >&2
    exit 2
    ;;
esac
