#!/usr/bin/env bash
# Two short bughouse games in the arena (tools/arena): two Quorvanels against two Sjengs,
# colours swapped in the second game. Fails on any illegal move, crash, stall or protocol
# complaint by an engine of either team, and when a game did not reach a real end.
#
# usage: arena_match.sh ENGINE WORKDIR
# CI installs sjeng; without it the test fails rather than passing unseen.
set -u

engine=${1:?usage: arena_match.sh ENGINE WORKDIR}
work=${2:?usage: arena_match.sh ENGINE WORKDIR}
here=$(cd "$(dirname "$0")" && pwd)
arena="$here/../../tools/arena/arena.py"
export PYTHONDONTWRITEBYTECODE=1

sjeng=$(command -v sjeng || echo /usr/games/sjeng)
[ -x "$sjeng" ] || { echo "sjeng is not installed (apt-get install sjeng)" >&2; exit 1; }
[ -x "$engine" ] || { echo "no engine at $engine" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
q=$(printf '%q' "$engine")
s=$(printf '%q' "$sjeng")
python3 "$arena" --engine "A1=$q" --engine "A2=$q" --engine "B1=$s" --engine "B2=$s" \
    --games 2 --time 30 --inc 0 --out "$work" --fail-on-fault all
status=$?
[ -f "$work/results.json" ] || { echo "the arena wrote no results" >&2; exit 1; }

# A fault-free series must still be two games played to an end on the board.
python3 - "$work/results.json" <<'PY' || status=1
import json, sys
data = json.load(open(sys.argv[1]))
games = data["games"]
bad = [g["number"] for g in games if g["result"]["reason"] not in ("mate", "flag", "resign")]
short = [g["number"] for g in games if {m["board"] for m in g["moves"]} != {"A", "B"}]
if len(games) != 2 or bad or short:
    print("games: %d, without a real end: %s, with a board unplayed: %s" % (len(games), bad, short))
    sys.exit(1)
PY
if [ "$status" -ne 0 ]; then
    echo "arena match failed; records and engine logs in $work" >&2
fi
exit "$status"
