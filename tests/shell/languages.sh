#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The language the program speaks, as the desktop's settings choose it: LANGUAGE first, then
# LC_ALL, LC_MESSAGES and LANG, the first language with a catalogue (or English) winning, and
# English where none has one. Read from the help, which needs no display: the program's own
# texts and Qt's ("Usage:"). A command line that can't be used is refused in the language too.
#
# Usage: languages.sh PROGRAM
set -euo pipefail

program=$1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Only the variables given: none of the caller's locale settings reach the program.
help_in() {
  timeout 20 env -i PATH="$PATH" HOME="${HOME:-/tmp}" "$@" "$program" --help 2>&1
}

expect_language() {
  local language=$1
  shift
  local help
  help=$(help_in "$@") || fail "--help with $* failed: $help"
  local own qt
  case $language in
    de) own="Diese Hilfe anzeigen und beenden." qt="Aufruf:" ;;
    fr) own="Afficher cette aide et quitter." qt="Utilisation" ;;
    en) own="Show this help and exit." qt="Usage:" ;;
  esac
  grep -qF -- "$own" <<<"$help" || fail "with $*, the help is not in \"$language\": $help"
  grep -qF -- "$qt" <<<"$help" || fail "with $*, Qt's part of the help is not in \"$language\": $help"
}

expect_language de LANG=de_DE.UTF-8
expect_language fr LANG=fr_FR.UTF-8
expect_language de LANG=de_AT.UTF-8
expect_language fr LANG=fr_CA.UTF-8
expect_language fr LC_ALL=fr_FR.UTF-8 LANG=de_DE.UTF-8
expect_language de LC_MESSAGES=de_DE.UTF-8 LANG=fr_FR.UTF-8
expect_language fr LANGUAGE=fr LANG=de_DE.UTF-8
expect_language fr LANGUAGE=es:fr:de LANG=es_ES.UTF-8
expect_language en LANGUAGE=en:de LANG=de_DE.UTF-8
expect_language en LANG=es_ES.UTF-8
expect_language en LANG=C.UTF-8
expect_language en

status=0
refusal=$(timeout 20 env -i PATH="$PATH" HOME="${HOME:-/tmp}" QT_QPA_PLATFORM=offscreen \
  LANG=de_DE.UTF-8 "$program" --no-such-option 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "an unknown option ended with exit code $status, not 1: $refusal"
grep -qF "Unbekannte Option 'no-such-option'" <<<"$refusal" ||
  fail "Qt's refusal is not in German: $refusal"
grep -qF "„fiveinone --help“ liefert weitere Informationen." <<<"$refusal" ||
  fail "the program's refusal is not in German: $refusal"

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "PASS: the help and the refusal come in the language the locale settings choose"
