#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build folder into WORK with cpack and checks it
# (check_deb.sh).
# Usage: check_package.sh CPACK CPACK_CONFIG WORK VERSION
# Exits 77 (skipped) when the Debian packaging tools are not installed.
set -euo pipefail

cpack=$1
config=$2
work=$3
version=$4

for tool in dpkg-deb dpkg-shlibdeps dpkg dpkg-parsechangelog file; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done

rm -rf "$work"
mkdir -p "$work"
if ! "$cpack" -G DEB --config "$config" -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack did not make the package"
  exit 1
fi

# The first packaging of the program's version.
package="$work/fiveinone_${version}-1_$(dpkg --print-architecture).deb"
if [ ! -f "$package" ]; then
  ls "$work"
  echo "FAIL: no package named $(basename "$package")"
  exit 1
fi
echo "package: $(basename "$package")"
"$(dirname "$0")/check_deb.sh" "$package" "$version" "$work" || {
  echo "the package is kept in $work"
  exit 1
}
rm -rf "$work"
