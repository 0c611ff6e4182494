#!/usr/bin/env python3
"""Engine A against engine B over UCI, in pairs of games, until a sequential test decides.

usage: match.py [--a PATH] [--b PATH] [--a-settings FILE] [--b-settings FILE]
                [--a-option NAME=VALUE ...] [--b-option NAME=VALUE ...]
                [--tc BASE+INC | --nodes N] [--b-tc BASE+INC] [--elo0 0] [--elo1 E] [--max-pairs N]
                [--node-jitter F] [--fixed] [--concurrency N] [--openings FILE] [--book FILE]
                [--pgn FILE] [--work DIR] [--max-faults N (3)]

  match.py --b-settings data/classic.ini --nodes 20000 --elo1 10
      the default settings against the classic ones, one build, 20000 nodes a move
  match.py --a build/quorvanel --b ../old/build/quorvanel --tc 10+0.1 --elo1 5
      a new build against an old one at 10 s + 0.1 s a game
  match.py --b /usr/games/fairy-stockfish --b-option Hash=64 --tc 10+0.1 --b-tc 2.5+0.025
      against Fairy-Stockfish with a quarter of the time

A and B default to this tree's build/quorvanel (B to A). A settings file is copied as the
engine's start-up file (qv-4kR9.ini) into a directory of its own that DB_DIRECTORY names
for that engine; an option is sent as "setoption" after the handshake. Each engine gets
such a directory, so neither reads a start-up file or a book from the caller's
DB_DIRECTORY; --book FILE puts the same book in both (by default they have none, so that
the search plays from the end of the opening). Each pair plays one opening of --openings
(the balanced crazyhouse set by default, in file order, starting over at the end) with
each engine white once. At --nodes the count varies from pair to pair by up to
--node-jitter (10 %, both games of a pair alike): two deterministic engines would
otherwise replay every opening's pair exactly, and copies are no evidence. --concurrency
games run at once (default: the cores less one); every game is refereed by
Fairy-Stockfish (--referee).

The test is a generalised SPRT on the pentanomial of the pairs (logistic Elo, H0: E0 = 0,
H1: E1, alpha = beta = 0.05; tools/sprt.py says how). After each pair it prints games,
A's W-L-D, Elo with its 95 % interval, the LLR with its bounds; at the end the verdict:
"accepted H1" (A is at least E1 better), "accepted H0" (it is not) or "undecided" (the
pairs ran out, or faults stopped the match). --fixed plays every pair of --max-pairs
whatever the test says (a match of fixed length, e.g. against a stronger engine), and
reports the verdict the whole match gives. Games under way when the test decides are
finished and written to the PGN, but not counted.

A fault (illegal move, time loss, crash, hang, protocol error) loses the game for the
engine at fault; each is printed as it happens and counted per engine, more than
--max-faults of them stop the match, and any makes the exit status 1. A fault of the
referee voids its pair.
"""
import argparse
import os
import shlex
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import sprt  # noqa: E402
from enginelib import match as games_of, openings as opening_book  # noqa: E402
from enginelib.game import pgn_text, score_of  # noqa: E402
from enginelib.referee import fairy_stockfish  # noqa: E402

ROOT = os.path.dirname(HERE)
DEFAULT_ENGINE = os.path.join(ROOT, "build", "quorvanel")
DEFAULT_OPENINGS = os.path.join(ROOT, "tests", "peers", "openings", "crazyhouse.pgn")


def parse_tc(text):
    """"10+0.1" -> (10000, 100) milliseconds; "10" has no increment."""
    base, _, inc = text.partition("+")
    try:
        return int(round(float(base) * 1000)), int(round(float(inc or 0) * 1000))
    except ValueError:
        raise argparse.ArgumentTypeError("expected BASE+INC in seconds, got %r" % text)


def option_pair(text):
    name, sep, value = text.partition("=")
    if not sep or not name:
        raise argparse.ArgumentTypeError("expected NAME=VALUE, got %r" % text)
    return name, value


class Tally:
    """The pairs scored so far, from A's side."""

    def __init__(self, a, b):
        self.a, self.b = a, b
        self.counts = [0] * 5
        self.wld = [0, 0, 0]
        self.faults = {a: 0, b: 0, "referee": 0}
        self.void = 0

    def add_pair(self, first, second):
        points = []
        for g in (first, second):
            s = score_of(g["result"], g["white"] == self.a)
            if s is None:
                self.void += 1
                return False
            points.append(s)
        self.counts[sprt.pair_index(sum(points))] += 1
        for s in points:
            self.wld[0 if s == 1 else 1 if s == 0 else 2] += 1
        return True

    def games(self):
        return sum(self.wld)


def status_line(t, elo0, elo1, lower, upper):
    elo, low, high = sprt.elo_interval(t.counts)
    value = sprt.llr(t.counts, elo0, elo1)
    return ("games %d  W-L-D %d-%d-%d  Elo %+.1f [%+.1f, %+.1f]  LLR %.2f [%.2f, %.2f]"
            % (t.games(), t.wld[0], t.wld[1], t.wld[2], elo + 0.0, low + 0.0, high + 0.0, value, lower, upper)), value


def run_match(config, elo0=0.0, elo1=10.0, max_pairs=1000, concurrency=1, max_faults=0, pgn_path=None,
              say=print, fixed=False):
    """Plays pairs of config["engines"] (A first) until the test decides (unless fixed: then
    every pair is played), the pairs run out or faults pass max_faults; returns the tally and
    the verdict."""
    a, b = config["engines"]
    lower, upper = sprt.bounds(0.05, 0.05)
    openings = opening_book.read_openings(config["openings"]) if config.get("openings") else []
    schedule = games_of.pairings(a, b, 2 * max_pairs, openings)
    t = Tally(a["name"], b["name"])
    state = {"decided": False, "llr": 0.0, "stopped": ""}
    waiting, late = {}, 0
    pgn = open(pgn_path, "w") if pgn_path else None
    try:
        stream = games_of.play_stream(config, schedule, concurrency,
                                      stop=lambda: state["decided"] or bool(state["stopped"]))
        for g in stream:
            if pgn:
                pgn.write(pgn_text(g))
                pgn.flush()
            if g["fault"]:
                who = g["fault"]["engine"] if g["fault"]["engine"] in t.faults else "referee"
                t.faults[who] += 1
                say("FAULT in game %d: %s: %s: %s" % (g["number"], g["fault"]["engine"], g["fault"]["kind"],
                                                      g["fault"]["detail"]))
                if sum(t.faults.values()) > max_faults and not state["decided"]:
                    state["stopped"] = "stopped after %d faults" % sum(t.faults.values())
            if state["decided"]:
                late += 1
                continue
            pair = (g["number"] + 1) // 2
            if pair not in waiting:
                waiting[pair] = g
                continue
            first, second = sorted((waiting.pop(pair), g), key=lambda r: r["number"])
            if not t.add_pair(first, second):
                say("pair %d void: the referee failed" % pair)
                continue
            line, state["llr"] = status_line(t, elo0, elo1, lower, upper)
            say("pairs %d  %s" % (sum(t.counts), line))
            if not fixed and sprt.verdict(state["llr"], lower, upper) != "undecided":
                state["decided"] = True
    finally:
        if pgn:
            pgn.close()
    verdict = sprt.verdict(state["llr"], lower, upper)
    elo, low, high = sprt.elo_interval(t.counts)
    result = {"verdict": verdict, "llr": state["llr"], "bounds": (lower, upper), "counts": list(t.counts),
              "wld": list(t.wld), "games": t.games(), "pairs": sum(t.counts), "elo": (elo, low, high),
              "faults": dict(t.faults), "void_games": t.void, "late_games": late, "stopped": state["stopped"]}
    line, _ = status_line(t, elo0, elo1, lower, upper)
    say("%s - %s, E0 %g, E1 %g: %s" % (a["name"], b["name"], elo0, elo1, line))
    say("pentanomial %s  faults %s" % (" ".join(str(c) for c in t.counts),
                                        ", ".join("%s %d" % kv for kv in t.faults.items())))
    if late:
        say("%d games finished after the decision: in the PGN, not counted" % late)
    say("verdict: %s%s" % (verdict, " (%s)" % state["stopped"] if state["stopped"] else ""))
    return result


def entry(name, path, settings, options, book=None):
    # A path that exists is one program (spaces and all); anything else is a command line.
    e = {"name": name, "command": shlex.quote(os.path.abspath(path)) if os.path.exists(path) else path,
         "options": dict(options or []), "private_data": True,
         "data_files": [os.path.abspath(book)] if book else []}
    if settings:
        e["settings"] = os.path.abspath(settings)
    return e


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--a", default=DEFAULT_ENGINE, help="engine A (default: build/quorvanel)")
    parser.add_argument("--b", help="engine B (default: the same as A)")
    parser.add_argument("--a-name", default="A")
    parser.add_argument("--b-name", default="B")
    parser.add_argument("--a-settings", help="start-up settings file for A")
    parser.add_argument("--b-settings", help="start-up settings file for B")
    parser.add_argument("--a-option", action="append", type=option_pair, default=[], help="NAME=VALUE for A")
    parser.add_argument("--b-option", action="append", type=option_pair, default=[], help="NAME=VALUE for B")
    limit = parser.add_mutually_exclusive_group()
    limit.add_argument("--tc", type=parse_tc, help="BASE+INC seconds a game (default 10+0.1)")
    limit.add_argument("--nodes", type=int, help="nodes a move (UCI go nodes N) instead of a clock")
    parser.add_argument("--b-tc", type=parse_tc, help="B's own clock, BASE+INC (time odds); A keeps --tc")
    parser.add_argument("--node-jitter", type=float, default=0.1,
                        help="with --nodes, vary the count by up to this fraction from pair to pair")
    parser.add_argument("--seed", type=int, default=1, help="of the node counts")
    parser.add_argument("--elo0", type=float, default=0.0)
    parser.add_argument("--elo1", type=float, default=10.0)
    parser.add_argument("--max-pairs", type=int, default=2000)
    parser.add_argument("--fixed", action="store_true",
                        help="play all --max-pairs pairs: a match of fixed length, the test only reported")
    parser.add_argument("--concurrency", type=int, default=max(1, (os.cpu_count() or 2) - 1))
    parser.add_argument("--openings", default=DEFAULT_OPENINGS)
    parser.add_argument("--book", help="a book (noon.txt) for both engines; default none")
    parser.add_argument("--pgn", default="match.pgn")
    parser.add_argument("--work", default="match-work", help="directory for the engines' logs")
    parser.add_argument("--referee", default=fairy_stockfish())
    parser.add_argument("--variant", default="crazyhouse")
    parser.add_argument("--max-plies", type=int, default=400, help="a draw beyond this")
    parser.add_argument("--grace", type=float, default=5.0, help="seconds past the clock before a hang")
    parser.add_argument("--max-faults", type=int, default=3)
    args = parser.parse_args(argv)
    if args.a_name == args.b_name:
        parser.error("the two engines need different names")
    if not args.referee:
        parser.error("no Fairy-Stockfish to referee (apt-get install fairy-stockfish, or --referee)")
    if args.elo1 <= args.elo0:
        parser.error("E1 must be above E0")
    if args.b_tc and args.nodes:
        parser.error("--b-tc needs a clock, not --nodes")
    a = entry(args.a_name, args.a, args.a_settings, args.a_option, args.book)
    b = entry(args.b_name, args.b or args.a, args.b_settings, args.b_option, args.book)
    config = {"engines": [a, b], "referee": args.referee, "variant": args.variant,
              "openings": args.openings, "max_plies": args.max_plies, "grace_s": args.grace,
              "position_form": "startpos", "workdir": os.path.abspath(args.work), "event": "match game %d"}
    if args.nodes:
        config.update(nodes=args.nodes, nodes_jitter=args.node_jitter, seed=args.seed)
        limit_text = "%d nodes a move (+-%g %%)" % (args.nodes, 100 * args.node_jitter)
    else:
        config["time_ms"], config["increment_ms"] = args.tc or (10000, 100)
        limit_text = "%g s + %g s" % (config["time_ms"] / 1000.0, config["increment_ms"] / 1000.0)
        if args.b_tc:
            b["time_ms"], b["increment_ms"] = args.b_tc
            limit_text += " (B %g s + %g s)" % (args.b_tc[0] / 1000.0, args.b_tc[1] / 1000.0)
    os.makedirs(config["workdir"], exist_ok=True)
    print("%s (%s%s) against %s (%s%s) at %s, %d games at once" % (
        a["name"], a["command"], ", " + a["settings"] if a.get("settings") else "",
        b["name"], b["command"], ", " + b["settings"] if b.get("settings") else "", limit_text, args.concurrency))
    sys.stdout.flush()
    result = run_match(config, args.elo0, args.elo1, args.max_pairs, args.concurrency, args.max_faults,
                       args.pgn, say=lambda text: print(text, flush=True), fixed=args.fixed)
    return 1 if any(result["faults"].values()) else 0


if __name__ == "__main__":
    sys.exit(main())
