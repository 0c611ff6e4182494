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
import queue
import random
import shlex
import statistics
import subprocess
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True

START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1"
HANDSHAKE_S = 15.0
STOP_ANSWER_S = 5.0
QUIT_WAIT_S = 3.0


class Fault(Exception):
    """Something an engine did wrong; ends the game and fails the match."""

    def __init__(self, engine, kind, detail):
        super().__init__("%s: %s: %s" % (engine, kind, detail))
        self.engine, self.kind, self.detail = engine, kind, detail


class UciProcess:
    """One UCI program on pipes, its output read by a thread into a queue of lines."""

    def __init__(self, name, command, workdir):
        self.name = name
        os.makedirs(workdir, exist_ok=True)
        self.log = open(os.path.join(workdir, "io.log"), "w")
        self.errors = open(os.path.join(workdir, "stderr.txt"), "w+")
        self.started = time.monotonic()
        try:
            self.proc = subprocess.Popen(shlex.split(command), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                         stderr=self.errors, cwd=workdir, text=True, bufsize=1)
        except OSError as error:
            raise Fault(name, "start", str(error))
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put((time.monotonic(), line.rstrip("\r\n")))
        self.lines.put((time.monotonic(), None))

    def note(self, direction, text):
        self.log.write("%9.3f %s %s\n" % (time.monotonic() - self.started, direction, text))
        self.log.flush()

    def send(self, text):
        self.note(">", text)
        try:
            self.proc.stdin.write(text + "\n")
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            raise Fault(self.name, "crash", "its input closed while sending %r" % text)

    def read(self, deadline):
        """(arrival time, line) by the monotonic deadline; a Fault on end of output or timeout."""
        left = deadline - time.monotonic()
        try:
            at, line = self.lines.get(timeout=max(left, 0.0))
        except queue.Empty:
            raise Fault(self.name, "hang", "no answer within %.1f s" % max(left, 0.0))
        if line is None:
            self.lines.put((at, None))
            raise Fault(self.name, "crash", "output ended (exit status %s)" % self.proc.poll())
        self.note("<", line)
        return at, line

    def read_until(self, prefix, seconds):
        deadline = time.monotonic() + seconds
        while True:
            at, line = self.read(deadline)
            if line.split()[:1] == [prefix]:
                return at, line

    def stderr_text(self):
        self.errors.flush()
        self.errors.seek(0)
        return self.errors.read()

    def close(self):
        if self.proc.poll() is None:
            try:
                self.send("quit")
            except Fault:
                pass
            try:
                self.proc.wait(QUIT_WAIT_S)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()


class Engine(UciProcess):
    def __init__(self, engine_spec, workdir, variant):
        super().__init__(engine_spec["name"], engine_spec["command"], workdir)
        self.ponder = engine_spec.get("ponder", False)
        self.probe = engine_spec.get("probe", False)
        self.send("uci")
        self.read_until("uciok", HANDSHAKE_S)
        self.send("setoption name UCI_Variant value %s" % variant)
        options = dict(engine_spec.get("options", {}))
        if self.ponder:
            options.setdefault("Ponder", "true")
        for option, value in options.items():
            self.send("setoption name %s value %s" % (option, value))
        self.ready(HANDSHAKE_S)

    def ready(self, seconds):
        self.send("isready")
        self.read_until("readyok", seconds)


class Referee(UciProcess):
    """Fairy-Stockfish asked for the legal moves, the FEN and the checkers of a position."""

    def __init__(self, command, workdir, variant):
        super().__init__("referee", command, workdir)
        self.send("uci")
        self.read_until("uciok", HANDSHAKE_S)
        self.send("setoption name UCI_Variant value %s" % variant)

    def look(self, start_fen, moves):
        self.send(position_line(start_fen, moves))
        self.send("go perft 1")
        legal = set()
        while True:
            _, line = self.read(time.monotonic() + HANDSHAKE_S)
            if line.startswith("Nodes searched"):
                break
            head, _, count = line.partition(":")
            if count.strip().isdigit():
                legal.add(head.strip())
        self.send("d")
        fen, checked = None, False
        while True:
            _, line = self.read(time.monotonic() + HANDSHAKE_S)
            if line.startswith("Fen:"):
                fen = line[4:].strip()
            elif line.startswith("Checkers:"):
                checked = bool(line[9:].strip())
                break
        return legal, fen, checked


def position_line(start_fen, moves, form="startpos"):
    head = "position startpos" if form == "startpos" and start_fen == START_FEN else "position fen " + start_fen
    return head + (" moves " + " ".join(moves) if moves else "")


def read_openings(path):
    """The move lists of a PGN file: coordinate moves, no comments or variations."""
    openings, moves = [], []
    with open(path) as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                if line.startswith("[Event ") and moves:
                    openings.append(moves)
                    moves = []
                continue
            for token in line.split():
                token = token.split(".")[-1]
                if token and token not in ("*", "1-0", "0-1", "1/2-1/2"):
                    moves.append(token)
    if moves:
        openings.append(moves)
    return openings


class Game:
    def __init__(self, config, number, white, black, opening):
        self.config, self.number = config, number
        self.specs = [white, black]
        self.opening = opening
        self.moves = []
        self.clock = [config["time_ms"], config["time_ms"]]
        self.result, self.reason, self.fault = "*", "", None
        self.probes = []
        self.form = config["position_form"]
        if self.form == "alternate":
            self.form = "startpos" if number % 2 else "fen"
        self.pondering = None  # (engine index, expected move) while one ponders

    def workdir(self, name):
        return os.path.join(self.config["workdir"], "game-%03d" % self.number, name)

    def play(self):
        engines, referee = [], None
        try:
            referee = Referee(self.config["referee"], self.workdir("referee"), self.config["variant"])
            for engine_spec in self.specs:
                engines.append(Engine(engine_spec, self.workdir(engine_spec["name"]), self.config["variant"]))
            for e in engines:
                e.send("ucinewgame")
                e.ready(HANDSHAKE_S)
            self.loop(engines, referee)
        except Fault as fault:
            self.fault = {"engine": fault.engine, "kind": fault.kind, "detail": fault.detail}
            self.reason = "%s %s" % (fault.engine, fault.kind)
            loser = [s["name"] for s in self.specs].index(fault.engine) if fault.engine != "referee" else None
            self.result = "*" if loser is None else ("0-1" if loser == 0 else "1-0")
        finally:
            for p in engines + ([referee] if referee else []):
                p.close()
            for e in engines:
                for line in e.stderr_text().splitlines():
                    if ("Sanitizer" in line or "runtime error" in line) and not self.fault:
                        self.fault = {"engine": e.name, "kind": "sanitizer", "detail": line.strip()}
        return self.record()

    def loop(self, engines, referee):
        seen = {}
        for move in self.opening:
            legal, _, _ = referee.look(START_FEN, self.moves)
            if move not in legal:
                raise Fault("referee", "opening", "%s is no legal move after %s" % (move, self.moves))
            self.moves.append(move)
        while True:
            legal, fen, checked = referee.look(START_FEN, self.moves)
            side = len(self.moves) % 2
            if not legal:
                self.end(("0-1" if side == 0 else "1-0") if checked else "1/2-1/2", "checkmate" if checked else "stalemate")
                return
            key = " ".join(fen.split()[:4])
            seen[key] = seen.get(key, 0) + 1
            if seen[key] >= 3:
                self.end("1/2-1/2", "threefold repetition")
                return
            if len(self.moves) >= self.config["max_plies"]:
                self.end("1/2-1/2", "ply limit")
                return
            move = self.turn(engines, side)
            if move not in legal:
                raise Fault(engines[side].name, "illegal move", "%s after %s" % (move, " ".join(self.moves)))
            self.moves.append(move)
            self.clock[side] += self.config["increment_ms"]

    def go_line(self, ponder=False):
        c, inc = self.clock, self.config["increment_ms"]
        return "go %swtime %d btime %d winc %d binc %d" % ("ponder " if ponder else "", max(c[0], 0),
                                                          max(c[1], 0), inc, inc)

    def turn(self, engines, side):
        e = engines[side]
        if self.pondering and self.pondering[0] == side:
            expected = self.pondering[1]
            self.pondering = None
            if self.moves[-1] == expected:
                e.send("ponderhit")
                started = time.monotonic()
            else:
                e.send("stop")
                e.read_until("bestmove", STOP_ANSWER_S)
                started = self.start_search(e)
        else:
            started = self.start_search(e)
        at, line = self.await_move(e, side, started)
        self.clock[side] -= int(round((at - started) * 1000))
        if self.clock[side] < 0:
            raise Fault(e.name, "time forfeit", "%d ms over at ply %d" % (-self.clock[side], len(self.moves) + 1))
        words = line.split()
        move = words[1] if len(words) > 1 else "(none)"
        if e.ponder and len(words) >= 4 and words[2] == "ponder":
            self.begin_ponder(e, side, move, words[3])
        return move

    def start_search(self, e):
        e.send(position_line(START_FEN, self.moves, self.form))
        e.send(self.go_line())
        return time.monotonic()

    # The clocks sent are those after the move, with its increment.
    def begin_ponder(self, e, side, move, expected):
        clock = list(self.clock)
        self.clock[side] += self.config["increment_ms"]
        e.send(position_line(START_FEN, self.moves + [move, expected], self.form))
        e.send(self.go_line(ponder=True))
        self.clock = clock
        self.pondering = (side, expected)

    def await_move(self, e, side, started):
        deadline = started + max(self.clock[side], 0) / 1000.0 + self.config["grace_s"]
        probe_at = started + random.uniform(0.005, 0.05) if e.probe else None
        probe_sent = None
        while True:
            wait_until = min(deadline, probe_at) if probe_at else deadline
            try:
                at, line = e.read(wait_until)
            except Fault as fault:
                if probe_at and fault.kind == "hang" and time.monotonic() < deadline:
                    e.send("isready")
                    probe_sent, probe_at = time.monotonic(), None
                    continue
                raise
            word = line.split()[:1]
            if word == ["readyok"] and probe_sent:
                self.probes.append((at - probe_sent) * 1000.0)
                probe_sent = None
            elif word == ["bestmove"]:
                if probe_sent:
                    e.read_until("readyok", STOP_ANSWER_S)
                return at, line

    def end(self, result, reason):
        self.result, self.reason = result, reason

    def record(self):
        return {"number": self.number, "white": self.specs[0]["name"], "black": self.specs[1]["name"],
                "opening": self.opening, "moves": self.moves, "plies": len(self.moves), "result": self.result,
                "reason": self.reason, "fault": self.fault, "isready_ms": self.probes,
                "clock_ms": self.clock, "position_form": self.form}


def pgn_text(game):
    tags = [("Event", "uci_match game %d" % game["number"]), ("White", game["white"]), ("Black", game["black"]),
            ("Result", game["result"]), ("Variant", "crazyhouse"), ("Termination", game["reason"])]
    out = ["[%s \"%s\"]" % tag for tag in tags]
    body = []
    for i, move in enumerate(game["moves"]):
        body.append(("%d. " % (i // 2 + 1) if i % 2 == 0 else "") + move)
    out.append("")
    out.append(" ".join(body + [game["result"]]))
    return "\n".join(out) + "\n\n"


def play_match(config):
    """Plays config["games"] games, colours alternating, openings taken in turn."""
    random.seed(config.get("seed", 1))
    openings = read_openings(config["openings"]) if config.get("openings") else [[]]
    a, b = config["engines"]
    games = []
    for n in range(config["games"]):
        white, black = (a, b) if n % 2 == 0 else (b, a)
        games.append(Game(config, n + 1, white, black, openings[(n // 2) % len(openings)]))
    with ThreadPoolExecutor(max_workers=max(1, config.get("concurrency", 1))) as pool:
        records = list(pool.map(lambda g: g.play(), games))
    score = {a["name"]: 0.0, b["name"]: 0.0}
    tally = {a["name"]: [0, 0, 0], b["name"]: [0, 0, 0]}  # wins, losses, draws
    for r in records:
        if r["result"] == "1/2-1/2":
            for name in (r["white"], r["black"]):
                score[name] += 0.5
                tally[name][2] += 1
        elif r["result"] in ("1-0", "0-1"):
            winner, loser = (r["white"], r["black"]) if r["result"] == "1-0" else (r["black"], r["white"])
            score[winner] += 1
            tally[winner][0] += 1
            tally[loser][1] += 1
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
    specs = []
    for name, command in args.engine:
        options = {}
        for owner, setting in args.option:
            if owner == name:
                option, _, value = setting.partition("=")
                options[option] = value
        specs.append({"name": name, "command": command, "options": options, "ponder": name in args.ponder,
                      "probe": name in args.probe})
    config = {"engines": specs, "referee": args.referee, "variant": args.variant, "games": args.games,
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
