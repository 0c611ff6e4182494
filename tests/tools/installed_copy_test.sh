#!/usr/bin/env bash
# An installed copy finds its own book: installed into a fresh prefix and started from an
# empty directory with an empty HOME and no DB_DIRECTORY, it plays its first move from
# the book, without searching.
#
# usage: installed_copy_test.sh BUILD_DIR WORKDIR
set -u
build=${1:?usage: installed_copy_test.sh BUILD_DIR WORKDIR}
work=${2:?usage: installed_copy_test.sh BUILD_DIR WORKDIR}

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work" || fail "cannot create $work"
work=$(cd "$work" && pwd)
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -n 3 "$work/install.log")"
[ -f "$work/prefix/share/quorvanel/noon.txt" ] || fail "the book was not installed"
move=$(bash "$(dirname "$0")/first_move_from_book.sh" "$work/prefix/bin/quorvanel" \
           "$work/prefix/share/quorvanel/noon.txt" "$work/play") || exit 1
echo "PASS: the installed copy played $move from its book"
