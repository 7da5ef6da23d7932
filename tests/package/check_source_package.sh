#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the binary package from the source package (debian/) with dpkg-buildpackage, in a copy
# of the source tree inside WORK so that the tree itself stays clean, checks it as the cpack
# package is checked (check_deb.sh), and checks that it is the package cpack makes: the same
# files, and the same name, section, maintainer, description, dependencies and recommendations.
# Usage: check_source_package.sh SOURCE_DIR CPACK CPACK_CONFIG WORK VERSION
# Exits 77 (skipped) when the Debian packaging tools are not installed.
set -euo pipefail

source_dir=$1
cpack=$2
config=$3
work=$4
version=$5

for tool in dpkg-buildpackage dpkg-checkbuilddeps dh dpkg-deb dpkg-shlibdeps file tar; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
if ! missing=$(cd "$source_dir" && dpkg-checkbuilddeps 2>&1); then
  echo "the source package's build dependencies are missing: $missing"
  exit 77
fi

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

rm -rf "$work"
tree="$work/source/fiveinone-$version"
mkdir -p "$tree" "$work/cpack"
# The tree as a distribution gets it: without the build folders and the version history.
tar -C "$source_dir" --exclude=./build --exclude='./build-*' --exclude=./.git -cf - . |
  tar -C "$tree" -xf -

# As a distribution's build machine builds it; the build shares the machine with other work.
jobs=$(($(nproc) > 8 ? 8 : $(nproc)))
if ! (cd "$tree" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc -b \
  >"$work/dpkg-buildpackage.log" 2>&1); then
  tail -n 60 "$work/dpkg-buildpackage.log"
  echo "FAIL: dpkg-buildpackage did not build the package; the build is kept in $work"
  exit 1
fi
architecture=$(dpkg --print-architecture)
built="$work/source/fiveinone_${version}-1_${architecture}.deb"
[ -f "$built" ] || { ls "$work/source"; echo "FAIL: no package named $(basename "$built")"; exit 1; }
echo "dpkg-buildpackage built $(basename "$built")"

"$(dirname "$0")/check_deb.sh" "$built" "$version" "$work/checked" || failures=$((failures + 1))

# The package cpack makes from the build folder, to compare with.
if ! "$cpack" -G DEB --config "$config" -B "$work/cpack" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  fail "cpack did not make the package to compare with"
else
  made="$work/cpack/fiveinone_${version}-1_${architecture}.deb"
  files() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort; }
  if ! difference=$(diff <(files "$made") <(files "$built")); then
    fail "the two packages hold other files (< cpack, > dpkg-buildpackage): $difference"
  fi
  for field in Package Version Architecture Section Priority Maintainer Description Recommends; do
    [ "$(dpkg-deb -f "$made" "$field")" = "$(dpkg-deb -f "$built" "$field")" ] ||
      fail "$field differs: \"$(dpkg-deb -f "$made" "$field")\" from cpack," \
        "\"$(dpkg-deb -f "$built" "$field")\" from dpkg-buildpackage"
  done
  # The same packages, in any order; the least versions of the libraries come from the symbols
  # each build of the program uses, and may differ.
  depends() { dpkg-deb -f "$1" Depends | tr ',' '\n' | sed -E 's/\(.*\)//; s/^ +//; s/ +$//' | sort; }
  if ! difference=$(diff <(depends "$made") <(depends "$built")); then
    fail "the two packages depend on other packages (< cpack, > dpkg-buildpackage): $difference"
  fi
fi

# The copy of the tree is built in; the tree it was copied from is not touched.
if [ -d "$source_dir/.git" ] && command -v git >/dev/null; then
  stray=$(git -C "$source_dir" status --porcelain --ignored -- debian obj-\* 2>/dev/null)
  [ -z "$stray" ] || fail "the source tree holds build products: $stray"
fi

if ((failures)); then
  echo "$failures check(s) failed; the packages are kept in $work"
  exit 1
fi
rm -rf "$work"
echo "dpkg-buildpackage builds the package cpack makes"
