#!/usr/bin/env bash
# Crazyhouse games against Sjeng under the real xboard (headless, on a private Xvfb),
# colours alternating, both engines pondering, then a check that all were played out cleanly.
#
# usage: xboard_match.sh ENGINE WORKDIR [BOOK [GAMES [POSITIONS [OPPONENT]]]]
#   WORKDIR is wiped and refilled; its games.pgn, xboard-debug.log and xboard.out are left
#   behind for a look after a failure. BOOK, if given and not empty, goes into the engine's
#   directory so that the opening moves come from it; without it the engine finds no book
#   anywhere, as when xboard starts a freshly built program. GAMES defaults to 4.
#   POSITIONS, a file of FEN lines with pieces in hand, starts each game from the next of
#   them (xboard sends them with setboard); every game must then say where it began.
#   OPPONENT is sjeng (the default) or fairy-stockfish; Sjeng cannot read pieces in hand
#   from a setboard line, so games from such positions need Fairy-Stockfish.
set -u

engine=${1:?usage: xboard_match.sh ENGINE WORKDIR}
work=${2:?usage: xboard_match.sh ENGINE WORKDIR [BOOK]}
book=${3:-}
games=${4:-4}
positions=${5:-}
opponent=${6:-sjeng}
min_plies=10    # a game shorter than this broke off rather than being played out
max_plies=1000
# Generous so that a sanitizer build still gets through; a clean run takes two to three minutes.
match_limit=600

fail() {
    echo "FAIL: $*" >&2
    [ -d "$work" ] && echo "      (games, xboard's log and output are in $work)" >&2
    exit 1
}

# Debian puts xboard and sjeng in /usr/games, which a plain root PATH lacks.
find_tool() {
    command -v "$1" 2>/dev/null || { [ -x "/usr/games/$1" ] && echo "/usr/games/$1"; }
}
xboard=$(find_tool xboard)
sjeng=$(find_tool "$opponent")
xvfb=$(find_tool Xvfb)
missing=""
[ -n "$xboard" ] || missing+=" xboard"
[ -n "$sjeng" ] || missing+=" $opponent"
[ -n "$xvfb" ] || missing+=" xvfb"
[ -z "$missing" ] || fail "not installed:$missing (apt-get install -y xboard xvfb $opponent)"
[ -x "$engine" ] || fail "engine binary $engine is missing or not executable"
engine=$(cd "$(dirname "$engine")" && pwd)/$(basename "$engine")

rm -rf "$work"
mkdir -p "$work"/quorvanel "$work"/sjeng "$work"/home "$work"/xboard || fail "cannot create $work"
work=$(cd "$work" && pwd)
if [ -n "$book" ]; then
    cp "$book" "$work/quorvanel/" || fail "cannot copy the book $book"
fi
start_from=()
if [ -n "$positions" ]; then
    [ -r "$positions" ] || fail "cannot read the positions $positions"
    start_from=(-loadPositionFile "$(cd "$(dirname "$positions")" && pwd)/$(basename "$positions")"
                -loadPositionIndex -1)
fi
pgn=$work/games.pgn
log=$work/xboard-debug.log
out=$work/xboard.out

# xboard on its own Xvfb display with a private HOME, within the time limit. 20 s per
# side for 40 moves; claims are tested and flags called so that a wrong claim or a
# stalled engine ends the game with a telling reason.
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
start=$(date +%s)
PYTHONDONTWRITEBYTECODE=1 PYTHONPATH=$tools python3 -m enginelib.xboard --dir "$work" \
    --limit "$match_limit" --xboard "$xboard" --xvfb "$xvfb" --unset DB_DIRECTORY -- -noGUI \
        -variant crazyhouse -matchGames "$games" \
        -fcp "$engine" -fd "$work/quorvanel" \
        -scp "$sjeng" -sd "$work/sjeng" \
        -tc 0:20 -mps 40 -ponder "${start_from[@]}" \
        -autoCallFlag true -testClaims true \
        -saveGameFile "$pgn" \
        -debugMode true -nameOfDebugFile "$log" \
        -popupExitMessage false -saveSettingsOnExit false -soundProgram "" 2>"$work/setup.err"
status=$?
elapsed=$(( $(date +%s) - start ))
echo "xboard finished with status $status after ${elapsed} s"
problems=()
report() {
    printf '%s\n' "${problems[@]}" >&2
    fail "${#problems[@]} problem(s) in the match"
}
# Whatever was saved is still looked at, since it usually tells what went wrong.
if [ "$status" -eq 125 ]; then
    fail "$(cat "$work/setup.err")"
elif [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    problems+=("the match did not finish within $match_limit s")
elif [ "$status" -ne 0 ]; then
    problems+=("xboard exited with status $status")
fi
[ -s "$log" ] || { problems+=("xboard wrote no debug log: $(tail -n 5 "$out")"); report; }
[ -s "$pgn" ] || { problems+=("xboard saved no games: $(tail -n 5 "$out")"); report; }

# One line per game: white|black|result tag|closing token|last comment|plies|bad tokens
summary=$(PYTHONDONTWRITEBYTECODE=1 PYTHONPATH=$tools python3 -m enginelib.pgn summary "$pgn")

played=$(printf '%s' "$summary" | grep -c .)
[ "$played" -eq "$games" ] || problems+=("expected $games games in $pgn, found $played")

colours=""
game=0
while IFS='|' read -r white black result closing reason plies bad; do
    game=$((game + 1))
    echo "game $game: $white - $black $result {$reason} $plies plies"
    if [[ $white == Quorvanel* && $black != Quorvanel* ]]; then
        ours=white; winner_if_theirs="0-1"
    elif [[ $black == Quorvanel* && $white != Quorvanel* ]]; then
        ours=black; winner_if_theirs="1-0"
    else
        problems+=("game $game: Quorvanel is not exactly one of the players ($white - $black)")
        continue
    fi
    colours+=" $ours"
    case $result in
        1-0|0-1|1/2-1/2) ;;
        *) problems+=("game $game: no decisive result or draw (Result \"$result\")") ;;
    esac
    [ "$closing" = "$result" ] ||
        problems+=("game $game: the moves end with \"$closing\", not the result $result")
    [ -n "$reason" ] || problems+=("game $game: no reason given for the result")
    shopt -s nocasematch
    if [[ $reason =~ forfeit|illegal|invalid|exit|disconnect|error|crash|abort|adjourn|stall|unexpected|kill ]]; then
        problems+=("game $game: ended irregularly: {$reason}")
    fi
    # Losing on time means our side stopped answering or ignored the clock.
    if [[ $reason =~ on\ time|time\ forfeit|flag ]] && [ "$result" = "$winner_if_theirs" ]; then
        problems+=("game $game: Quorvanel ($ours) lost on time: {$reason}")
    fi
    shopt -u nocasematch
    [ -z "$bad" ] || problems+=("game $game: unreadable moves in the record: $bad")
    if [ "$plies" -lt "$min_plies" ] || [ "$plies" -gt "$max_plies" ]; then
        problems+=("game $game: $plies plies, outside $min_plies..$max_plies")
    fi
done < <(printf '%s' "$summary" | grep .)
[[ $colours == *white* && $colours == *black* ]] ||
    problems+=("Quorvanel did not play both colours (played:$colours)")

if [ -n "$positions" ]; then
    from_fen=$(grep -c '^\[FEN ' "$pgn")
    [ "$from_fen" -eq "$games" ] || problems+=("$from_fen of $games games began from a FEN position")
    sent=$(grep -c '>first : setboard ' "$log")
    [ "$sent" -ge "$games" ] || problems+=("xboard sent Quorvanel $sent setboard lines for $games games")
fi

# What Quorvanel said back to xboard, and how xboard took it.
engine_faults=$(
    grep -n -i -E \
        -e '<first : *(illegal move|error|tellusererror)' \
        -e '<first : .*(AddressSanitizer|LeakSanitizer|runtime error:)' \
        -e '>first : rejected' \
        -e 'Ignoring extra move from first' \
        -e 'first chess program' \
        "$log"
    # A move that crosses the end of a game is a harmless race; one during play is not.
    grep -n -E 'Ignoring move out of turn by first, gameMode [^8]' "$log"
)
[ -z "$engine_faults" ] || problems+=("xboard's log shows trouble with Quorvanel:"$'\n'"$engine_faults")
xboard_said=$(grep -i -E 'first (machine|chess program)|illegal|sanitizer' "$out")
[ -z "$xboard_said" ] || problems+=("xboard complained:"$'\n'"$xboard_said")

[ "${#problems[@]}" -eq 0 ] || report
echo "PASS: $games games against $opponent under xboard, played cleanly"
