#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks what one built Debian package of the program holds and what it depends on, its license
# and history files, its icons and its manual page, and runs lintian on it when lintian is
# installed. Nothing is installed: the package is only listed and unpacked inside WORK.
# Usage: check_deb.sh PACKAGE VERSION WORK
# Exits 1 when a check fails.
set -euo pipefail

package=$1
version=$2
work=$3

package_version="${version}-1"
mkdir -p "$work"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The files of the package, without the leading "./"; folders are left out.
mapfile -t files < <(dpkg-deb -c "$package" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }')

icon_sizes=(16 22 24 32 48 64 128 256)
expected=(
  usr/bin/fiveinone
  usr/share/applications/org.example.fiveinone.desktop
  usr/share/doc/fiveinone/changelog.Debian.gz
  usr/share/doc/fiveinone/copyright
  usr/share/lintian/overrides/fiveinone
  usr/share/man/man1/fiveinone.1.gz
  usr/share/metainfo/org.example.fiveinone.metainfo.xml
  usr/share/pixmaps/fiveinone.xpm
  usr/share/icons/hicolor/scalable/apps/fiveinone.svg
)
for size in "${icon_sizes[@]}"; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/fiveinone.png")
done

for path in "${expected[@]}"; do
  printf '%s\n' "${files[@]}" | grep -qxF "$path" || fail "the package lacks $path"
done
# Anything else, such as the static libraries, the tests, the benchmarks or the icon tool,
# has no place in it.
for path in "${files[@]}"; do
  printf '%s\n' "${expected[@]}" | grep -qxF "$path" || fail "the package holds the stray file $path"
done

# Depends names the libraries the program links, and only sensible runtime packages.
depends=$(dpkg-deb -f "$package" Depends)
echo "Depends: $depends"
mapfile -t names < <(printf '%s\n' "$depends" | tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/:any//; s/^ +//; s/ +$//' | grep -v '^$')
for needed in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins qt6-translations-l10n \
  libjpeg62-turbo libgif7; do
  printf '%s\n' "${names[@]}" | grep -qxF "$needed" || fail "Depends lacks $needed"
done
printf '%s\n' "${names[@]}" | grep -qE '^libqscintilla2-qt6-[0-9]+$' || fail "Depends lacks QScintilla's library"
allowed='^(libc6|libgcc-s1|libstdc\+\+6|libqt6[a-z0-9]+6|libqscintilla2-qt6-[0-9]+|libjpeg62-turbo|libgif7|qt6-qpa-plugins|qt6-translations-l10n|libopengl0|libglx0|libgl1|libegl1)$'
for name in "${names[@]}"; do
  [[ $name =~ $allowed ]] || fail "Depends names the unexpected package $name"
done

# The unpacked files: a stripped program, icons of the sizes their folders name, and metainfo
# whose launchable and icon the tree really has.
root="$work/root"
dpkg-deb -x "$package" "$root"
program=$(file -b "$root/usr/bin/fiveinone")
[[ $program == *ELF* && $program == *", stripped"* ]] || fail "usr/bin/fiveinone is not a stripped program: $program"
if command -v readelf >/dev/null && readelf -d "$root/usr/bin/fiveinone" | grep -qE 'RPATH|RUNPATH'; then
  fail "usr/bin/fiveinone keeps a run-time library search path"
fi
for size in "${icon_sizes[@]}"; do
  icon="usr/share/icons/hicolor/${size}x${size}/apps/fiveinone.png"
  [ -f "$root/$icon" ] || continue
  description=$(file -b "$root/$icon")
  [[ $description == "PNG image data, $size x $size, "* ]] || fail "$icon is not a $size x $size PNG: $description"
done
svg="$root/usr/share/icons/hicolor/scalable/apps/fiveinone.svg"
if [ -f "$svg" ]; then
  "$(dirname "$0")/validate.sh" svg-icon "$svg" >/dev/null || fail "the scalable icon is not a valid SVG icon"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate-tree --no-net "$root" || fail "appstreamcli rejects the installed tree"
else
  echo "appstreamcli is not installed; the installed tree is not validated"
fi

# The license: machine-readable, the whole program under the GPL version 3 or later.
copyright="$root/usr/share/doc/fiveinone/copyright"
if [ -f "$copyright" ]; then
  head -n1 "$copyright" | grep -qxF "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
    fail "the copyright file is not in the machine-readable format"
  grep -A2 -xF "Files: *" "$copyright" | grep -qxF "License: GPL-3+" ||
    fail "the copyright file does not put every file under GPL-3+"
fi
metainfo="$root/usr/share/metainfo/org.example.fiveinone.metainfo.xml"
grep -qF "<project_license>GPL-3.0-or-later</project_license>" "$metainfo" ||
  fail "the metainfo does not name the license GPL-3.0-or-later"

# The history: a Debian changelog whose latest entry is this package's version, and a release
# of that version in the metainfo.
changelog="$root/usr/share/doc/fiveinone/changelog.Debian.gz"
if [ -f "$changelog" ]; then
  latest=$(zcat "$changelog" | dpkg-parsechangelog -l - -S Version 2>&1) ||
    fail "the changelog can't be read: $latest"
  [ "$latest" = "$package_version" ] ||
    fail "the changelog's latest entry is $latest, not the package's $package_version"
fi
grep -qF "<release version=\"$version\"" "$metainfo" ||
  fail "the metainfo lists no release $version"

# The manual page: read by man without a complaint, and telling of the options, the files it
# opens and the environment.
page="$root/usr/share/man/man1/fiveinone.1.gz"
if [ -f "$page" ] && command -v man >/dev/null; then
  complaints=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$complaints" ] || fail "man complains about the manual page: $complaints"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null)
  for part in NAME SYNOPSIS OPTIONS "OPENING FILES" KEYS Ctrl+Q Ctrl+S Ctrl+F ENVIRONMENT \
    --help --version \
    QT_QPA_PLATFORM QT_SCALE_FACTOR LANG LC_ALL LANGUAGE "fiveinone $version"; do
    grep -qF -- "$part" <<<"$text" || fail "the manual page does not mention $part"
  done
fi

# lintian's errors and warnings fail; its notes are shown. A tag it is told to pass over is
# explained in debian/fiveinone.lintian-overrides.
if command -v lintian >/dev/null; then
  status=0
  report=$(lintian --fail-on error,warning --pedantic --display-info "$package" 2>&1) || status=$?
  grep -vF "running with root privileges" <<<"$report" || true
  ((status == 0)) || fail "lintian reports errors or warnings"
else
  echo "lintian is not installed; the package is not checked by it"
fi

if ((failures)); then
  echo "$failures check(s) of $(basename "$package") failed"
  exit 1
fi
echo "$(basename "$package") holds what it should"
