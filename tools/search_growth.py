#!/usr/bin/env python3
"""How fast a UCI engine's search grows with depth, on middlegame crazyhouse positions.

usage: search_growth.py [--engine COMMAND] [--option NAME=VALUE ...] [--depth 12]
                        [--positions FILE] [--seconds S] [--from 8] [--work DIR]
       search_growth.py --make-positions FILE [--referee COMMAND]

  search_growth.py --engine build/quorvanel --depth 12
  search_growth.py --engine /usr/games/fairy-stockfish --depth 12

For each position (one FEN a line; default tools/search_growth.fen) a fresh engine gets
the position and "go depth D"; the last info line of each depth gives the
nodes and the time (the engine's own "nodes" and "time" fields, cumulative) to finish it.
A search that passes --seconds is stopped and its depths so far kept. It prints, per depth,
how many positions reached it, the median and the geometric mean of nodes and of time,
then the growth time(d+1)/time(d) and nodes(d+1)/nodes(d), each the geometric mean over
positions and over d from --from up to 12 (or the deepest depth all positions reached),
and the median nodes to depth 10 and 12. Times of 0 ms count as 1 ms in the means.

The positions: --make-positions plays each balanced opening on (Fairy-Stockfish against
itself at 2000 nodes a move, refereed) to ply 14, 16, 18 or 20 (15, 17 or 19 for every
other opening, so that both sides are to move in some), and keeps the first of those positions where someone holds a piece in hand and the side to move is not in check,
the first 20 openings that give one. Hash 64 and UCI_Variant crazyhouse are set for every
engine (an engine without such an option just ignores it).
"""
import argparse
import math
import os
import statistics
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from enginelib import openings as opening_book  # noqa: E402
from enginelib.game import play_game  # noqa: E402
from enginelib.process import EngineError, now  # noqa: E402
from enginelib.referee import Referee, fairy_stockfish  # noqa: E402
from enginelib.uci import UciEngine  # noqa: E402

ROOT = os.path.dirname(HERE)
DEFAULT_POSITIONS = os.path.join(HERE, "search_growth.fen")
DEFAULT_OPENINGS = os.path.join(ROOT, "tests", "peers", "openings", "crazyhouse.pgn")
GROWTH_TOP = 12
NODES_AT = (10, 12)


def info_depths(lines):
    """{depth: (nodes, ms)} from the last info line of each depth that gives both."""
    out = {}
    for line in lines:
        words = line.split()
        if words[:1] != ["info"] or words[1:2] == ["string"] or "depth" not in words or "nodes" not in words or "time" not in words:
            continue
        try:
            depth = int(words[words.index("depth") + 1])
            out[depth] = (int(words[words.index("nodes") + 1]), int(words[words.index("time") + 1]))
        except (ValueError, IndexError):
            continue
    return out


def geomean(values, floor=1):
    values = [max(v, floor) for v in values] if floor is not None else list(values)
    return math.exp(sum(math.log(v) for v in values) / len(values)) if values else float("nan")


def summary(runs, low=8, top=GROWTH_TOP):
    """runs: one {depth: (nodes, ms)} a position. Returns per-depth rows and the growth."""
    depths = sorted({d for r in runs for d in r})
    rows = []
    for d in depths:
        reached = [r[d] for r in runs if d in r]
        rows.append({"depth": d, "positions": len(reached),
                     "nodes_median": statistics.median(n for n, _ in reached),
                     "nodes_geomean": geomean([n for n, _ in reached]),
                     "ms_median": statistics.median(t for _, t in reached),
                     "ms_geomean": geomean([t for _, t in reached])})
    common = [d for d in depths if all(d in r for r in runs)]
    hi = min(top + 1, max(common)) if common else 0
    growth = {"from": low, "to": hi}
    if hi > low and all(d in common for d in range(low, hi + 1)):
        for key, field in (("time", 1), ("nodes", 0)):
            ratios = [max(r[d + 1][field], 1) / max(r[d][field], 1) for r in runs for d in range(low, hi)]
            growth[key] = geomean(ratios, floor=None)
    for d in NODES_AT:
        reached = [r[d][0] for r in runs if d in r]
        growth["nodes_to_%d" % d] = statistics.median(reached) if len(reached) == len(runs) and runs else None
    return rows, growth


def measure(command, positions, depth, options, seconds, workdir, say=print):
    """{depth: (nodes, ms)} a position; each from a fresh engine, since tables and histories
    kept from the position before change the counts (even through "ucinewgame")."""
    runs = []
    for i, fen in enumerate(positions):
        engine = UciEngine("engine", command, os.path.join(workdir, "position-%02d" % (i + 1))).start()
        try:
            engine.handshake("crazyhouse", dict({"Hash": "64"}, **options))
            engine.new_game()
            engine.send("position fen " + fen)
            engine.send("go depth %d" % depth)
            lines, deadline, stopped = [], now() + seconds, False
            while True:
                try:
                    _, line = engine.read(deadline)
                except EngineError as fault:
                    if fault.kind != "hang" or stopped:
                        raise
                    engine.send("stop")
                    deadline, stopped = now() + 30, True
                    continue
                if line.startswith("bestmove"):
                    break
                lines.append(line)
        finally:
            engine.stop()
        run = info_depths(lines)
        runs.append(run)
        deepest = max(run) if run else 0
        say("position %2d: depth %d%s, %d nodes, %d ms" % (i + 1, deepest, " (stopped)" if stopped else "",
                                                          run[deepest][0] if run else 0,
                                                          run[deepest][1] if run else 0))
    return runs


def report(rows, growth, say=print):
    say("depth  positions  nodes median  nodes geomean  ms median  ms geomean")
    for r in rows:
        say("%5d  %9d  %12d  %13.0f  %9.1f  %10.1f" % (r["depth"], r["positions"], r["nodes_median"],
                                                      r["nodes_geomean"], r["ms_median"], r["ms_geomean"]))
    if "time" in growth:
        say("growth d = %d..%d: time x%.2f a ply, nodes x%.2f a ply" % (growth["from"], growth["to"] - 1,
                                                                       growth["time"], growth["nodes"]))
    else:
        say("growth: not every position reached depths %d..%d" % (growth["from"], growth["from"] + 1))
    for d in NODES_AT:
        value = growth["nodes_to_%d" % d]
        say("nodes to depth %d (median): %s" % (d, "%d" % value if value is not None else "not reached by all"))


def make_positions(path, referee, openings_path, count=20, say=print):
    workdir = os.path.join(os.path.dirname(os.path.abspath(path)), "search-growth-work")
    fsf = {"name": "fsf", "command": referee}
    judge = Referee(referee, os.path.join(workdir, "judge")).start()
    chosen = []
    try:
        for n, opening in enumerate(opening_book.read_openings(openings_path)):
            if len(chosen) == count:
                break
            for plies in range(14 + n % 2, 21, 2):
                config = {"referee": referee, "variant": "crazyhouse", "workdir": workdir, "max_plies": plies,
                          "grace_s": 5.0, "nodes": 2000}
                g = play_game(config, n + 1, fsf, dict(fsf, name="fsf2"), opening)
                if g["reason"] != "ply limit":
                    break
                legal, fen, checked = judge.look(g["start_fen"], g["moves"])
                hand = fen.split()[0].partition("[")[2].rstrip("]")
                if hand and legal and not checked:
                    chosen.append(fen)
                    say("%s  (opening %d, ply %d)" % (fen, n + 1, plies))
                    break
    finally:
        judge.stop()
    with open(path, "w") as f:
        f.write("".join(fen + "\n" for fen in chosen))
    return chosen


def option_pair(text):
    name, sep, value = text.partition("=")
    if not sep or not name:
        raise argparse.ArgumentTypeError("expected NAME=VALUE, got %r" % text)
    return name, value


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--engine", default=os.path.join(ROOT, "build", "quorvanel"))
    parser.add_argument("--option", action="append", type=option_pair, default=[])
    parser.add_argument("--depth", type=int, default=12)
    parser.add_argument("--positions", default=DEFAULT_POSITIONS)
    parser.add_argument("--seconds", type=float, default=120.0, help="the most a position may take")
    parser.add_argument("--from", dest="low", type=int, default=8, help="first depth of the growth")
    parser.add_argument("--work", default="search-growth-work")
    parser.add_argument("--make-positions", metavar="FILE")
    parser.add_argument("--referee", default=fairy_stockfish())
    parser.add_argument("--openings", default=DEFAULT_OPENINGS)
    args = parser.parse_args(argv)
    if args.make_positions:
        return 0 if make_positions(args.make_positions, args.referee, args.openings) else 1
    with open(args.positions) as f:
        positions = [ln.strip() for ln in f if ln.strip() and not ln.startswith("#")]
    runs = measure(args.engine, positions, args.depth, dict(args.option), args.seconds, os.path.abspath(args.work),
                   say=lambda t: print(t, flush=True))
    rows, growth = summary(runs, args.low)
    print("%s, %d positions, go depth %d" % (args.engine, len(positions), args.depth))
    report(rows, growth)
    return 0


if __name__ == "__main__":
    sys.exit(main())
