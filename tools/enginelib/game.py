"""One game between two UCI engines, every move checked by the referee.

An engine entry is a dict: name, command, and optionally options (name -> value),
ponder and probe (True/False); also a settings file (settings), copied as the engine's
start-up file into its private directory, and other data files (data_files, e.g. a
book), copied there by their names; with either, or with private_data true,
DB_DIRECTORY names that directory for the engine, so that no data file comes from the
caller's DB_DIRECTORY. The config says how to play:

  variant, referee (command), workdir, max_plies, grace_s (past the clock before a hang),
  position_form ("startpos", "fen" or "alternate": startpos in odd games),
  time_ms and increment_ms for a clock (an engine entry's own time_ms and increment_ms,
  when given, are its clock instead: time odds), or nodes for a fixed count per move
  (then node_move_s bounds one move; nodes_jitter, a fraction, varies the count by up to
  that much from pair to pair, the same in both games of a pair and drawn from seed and the
  pair's number: deterministic engines would otherwise replay each opening's pair exactly),
  event (the PGN's Event, "%d" for the number).

play_game() returns the game's record: result, reason, moves, the fault if any (the
engine at fault loses; a fault of the referee leaves "*"), isready times, the clocks;
pgn_text() writes it as PGN. Engines are started fresh for each game and always stopped.
"""
import os
import random
import shutil
import time

from . import pgn
from .openings import Opening
from .process import EngineError
from .referee import Referee, repetition_key, verdict
from .uci import START_FEN, UciEngine, go_line, position_line

STOP_ANSWER_S = 5.0
QUIT_WAIT_S = 3.0
NODE_MOVE_S = 60.0
SETTINGS_NAME = "qv-4kR9.ini"


class UciPlayer(UciEngine):
    def __init__(self, entry, workdir):
        env = None
        if entry.get("settings") or entry.get("data_files") or entry.get("private_data"):
            os.makedirs(workdir, exist_ok=True)
            if entry.get("settings"):
                shutil.copyfile(entry["settings"], os.path.join(workdir, SETTINGS_NAME))
            for path in entry.get("data_files", ()):
                shutil.copyfile(path, os.path.join(workdir, os.path.basename(path)))
            env = dict(os.environ, DB_DIRECTORY=os.path.abspath(workdir))
        super().__init__(entry["name"], entry["command"], workdir, env=env)
        self.ponder = entry.get("ponder", False)
        self.probe = entry.get("probe", False)
        self.options = dict(entry.get("options", {}))
        if self.ponder:
            self.options.setdefault("Ponder", "true")


class Game:
    def __init__(self, config, number, white, black, opening):
        self.config, self.number = config, number
        self.entries = [white, black]
        if not isinstance(opening, Opening):
            opening = Opening(START_FEN, list(opening), "")
        self.start_fen, self.opening = opening.fen, list(opening.moves)
        self.black_first = self.start_fen.split()[1:2] == ["b"]
        self.moves = []
        self.nodes = config.get("nodes")
        if self.nodes and config.get("nodes_jitter"):
            draw = random.Random("%s/%d" % (config.get("seed", 1), (number + 1) // 2))
            spread = config["nodes_jitter"]
            self.nodes = max(1, int(round(self.nodes * (1 + draw.uniform(-spread, spread)))))
        self.clock = [e.get("time_ms", config.get("time_ms", 0)) for e in self.entries]
        self.increment = [0 if self.nodes else e.get("increment_ms", config.get("increment_ms", 0))
                          for e in self.entries]
        self.result, self.reason, self.fault = "*", "", None
        self.probes = []
        self.form = config.get("position_form", "startpos")
        if self.form == "alternate":
            self.form = "startpos" if number % 2 else "fen"
        self.pondering = None  # (side, expected move) while one ponders

    def workdir(self, name):
        return os.path.join(self.config["workdir"], "game-%03d" % self.number, name)

    def play(self):
        engines, referee = [], None
        try:
            referee = Referee(self.config["referee"], self.workdir("referee"),
                              self.config["variant"]).start()
            for entry in self.entries:
                e = UciPlayer(entry, self.workdir(entry["name"]))
                engines.append(e)
                e.start().handshake(self.config["variant"], e.options)
            for e in engines:
                e.new_game()
            self.loop(engines, referee)
        except EngineError as fault:
            self.fault = {"engine": fault.engine, "kind": fault.kind, "detail": fault.detail}
            self.reason = "%s %s" % (fault.engine, fault.kind)
            names = [e["name"] for e in self.entries]
            loser = names.index(fault.engine) if fault.engine in names else None
            self.result = "*" if loser is None else ("0-1" if loser == 0 else "1-0")
        finally:
            for p in engines + ([referee] if referee else []):
                if p.proc is not None:
                    p.stop(QUIT_WAIT_S)
            for e in engines:
                for line in e.sanitizer_lines():
                    if not self.fault:
                        self.fault = {"engine": e.name, "kind": "sanitizer", "detail": line.strip()}
        return self.record()

    def side(self):
        """0 when white is to move."""
        return (len(self.moves) + self.black_first) % 2

    def loop(self, engines, referee):
        seen = {}
        for move in self.opening:
            legal, _, _ = referee.look(self.start_fen, self.moves)
            if move not in legal:
                raise EngineError("referee", "opening", "%s is no legal move after %s" % (move, self.moves))
            self.moves.append(move)
        while True:
            legal, fen, checked = referee.look(self.start_fen, self.moves)
            side = self.side()
            over = verdict(legal, checked, side == 0)
            if over:
                self.end(*over)
                return
            key = repetition_key(fen)
            seen[key] = seen.get(key, 0) + 1
            if seen[key] >= 3:
                self.end("1/2-1/2", "threefold repetition")
                return
            if len(self.moves) >= self.config["max_plies"]:
                self.end("1/2-1/2", "ply limit")
                return
            move = self.turn(engines, side)
            if move not in legal:
                raise EngineError(engines[side].name, "illegal move", "%s after %s" % (move, " ".join(self.moves)))
            self.moves.append(move)
            self.clock[side] += self.increment[side]

    def go(self, ponder=False):
        return go_line(self.clock, self.increment, nodes=self.nodes, ponder=ponder)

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
        if not self.nodes:
            self.clock[side] -= int(round((at - started) * 1000))
            if self.clock[side] < 0:
                raise EngineError(e.name, "time forfeit", "%d ms over at ply %d" % (-self.clock[side], len(self.moves) + 1))
        words = line.split()
        move = words[1] if len(words) > 1 else "(none)"
        if e.ponder and not self.nodes and len(words) >= 4 and words[2] == "ponder":
            self.begin_ponder(e, side, move, words[3])
        return move

    def start_search(self, e):
        e.send(position_line(self.start_fen, self.moves, self.form))
        e.send(self.go())
        return time.monotonic()

    # The clocks sent are those after the move, with its increment.
    def begin_ponder(self, e, side, move, expected):
        clock = list(self.clock)
        self.clock[side] += self.increment[side]
        e.send(position_line(self.start_fen, self.moves + [move, expected], self.form))
        e.send(self.go(ponder=True))
        self.clock = clock
        self.pondering = (side, expected)

    def await_move(self, e, side, started):
        if self.nodes:
            deadline = started + self.config.get("node_move_s", NODE_MOVE_S) + self.config["grace_s"]
        else:
            deadline = started + max(self.clock[side], 0) / 1000.0 + self.config["grace_s"]
        probe_at = started + random.uniform(0.005, 0.05) if e.probe else None
        probe_sent = None
        while True:
            wait_until = min(deadline, probe_at) if probe_at else deadline
            try:
                at, line = e.read(wait_until)
            except EngineError as fault:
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
        return {"number": self.number, "white": self.entries[0]["name"], "black": self.entries[1]["name"],
                "start_fen": self.start_fen, "opening": self.opening, "moves": self.moves,
                "plies": len(self.moves), "result": self.result, "reason": self.reason, "fault": self.fault,
                "isready_ms": self.probes, "clock_ms": self.clock, "nodes": self.nodes, "position_form": self.form,
                "event": self.config.get("event", "game %d") % self.number,
                "variant": self.config["variant"]}


def play_game(config, number, white, black, opening=()):
    return Game(config, number, white, black, opening).play()


def pgn_text(game):
    tags = [("Event", game.get("event", "game %d" % game["number"])), ("White", game["white"]),
            ("Black", game["black"]), ("Result", game["result"]), ("Variant", game.get("variant", "crazyhouse")),
            ("Termination", game["reason"])]
    fen = game.get("start_fen", START_FEN)
    fields = fen.split()
    if fen != START_FEN:
        tags += [("SetUp", "1"), ("FEN", fen)]
    return pgn.game_text(tags, game["moves"], game["result"], black_first=fields[1:2] == ["b"],
                         first_number=int(fields[5]) if len(fields) > 5 and fields[5].isdigit() else 1)


def score_of(result, white):
    """What a result gives the white (white=True) or the black player: 1, 0.5, 0 or None."""
    points = {"1-0": 1.0, "0-1": 0.0, "1/2-1/2": 0.5}.get(result)
    return points if points is None or white else 1.0 - points
