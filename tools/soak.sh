#!/usr/bin/env bash
# Soak test: many fast crazyhouse games of our engine against another engine under the real
# xboard (headless, each instance on its own Xvfb), then a tally of results, of how games
# ended, and of every fault by our engine. Not part of `make test`: it takes many minutes.
#
# usage: tools/soak.sh --engine PATH --opponent sjeng|fairy-stockfish|sjaakii|PATH
#                      --out DIR [--games N] [--tc SECONDS] [--parallel N] [--book FILE]
#                      [--engine-file FILE]... [--odds N] [--openings FILE|none]
#                      [--ponder] [--keep-all]
#
#   --games N       games in all (default 100). They are played in pairs: each xboard
#                   instance plays one opening twice, our engine white first, then black.
#   --tc SECONDS    each side's clock for the whole game, sudden death (default 10): xboard
#                   gets `-tc M:SS -inc 0`, which it passes on as `level 0 M:SS 0`.
#   --parallel N    xboard instances at once (default 3); each one runs two engines.
#   --book FILE     copied into our engine's working directory under its own name, so that
#                   the engine finds it there (data/noon.txt is the usual one).
#   --engine-file FILE  copied there too (may be given again): a qv-4kR9.ini so given
#                   sets our engine's start-up settings.
#   --odds N        time odds for the opponent: its clock is N times shorter than ours
#                   (xboard's -secondTimeOdds N). Default 1.
#   --openings FILE PGN of opening lines, one per pair of games, taken in turn. Default:
#                   ../shared/openings/crazyhouse.pgn beside the repository, when it exists;
#                   `none` or a missing default means every game starts from the initial
#                   position.
#   --ponder        let both engines ponder (off by default: at a 10 s clock on a busy
#                   machine a pondering opponent mostly steals our engine's CPU).
#   --keep-all      keep the engines' working directories of every pair; by default only
#                   those of pairs in which our engine was at fault are kept.
#
# DIR gets games.tsv (one line per game), summary.txt (what is printed at the end),
# faults.txt (each fault with the last moves and log excerpts), all games in games.pgn,
# and jobs/NNN/ per pair: games.pgn, xboard-debug.log, xboard.out and, if kept, first/
# (our engine's working directory with its log qv-*.txt) and second/.
#
# Exit status: 0 when every game was played out and our engine committed no fault,
# 1 when it did or some pair did not finish, 2 for a usage or setup error.
set -u

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/.." && pwd)

usage() {
    sed -n '/^# usage:/,/^# Exit status/p' "${BASH_SOURCE[0]}" | sed '$d; s/^# \{0,1\}//' >&2
    exit 2
}
die() { echo "soak: $*" >&2; exit 2; }

engine="" opponent="" out="" games=100 tc=10 parallel=3 book="" openings="default"
ponder=false keep_all=false odds=1 engine_files=()
while [ $# -gt 0 ]; do
    case $1 in
        --engine) engine=${2:-}; shift 2 ;;
        --opponent) opponent=${2:-}; shift 2 ;;
        --out) out=${2:-}; shift 2 ;;
        --games) games=${2:-}; shift 2 ;;
        --tc) tc=${2:-}; shift 2 ;;
        --parallel) parallel=${2:-}; shift 2 ;;
        --book) book=${2:-}; shift 2 ;;
        --engine-file) engine_files+=("${2:-}"); shift 2 ;;
        --odds) odds=${2:-}; shift 2 ;;
        --openings) openings=${2:-}; shift 2 ;;
        --ponder) ponder=true; shift ;;
        --keep-all) keep_all=true; shift ;;
        -h|--help) usage ;;
        *) echo "soak: unknown argument $1" >&2; usage ;;
    esac
done
[ -n "$engine" ] && [ -n "$opponent" ] && [ -n "$out" ] || usage
[[ $games =~ ^[1-9][0-9]*$ ]] || die "--games wants a positive number, not '$games'"
[[ $tc =~ ^[1-9][0-9]*$ ]] || die "--tc wants whole seconds, not '$tc'"
[[ $parallel =~ ^[1-9][0-9]*$ ]] || die "--parallel wants a positive number, not '$parallel'"
[[ $odds =~ ^[1-9][0-9]*$ ]] || die "--odds wants a positive whole number, not '$odds'"

# Debian puts xboard and the engines in /usr/games, which a plain root PATH lacks.
find_tool() {
    command -v "$1" 2>/dev/null || { [ -x "/usr/games/$1" ] && echo "/usr/games/$1"; }
}
xboard=$(find_tool xboard) || die "xboard is not installed (apt-get install -y xboard)"
xvfb=$(find_tool Xvfb) || die "Xvfb is not installed (apt-get install -y xvfb)"
command -v python3 >/dev/null || die "python3 is needed for the report"
case $opponent in
    sjeng|fairy-stockfish|sjaakii)
        opponent_cmd=$(find_tool "$opponent") || die "$opponent is not installed (apt-get install -y $opponent)" ;;
    */*) [ -x "$opponent" ] || die "opponent $opponent is not executable"
         opponent_cmd=$(cd "$(dirname "$opponent")" && pwd)/$(basename "$opponent") ;;
    *) opponent_cmd=$(find_tool "$opponent") || die "no opponent program '$opponent'" ;;
esac
[ -x "$engine" ] && [ -f "$engine" ] || die "engine $engine is missing or not executable"
engine=$(cd "$(dirname "$engine")" && pwd)/$(basename "$engine")
if [ -n "$book" ]; then
    [ -r "$book" ] || die "book $book is not readable"
    book=$(cd "$(dirname "$book")" && pwd)/$(basename "$book")
fi
for i in "${!engine_files[@]}"; do
    f=${engine_files[$i]}
    [ -f "$f" ] && [ -r "$f" ] || die "engine file $f is not readable"
    engine_files[$i]=$(cd "$(dirname "$f")" && pwd)/$(basename "$f")
done
if [ "$openings" = default ]; then
    openings=$repo/../shared/openings/crazyhouse.pgn
    [ -r "$openings" ] || openings=none
fi
n_openings=0
if [ "$openings" != none ]; then
    [ -r "$openings" ] || die "openings file $openings is not readable"
    openings=$(cd "$(dirname "$openings")" && pwd)/$(basename "$openings")
    n_openings=$(grep -c '^\[Event ' "$openings")
    [ "$n_openings" -gt 0 ] || die "no games in $openings"
fi

mkdir -p "$out" || die "cannot create $out"
out=$(cd "$out" && pwd)
[ -e "$out/jobs" ] && die "$out already holds a soak run; give an empty or new directory"
mkdir -p "$out/jobs"

pairs=$(( (games + 1) / 2 ))
# A game cannot outlast both clocks by much, since xboard calls the flag; the rest is
# engine start-up and xboard's pause between games.
job_limit=$(( 2 * (2 * tc + 30) + 90 ))
ponder_flag=-xponder
# xboard reads -tc as minutes[:seconds]; -inc 0 makes that the whole game's time.
clock=$(printf '%d:%02d' $((tc / 60)) $((tc % 60)))
$ponder && ponder_flag=-ponder

cat >"$out/run.txt" <<EOF
engine	$engine
opponent	$opponent_cmd
games	$games
tc	$tc
parallel	$parallel
book	${book:-none}
engine files	${engine_files[*]:-none}
odds	$odds
openings	$openings
ponder	$ponder
started	$(date '+%F %T')
EOF

# One pair of games on its own display, in its own directories.
run_pair() {
    local job=$1 n=$2 dir status
    dir=$out/jobs/$(printf '%03d' "$job")
    mkdir -p "$dir"/first "$dir"/second
    [ -n "$book" ] && cp "$book" "$dir/first/"
    for f in "${engine_files[@]}"; do cp "$f" "$dir/first/"; done
    local opening_args=() opening=0
    if [ "$n_openings" -gt 0 ]; then
        opening=$(( (job - 1) % n_openings + 1 ))
        opening_args=(-loadGameFile "$openings" -loadGameIndex "$opening")
    fi
    printf 'opening\t%s\ngames\t%s\n' "$opening" "$n" >"$dir/meta"
    # Without DB_DIRECTORY our engine finds only what is in its own directory.
    PYTHONDONTWRITEBYTECODE=1 PYTHONPATH=$here python3 -m enginelib.xboard --dir "$dir" \
        --limit "$job_limit" --xboard "$xboard" --xvfb "$xvfb" --unset DB_DIRECTORY -- -noGUI \
            -variant crazyhouse -matchGames "$n" "${opening_args[@]}" \
            -fcp "$engine" -fd "$dir/first" \
            -scp "$opponent_cmd" -sd "$dir/second" \
            -tc "$clock" -inc 0 -secondTimeOdds "$odds" "$ponder_flag" \
            -autoCallFlag true -testClaims true \
            -saveGameFile "$dir/games.pgn" \
            -debugMode true -nameOfDebugFile "$dir/xboard-debug.log" \
            -popupExitMessage false -saveSettingsOnExit false -soundProgram "" 2>"$dir/setup.err"
    status=$?
    if [ "$status" -eq 125 ]; then
        tr '\n' ' ' <"$dir/setup.err" >"$dir/status"
    else
        echo "exit $status" >"$dir/status"
    fi
}

pids=()
stop_all() {
    trap - INT TERM HUP
    echo "soak: interrupted; stopping the running pairs" >&2
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait
    exit 1
}
trap stop_all INT TERM HUP

echo "soak: $games games, $engine against $opponent_cmd (time odds $odds), ${tc} s a side sudden death," \
     "$parallel at a time; openings: $openings"
start=$(date +%s)
done_pairs=0
finished() {
    # Results as they come, so that a long run shows signs of life.
    local job=$1 dir results
    dir=$out/jobs/$(printf '%03d' "$job")
    results=$(grep -h '^\[Result ' "$dir/games.pgn" 2>/dev/null | sed 's/.*"\(.*\)".*/\1/' | tr '\n' ' ')
    done_pairs=$((done_pairs + 1))
    printf 'soak: pair %d done (%d/%d, %d s): %s(%s)\n' "$job" "$done_pairs" "$pairs" \
        $(( $(date +%s) - start )) "${results:-no games }" "$(cat "$dir/status" 2>/dev/null)"
}
declare -A job_of=()
for job in $(seq "$pairs"); do
    n=2
    [ $((job * 2)) -gt "$games" ] && n=1
    while [ "${#job_of[@]}" -ge "$parallel" ]; do
        wait -n
        for pid in "${!job_of[@]}"; do
            if ! kill -0 "$pid" 2>/dev/null; then
                finished "${job_of[$pid]}"; unset "job_of[$pid]"
            fi
        done
    done
    run_pair "$job" "$n" &
    job_of[$!]=$job
    pids+=($!)
done
wait
for pid in "${!job_of[@]}"; do finished "${job_of[$pid]}"; done
echo "finished	$(date '+%F %T')" >>"$out/run.txt"

for dir in "$out"/jobs/*/; do
    [ -f "$dir/games.pgn" ] && cat "$dir/games.pgn"
done >"$out/games.pgn"

python3 "$here/soak/report.py" "$out"
status=$?
if ! $keep_all; then
    # The engines' directories hold big logs; only those of faulty pairs are worth keeping.
    for dir in "$out"/jobs/*/; do
        [ -e "$dir/fault" ] || rm -rf "$dir/first" "$dir/second" "$dir/home" "$dir/xboard"
    done
fi
exit "$status"
