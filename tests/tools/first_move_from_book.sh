#!/usr/bin/env bash
# Fails unless PROGRAM, started in an empty directory with an empty HOME and no
# DB_DIRECTORY, answers "go" in a new crazyhouse game with BOOK's first white move without
# searching: it must have found the book through its own location.
#
# usage: first_move_from_book.sh PROGRAM BOOK WORKDIR
set -u
program=${1:?usage: first_move_from_book.sh PROGRAM BOOK WORKDIR}
book=${2:?usage: first_move_from_book.sh PROGRAM BOOK WORKDIR}
work=${3:?usage: first_move_from_book.sh PROGRAM BOOK WORKDIR}

fail() { echo "FAIL: $*" >&2; exit 1; }

[ -x "$program" ] || fail "no program at $program"
[ -f "$book" ] || fail "no book at $book"
rm -rf "$work"
mkdir -p "$work/run" "$work/home" || fail "cannot create $work"
work=$(cd "$work" && pwd)
book_move=$(grep '^W ' "$book" | LC_ALL=C sort | head -n 1 | cut -d' ' -f2)
[ -n "$book_move" ] || fail "the book $book has no white line"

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
echo "$move"
