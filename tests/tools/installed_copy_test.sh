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
mkdir -p "$work/run" "$work/home" || fail "cannot create $work"
work=$(cd "$work" && pwd)
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -n 3 "$work/install.log")"
program=$work/prefix/bin/quorvanel
[ -x "$program" ] || fail "no program at $program"
[ -f "$work/prefix/share/quorvanel/noon.txt" ] || fail "the book was not installed"
book_move=$(grep '^W ' "$work/prefix/share/quorvanel/noon.txt" | LC_ALL=C sort | head -n 1 | cut -d' ' -f2)

# The program must not find the book through anything but its own location.
out=$work/out.txt
(
    cd "$work/run" &&
    { printf 'xboard\nprotover 2\nvariant crazyhouse\ngo\n'; sleep 3; printf 'quit\n'; } |
        env -u DB_DIRECTORY HOME="$work/home" timeout 20 "$program" >"$out" 2>"$work/err.txt"
) || fail "the program failed: $(tail -n 3 "$work/err.txt")"

move_line=$(grep -n -m 1 '^move ' "$out") || fail "no move within 3 s: $(tail -n 5 "$out")"
line_number=${move_line%%:*}
move=${move_line#*:move }
[ "$move" = "$book_move" ] || fail "played $move, the book's move is $book_move"
# A search would print thinking lines ("depth score time nodes pv") or a summary first.
if head -n "$line_number" "$out" | grep -q -E '^ *[0-9]+ +-?[0-9]+ +[0-9]+ +[0-9]+ |^Found move'; then
    fail "the move was searched, not taken from the book: $(head -n "$line_number" "$out" | tail -n 5)"
fi
[ ! -s "$work/err.txt" ] || fail "unexpected standard error: $(cat "$work/err.txt")"
echo "PASS: the installed copy played $move from its book"
