#!/usr/bin/env bash
# Builds the Debian package quorvanel_VERSION_amd64.deb from the install rules: a portable
# program in /usr/games, its book in /usr/share/games/quorvanel.
#
# usage: build_deb.sh SOURCE_DIR BUILD_DIR OUTPUT_DIR [CMAKE_OPTION ...]
#   Prints the path of the package on its last line.
set -u
source=${1:?usage: build_deb.sh SOURCE_DIR BUILD_DIR OUTPUT_DIR [CMAKE_OPTION ...]}
build=${2:?usage: build_deb.sh SOURCE_DIR BUILD_DIR OUTPUT_DIR [CMAKE_OPTION ...]}
output=${3:?usage: build_deb.sh SOURCE_DIR BUILD_DIR OUTPUT_DIR [CMAKE_OPTION ...]}
shift 3
jobs=${JOBS:-4}

fail() { echo "build_deb.sh: $*" >&2; exit 1; }

# A package of a program tuned for this machine would fail on older processors.
cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQV_PACKAGE=ON -DQV_NATIVE=OFF "$@" >/dev/null ||
    fail "configuring $build failed"
cmake --build "$build" -j "$jobs" || fail "building $build failed"
mkdir -p "$output" || fail "cannot create $output"
output=$(cd "$output" && pwd)
rm -f "$build"/quorvanel_*.deb
(cd "$build" && cpack -G DEB -C Release >cpack.log 2>&1) || fail "cpack failed: $(tail -n 5 "$build/cpack.log")"
packages=("$build"/quorvanel_*_*.deb)
[ "${#packages[@]}" -eq 1 ] && [ -f "${packages[0]}" ] || fail "cpack made no single package: ${packages[*]}"
rm -f "$output"/quorvanel_*.deb
mv "${packages[0]}" "$output"/ || fail "cannot move the package to $output"
echo "$output/$(basename "${packages[0]}")"
