#!/usr/bin/env python3
"""Plays UCI engines against each other, with Fairy-Stockfish as the referee of the rules.

usage: uci_match.py --engine NAME=COMMAND --engine NAME=COMMAND [options]

Each engine is a command line (split as a shell would, run in a directory of its own).
The referee answers "go perft 1" on every position, so every move an engine plays,
opening moves included, is checked against the legal moves; it also tells mate from
stalemate and gives the positions for the repetition rule. The driver keeps the clocks.

A game ends by mate, stalemate, threefold repetition, the ply limit (a draw), or a fault:
an illegal move, a loss on time, a crash, a hang (no answer within the clock and a grace)
or a protocol error. Any fault makes the exit status 1; so does a failed start. The games
go to a PGN file (coordinate moves) and everything to a JSON file.

Options are given per engine by name: --option NAME:OPTION=VALUE (repeatable). With
--ponder NAME the engine ponders on the opponent's time ("go ponder", then "ponderhit" or
"stop"). --probe NAME sends "isready" at a random moment of each of its searches and
measures how long "readyok" takes when it comes before "bestmove".

The driver is also a module: play_match(config) returns the results dictionary.
"""
import argparse
import json
import os
import random
import statistics
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from enginelib import match, openings as opening_book  # noqa: E402
from enginelib.game import pgn_text  # noqa: E402


def read_openings(path):
    """The move lists of a PGN file of coordinate moves."""
    return [o.moves for o in opening_book.read_openings(path)]


def play_match(config):
    """Plays config["games"] games, colours alternating, openings taken in turn."""
    random.seed(config.get("seed", 1))
    openings = opening_book.read_openings(config["openings"]) if config.get("openings") else []
    config = dict(config, event=config.get("event", "uci_match game %d"))
    a, b = config["engines"]
    records = match.play_games(config, match.pairings(a, b, config["games"], openings),
                               config.get("concurrency", 1))
    score, tally = match.tally(records, (a["name"], b["name"]))
    probes = [ms for r in records for ms in r["isready_ms"]]
    faults = [dict(r["fault"], game=r["number"]) for r in records if r["fault"]]
    w, l, d = tally[a["name"]]
    summary = "%s - %s: %s-%s (+%d -%d =%d) in %d games" % (a["name"], b["name"], score[a["name"]],
                                                             score[b["name"]], w, l, d, len(records))
    if probes:
        summary += "; isready during search: %d answers, median %.1f ms, most %.1f ms" % (
            len(probes), statistics.median(probes), max(probes))
    return {"summary": summary, "score": score, "tally": tally, "games": records, "faults": faults,
            "isready_ms": {"count": len(probes), "median": statistics.median(probes) if probes else None,
                           "max": max(probes) if probes else None}}


def named(text, what):
    name, sep, rest = text.partition("=" if what == "engine" else ":")
    if not sep or not name or not rest:
        raise argparse.ArgumentTypeError("expected NAME%sVALUE, got %r" % ("=" if what == "engine" else ":", text))
    return name, rest


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--engine", action="append", required=True, type=lambda t: named(t, "engine"),
                        help="NAME=COMMAND, given twice")
    parser.add_argument("--option", action="append", default=[], type=lambda t: named(t, "option"),
                        help="NAME:OPTION=VALUE")
    parser.add_argument("--ponder", action="append", default=[], help="an engine that ponders")
    parser.add_argument("--probe", action="append", default=[], help="an engine whose isready is timed")
    parser.add_argument("--referee", default="/usr/games/fairy-stockfish")
    parser.add_argument("--variant", default="crazyhouse")
    parser.add_argument("--games", type=int, default=2)
    parser.add_argument("--time", type=float, default=10.0, help="seconds per side")
    parser.add_argument("--inc", type=float, default=0.1, help="seconds added per move")
    parser.add_argument("--openings", help="PGN file of opening moves in coordinate form")
    parser.add_argument("--max-plies", type=int, default=400)
    parser.add_argument("--grace", type=float, default=5.0, help="seconds past the clock before a hang")
    parser.add_argument("--concurrency", type=int, default=1)
    parser.add_argument("--position-form", choices=("startpos", "fen", "alternate"), default="startpos")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--workdir", default="uci-match")
    args = parser.parse_args(argv)
    if len(args.engine) != 2 or args.engine[0][0] == args.engine[1][0]:
        parser.error("give exactly two engines with different names")
    entries = []
    for name, command in args.engine:
        options = {}
        for owner, setting in args.option:
            if owner == name:
                option, _, value = setting.partition("=")
                options[option] = value
        entries.append({"name": name, "command": command, "options": options, "ponder": name in args.ponder,
                      "probe": name in args.probe})
    config = {"engines": entries, "referee": args.referee, "variant": args.variant, "games": args.games,
              "time_ms": int(args.time * 1000), "increment_ms": int(args.inc * 1000), "openings": args.openings,
              "max_plies": args.max_plies, "grace_s": args.grace, "concurrency": args.concurrency,
              "position_form": args.position_form, "seed": args.seed, "workdir": os.path.abspath(args.workdir)}
    os.makedirs(config["workdir"], exist_ok=True)
    results = play_match(config)
    with open(os.path.join(config["workdir"], "results.json"), "w") as f:
        json.dump(results, f, indent=1)
    with open(os.path.join(config["workdir"], "games.pgn"), "w") as f:
        for game in results["games"]:
            f.write(pgn_text(game))
    for game in results["games"]:
        print("game %d: %s - %s %s {%s} %d plies" % (game["number"], game["white"], game["black"], game["result"],
                                                    game["reason"], game["plies"]))
    for fault in results["faults"]:
        print("FAULT in game %(game)d: %(engine)s: %(kind)s: %(detail)s" % fault)
    print(results["summary"])
    return 1 if results["faults"] else 0


if __name__ == "__main__":
    sys.exit(main())
