#!/usr/bin/env bash
# Installs the package with apt-get and checks the installed engine as a user meets it: it
# plays its first move from the book in /usr/share/games/quorvanel, xboard's engine list
# offers it (xboard reads the plugin files when it starts), and it plays a crazyhouse game
# under xboard against Sjeng, started by its bare name. Changes the system: run it as root
# on a machine meant for it.
#
# usage: installed_check.sh PACKAGE WORKDIR
set -u
package=${1:?usage: installed_check.sh PACKAGE WORKDIR}
work=${2:?usage: installed_check.sh PACKAGE WORKDIR}

fail() { echo "FAIL: $*" >&2; exit 1; }

export PATH=$PATH:/usr/games
case $package in /*) ;; *) package=./$package ;; esac
DEBIAN_FRONTEND=noninteractive apt-get install -y "$package" || fail "apt-get install $package failed"
rm -rf "$work"
mkdir -p "$work/home" "$work/run" || fail "cannot create $work"
work=$(cd "$work" && pwd)
[ "$(command -v quorvanel)" = /usr/games/quorvanel ] || fail "quorvanel is not /usr/games/quorvanel on the path"
move=$(bash "$(dirname "$0")/../tests/tools/first_move_from_book.sh" /usr/games/quorvanel \
           /usr/share/games/quorvanel/noon.txt "$work/book") || exit 1
echo "the installed engine plays $move from its book"

for tool in xboard sjeng Xvfb; do command -v "$tool" >/dev/null || fail "$tool is not installed"; done
Xvfb -displayfd 3 -nolisten tcp -screen 0 800x600x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=$(head -n 1 "$work/display")
[ -n "$display" ] || fail "Xvfb gave no display"

# xboard names its settings file from the password entry, not HOME: it is named here, so
# that the run leaves no one's settings changed and shows what xboard made of the plugins.
(
    cd "$work/run" &&
    HOME=$work/home DISPLAY=:$display timeout 300 xboard -variant crazyhouse -matchGames 1 \
        -fcp quorvanel -scp sjeng -tc 0:20 -mps 40 -popupExitMessage false \
        -saveGameFile "$work/game.pgn" -saveSettingsOnExit true -saveSettingsFile "$work/xboardrc"
) >"$work/xboard.out" 2>&1 || fail "xboard failed: $(tail -n 5 "$work/xboard.out")"

engines=$(sed -n '/^-firstChessProgramNames {/,/^}/p' "$work/xboardrc")
printf '%s\n' "$engines" | grep -q -x 'quorvanel' || fail "xboard's engine list lacks quorvanel: $engines"
echo "xboard's engine list: $(printf '%s' "$engines" | tr '\n' ' ')"
grep -q '^\[White "Quorvanel"\]\|^\[Black "Quorvanel"\]' "$work/game.pgn" || fail "no game of Quorvanel in $work/game.pgn"
grep -q '^\[Result "\(1-0\|0-1\|1/2-1/2\)"\]' "$work/game.pgn" || fail "the game has no result"
# Quorvanel, the first engine, has white in the first game; xboard comments every searched
# move with its score, and a book move with nothing.
grep -q '^\[White "Quorvanel"\]' "$work/game.pgn" || fail "Quorvanel did not play white"
first=$(sed -n '/^1\. /{p;q}' "$work/game.pgn")
[[ $first =~ ^1\.\ [^\ \{]+\ [^\{] ]] || fail "the first move was searched, not taken from the book: $first"
echo "PASS: installed, listed by xboard, played: $(grep -E '^\[(White|Black|Result) ' "$work/game.pgn" | tr '\n' ' ')"
