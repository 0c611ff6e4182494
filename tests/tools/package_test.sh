#!/usr/bin/env bash
# The Debian package holds what Debian's engines hold, where they hold it: unpacked into a
# scratch root, its program runs on any x86-64 processor with POPCNT and plays its first
# move from the book installed with it.
#
# usage: package_test.sh PACKAGE SOURCE_DIR WORKDIR
set -u
package=${1:?usage: package_test.sh PACKAGE SOURCE_DIR WORKDIR}
source=${2:?usage: package_test.sh PACKAGE SOURCE_DIR WORKDIR}
work=${3:?usage: package_test.sh PACKAGE SOURCE_DIR WORKDIR}

fail() { echo "FAIL: $*" >&2; exit 1; }

[ -f "$package" ] || fail "no package $package"
version=$(sed -n 's/^project(Quorvanel VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
[ -n "$version" ] || fail "no version in $source/CMakeLists.txt"
[ "$(basename "$package")" = "quorvanel_${version}_amd64.deb" ] || fail "package named $(basename "$package")"

field() { dpkg-deb -f "$package" "$1"; }
[ "$(field Package)" = quorvanel ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "version $(field Version), the project's is $version"
[ "$(field Architecture)" = amd64 ] || fail "architecture $(field Architecture)"
[ "$(field Section)" = games ] || fail "section $(field Section)"
field Depends | grep -q 'libc6' || fail "no dependency on the C library: $(field Depends)"

rm -rf "$work"
mkdir -p "$work/root" || fail "cannot create $work"
work=$(cd "$work" && pwd)
root=$work/root
dpkg-deb -x "$package" "$root" || fail "dpkg-deb -x failed"

expected='usr/games/quorvanel
usr/share/doc/quorvanel/changelog.gz
usr/share/doc/quorvanel/copyright
usr/share/games/plugins/xboard/quorvanel.eng
usr/share/games/quorvanel/classic.ini
usr/share/games/quorvanel/noon.txt
usr/share/man/man6/quorvanel.6.gz'
found=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$found" = "$expected" ] || fail "the package holds
$found
instead of
$expected"

program=$root/usr/games/quorvanel
[ -x "$program" ] || fail "the program is not executable"
cmp -s "$root/usr/share/games/quorvanel/noon.txt" "$source/data/noon.txt" || fail "the book is not data/noon.txt"
cmp -s "$root/usr/share/games/quorvanel/classic.ini" "$source/data/classic.ini" ||
    fail "the classic settings are not data/classic.ini"

# The form of Debian's xboard plugin files: the format line, the command xboard runs (the
# program's name in /usr/games, on xboard's path), the variants it plays.
printf 'plugin spec 0.0\nquorvanel\ncrazyhouse,bughouse\n' | cmp -s - "$root/usr/share/games/plugins/xboard/quorvanel.eng" ||
    fail "the xboard plugin file reads: $(cat "$root/usr/share/games/plugins/xboard/quorvanel.eng")"

page=$(gzip -dc "$root/usr/share/man/man6/quorvanel.6.gz") || fail "the manual page is no gzip file"
printf '%s\n' "$page" | head -n 1 | grep -q "^\.TH QUORVANEL 6 .*\"Quorvanel $version\"" ||
    fail "the manual page's title line: $(printf '%s\n' "$page" | head -n 1)"
for section in NAME SYNOPSIS DESCRIPTION MODES OPTIONS COMMANDS FILES ENVIRONMENT; do
    printf '%s\n' "$page" | grep -q "^\.SH $section\$" || fail "the manual page has no $section section"
done
command -v groff >/dev/null 2>&1 || fail "no groff to read the manual page with (groff-base)"
warnings=$(printf '%s\n' "$page" | groff -man -Tutf8 -ww -z 2>&1)
[ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"

# No instruction beyond x86-64 and POPCNT: no AVX registers, no BMI or MOVBE.
command -v objdump >/dev/null 2>&1 || fail "no objdump to read the program with (binutils)"
newer=$(objdump -d --no-show-raw-insn "$program" |
        grep -E -m 5 '%[yz]mm[0-9]|\s(shlx|shrx|sarx|rorx|pdep|pext|andn|blsr|blsi|blsmsk|bzhi|movbe|vzeroupper)\s')
[ -z "$newer" ] || fail "the program needs a newer processor: $newer"

move=$(bash "$(dirname "$0")/first_move_from_book.sh" "$program" "$root/usr/share/games/quorvanel/noon.txt" \
           "$work/play") || exit 1

# Errors fail; warnings and notes are shown.
if command -v lintian >/dev/null 2>&1; then
    report=$(lintian -I --no-tag-display-limit "$package" 2>/dev/null)
    [ -n "$report" ] && printf 'lintian:\n%s\n' "$report"
    printf '%s\n' "$report" | grep -q '^E: ' && fail "lintian finds errors"
fi
echo "PASS: the unpacked program played $move from the book of its package"
