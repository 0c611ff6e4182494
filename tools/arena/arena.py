#!/usr/bin/env python3
"""A local bughouse arena: two boards, four xboard (CECP) engines, fed the way a chess
server's engine interface (xboard's zippy mode) feeds them. See README.md beside this file.

  python3 arena.py --engine A1=/path/quorvanel --engine A2=/path/quorvanel \\
                   --engine B1=/usr/games/sjeng --engine B2=/usr/games/sjeng \\
                   --games 2 --time 60 --inc 0 --out /tmp/arena-run --fail-on-fault all
"""

import argparse
import json
import os
import queue
import re
import shlex
import shutil
import sys
from collections import Counter

sys.dont_write_bytecode = True  # keep the source tree clean of __pycache__
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from enginelib import rules  # noqa: E402
from enginelib.cecp import CecpEngine  # noqa: E402
from enginelib.process import now  # noqa: E402
from enginelib.rules import BLACK, WHITE, Bughouse, move_text, other  # noqa: E402

CLAIMS = ("1-0", "0-1", "1/2-1/2", "*")
SITTING_WORDS = ("sitting", "frozen")
# Sjeng's answer to "sit" says it is sitting too, in words of its own.
SITTING_PHRASES = ("ok, i sit",)
PTELL_CAP = 1000  # per engine and game: two engines answering each other forever stop here


def usage_error(message):
    print("arena.py: " + message, file=sys.stderr)
    sys.exit(2)


def first_word(text):
    words = text.split()
    return re.sub(r"[^\w@-]+$", "", words[0].lower()) if words else ""


class Engine(CecpEngine):
    """One engine of the game, its lines going to the game's shared inbox."""

    def __init__(self, name, command, team, workdir, logdir, t0, inbox):
        super().__init__(name, command, workdir, io_log=os.path.join(logdir, name + ".io.log"),
                         stderr_log=os.path.join(logdir, name + ".stderr.log"), inbox=inbox, t0=t0)
        self.team = team
        self.start()
        self.last_output = now()
        self.last_ptell = None  # (time, text) of the last message to the partner
        self.ptell_count = 0
        self.board = self.colour = None

    def send(self, line):
        return False if self.eof else super().send(line)


class GameOver(Exception):
    pass


class Game:
    """One bughouse game: both boards, four engines, the clocks and the record."""

    def __init__(self, number, seats, series):
        self.number = number
        self.seats = seats  # {"A": {"w": name, "b": name}, "B": {...}}
        self.s = series
        self.match = Bughouse()
        self.base_ms = int(series.args.time * 1000)
        self.inc_ms = int(series.args.inc * 1000)
        self.clock = {b: {WHITE: self.base_ms, BLACK: self.base_ms} for b in rules.BOARDS}
        self.turn_started = {}
        self.moves = []
        self.ptells = []
        self.tellics = []
        self.claims = []
        self.faults = []
        self.complaints = []
        self.result = None
        self.flag = None
        self.engines = {}
        self.events = []  # lines for the text record, in order

    # ---- helpers
    def t(self):
        return now() - self.t0

    def seat_engine(self, board, colour):
        return self.engines[self.seats[board][colour]]

    def partner_of(self, e):
        return self.seat_engine(rules.Bughouse.other_board(e.board), other(e.colour))

    def remaining(self, board, colour, at):
        ms = self.clock[board][colour]
        if self.match.boards[board].turn == colour and board in self.turn_started:
            ms -= (at - self.turn_started[board]) * 1000
        return ms

    def fault(self, e, kind, detail):
        self.faults.append({"engine": e.name, "team": e.team, "kind": kind, "detail": detail,
                            "t": round(self.t(), 3)})
        self.events.append("%8.2f  fault  %s %s: %s" % (self.t(), e.name, kind, detail))

    def end(self, winner, reason, detail, board=None, loser=None):
        if self.result is None:
            self.result = {"winner": winner, "reason": reason, "detail": detail, "board": board,
                           "loser_engine": loser, "t": round(self.t(), 3)}
        raise GameOver()

    def lose(self, e, reason, detail):
        self.end(self.s.other_team(e.team), reason, detail, e.board, e.name)

    # ---- start
    def start_engines(self):
        args = self.s.args
        self.logdir = os.path.join(args.out, "game-%03d" % self.number)
        os.makedirs(self.logdir, exist_ok=True)
        self.t0 = now()
        self.inbox = queue.Queue()
        for board in rules.BOARDS:
            for colour in (WHITE, BLACK):
                name = self.seats[board][colour]
                workdir = os.path.join(args.out, "work", name)
                os.makedirs(workdir, exist_ok=True)
                e = Engine(name, self.s.commands[name], self.s.team_of[name], workdir, self.logdir,
                           self.t0, self.inbox)
                e.board, e.colour = board, colour
                self.engines[name] = e
        for e in self.engines.values():
            e.begin_handshake()

    def handshake(self):
        """Features for up to feature_timeout seconds (longer after done=0), then ping."""
        args = self.s.args

        def waiting():
            out = []
            for e in self.engines.values():
                state = e.handshake_state(args.feature_timeout, args.done0_timeout)
                if state == "wait":
                    out.append(e)
                elif state == "stall":
                    self.fault(e, "stall", "no feature done=1 within %gs of done=0" % args.done0_timeout)
                    self.lose(e, "stall", "%s did not finish its feature list" % e.name)
            return out

        while waiting():
            self.pump(0.05)
        for e in self.engines.values():
            variants = e.features.get("variants")
            if variants is not None and "bughouse" not in variants.split(","):
                self.fault(e, "protocol", "variants=%s lacks bughouse" % variants)
                self.lose(e, "crash", "%s does not play bughouse" % e.name)
        pings = {}
        for i, e in enumerate(self.engines.values()):
            if e.features.get("ping") == "1":
                pings[e.name] = str(1000 + i)
                e.send("ping " + pings[e.name])
        self.pongs = set()
        deadline = now() + args.ping_timeout
        while any(n not in self.pongs for n in pings) and now() < deadline:
            self.pump(0.05, pings)
        for n in pings:
            if n not in self.pongs:
                e = self.engines[n]
                self.fault(e, "stall", "no pong within %gs" % args.ping_timeout)
                self.lose(e, "stall", "%s did not answer ping" % n)

    def setup(self):
        args = self.s.args
        minutes = int(args.time) // 60
        seconds = args.time - minutes * 60
        level_base = str(minutes) if seconds == 0 else "%d:%02d" % (minutes, seconds)
        for e in self.engines.values():
            opponent = self.seat_engine(e.board, other(e.colour))
            e.send("new")
            e.send("variant bughouse")
            e.send("level 0 %s %s" % (level_base, "%g" % args.inc))
            e.send("hard" if args.ponder else "easy")
            if args.post:
                e.send("post")
            if e.features.get("ics") == "1":
                e.send("ics localhost")
            if e.features.get("name") == "1":
                e.send("name " + opponent.name)
            e.send("partner " + self.partner_of(e).name)
        for e in self.engines.values():
            e.send("holding [] []")
        start = now()
        for board in rules.BOARDS:
            self.turn_started[board] = start
            for colour in (WHITE, BLACK):
                e = self.seat_engine(board, colour)
                self.send_clocks(e, start)
            self.seat_engine(board, WHITE).send("go")

    def send_clocks(self, e, at):
        mine = max(0, self.remaining(e.board, e.colour, at))
        theirs = max(0, self.remaining(e.board, other(e.colour), at))
        e.send("time %d" % (mine // 10))
        e.send("otim %d" % (theirs // 10))

    # ---- the loop
    def pump(self, timeout, pings=None):
        batch = []
        try:
            batch.append(self.inbox.get(timeout=timeout))
            while True:
                batch.append(self.inbox.get_nowait())
        except queue.Empty:
            pass
        for i, (e, at, line) in enumerate(batch):
            if line is None:
                e.eof = True
                code = e.exit_status()
                self.fault(e, "crash", "process ended (exit status %s)" % code)
                self.lose(e, "crash", "%s crashed" % e.name)
            e.last_output = at
            try:
                self.handle_line(e, line, at, pings)
            except GameOver:
                self.late_claims(e, [ln for f, _, ln in batch[i + 1:] if f is e and ln is not None])
                raise
        for e in self.engines.values():
            if e.backlog_age() > self.s.args.stall_timeout:
                self.fault(e, "stall", "stopped reading its input for %gs" % self.s.args.stall_timeout)
                self.lose(e, "stall", "%s stopped reading" % e.name)

    def check_flags(self, at):
        for board in rules.BOARDS:
            colour = self.match.boards[board].turn
            if self.remaining(board, colour, at) < 0:
                self.flag_fall(board, colour, at)

    def flag_fall(self, board, colour, at):
        e = self.seat_engine(board, colour)
        pos = self.match.boards[board]
        last = e.last_ptell[1] if e.last_ptell else None
        word = first_word(last) if last else ""
        self.flag = {"engine": e.name, "team": e.team, "board": board, "colour": colour,
                     "last_ptell": last,
                     "last_ptell_age": round(at - e.last_ptell[0], 3) if e.last_ptell else None,
                     "announced_sitting": word in SITTING_WORDS or
                     bool(last and last.lower().startswith(SITTING_PHRASES)),
                     "asked_partner_to_sit": word == "sit",
                     "had_legal_move": bool(pos.legal_moves()),
                     "silent_seconds": round(at - e.last_output, 3)}
        self.clock[board][colour] = self.remaining(board, colour, at)
        self.lose(e, "flag", "%s (%s on board %s) ran out of time" % (e.name, colour, board))

    def play(self):
        limit = self.s.args.max_game_seconds
        while True:
            at = now()
            self.check_flags(at)
            if at - self.t0 > limit:
                self.end(None, "limit", "game longer than %gs" % limit)
            wait = 0.5
            for board in rules.BOARDS:
                colour = self.match.boards[board].turn
                wait = min(wait, self.remaining(board, colour, at) / 1000 + 0.001)
            self.pump(max(wait, 0.001))

    # ---- engine output
    def handle_line(self, e, line, at, pings=None):
        words = line.split()
        if not words:
            return
        cmd = words[0]
        if cmd == "feature":
            self.handle_features(e, line)
        elif cmd == "pong":
            if pings and len(words) > 1 and pings.get(e.name) == words[1]:
                self.pongs.add(e.name)
        elif cmd == "move" and len(words) > 1:
            self.handle_move(e, words[1], at)
        elif cmd in ("tellics", "tellicsnoalias"):
            self.handle_tellics(e, line.split(None, 1)[1] if len(words) > 1 else "", at)
        elif cmd == "resign":
            self.lose(e, "resign", "%s resigned" % e.name)
        elif cmd in CLAIMS:
            self.record_claim(e, line, at)
        elif line.startswith("Illegal move") or cmd.startswith("Error"):
            self.complaints.append({"engine": e.name, "text": line, "t": round(at - self.t0, 3)})
            self.fault(e, "protocol", line)
        elif cmd == "telluser" or cmd == "tellusererror":
            self.tellics.append({"engine": e.name, "text": line, "t": round(at - self.t0, 3)})

    def record_claim(self, e, line, at, late=False):
        """Engines' result claims are kept to compare with the arena's verdict, also those
        that come in answer to the game-ending move."""
        self.claims.append({"engine": e.name, "text": line, "t": round(at - self.t0, 3),
                            "after_end": late or self.result is not None})
        self.events.append("%8.2f  claim  %s: %s" % (at - self.t0, e.name, line))

    def late_claims(self, e, lines):
        for line in lines:
            if line.split()[:1] and line.split()[0] in CLAIMS:
                self.record_claim(e, line, now(), late=True)

    def handle_features(self, e, line):
        e.take_features(line)

    def handle_tellics(self, e, text, at):
        stamp = round(at - self.t0, 3)
        words = text.split()
        if not words:
            return
        partner = self.partner_of(e)
        if words[0] == "ptell" or (words[0] == "tell" and len(words) > 1 and words[1] == partner.name):
            skip = 1 if words[0] == "ptell" else 2
            parts = text.split(None, skip)
            message = parts[skip] if len(parts) > skip else ""
            e.last_ptell = (at, message)
            e.ptell_count += 1
            self.ptells.append({"from": e.name, "to": partner.name, "text": message, "t": stamp,
                                "game_on": self.result is None})
            self.events.append("%8.2f  ptell  %s -> %s: %s" % (stamp, e.name, partner.name, message))
            if e.ptell_count <= PTELL_CAP:
                partner.send("ptell " + message)
            return
        self.tellics.append({"engine": e.name, "text": text, "t": stamp})
        if words[0] == "resign" and self.result is None and self.turn_started:
            self.lose(e, "resign", "%s resigned (tellics)" % e.name)

    def handle_move(self, e, word, at):
        if self.result is not None or not self.turn_started:
            return
        board = e.board
        pos = self.match.boards[board]
        if pos.turn != e.colour:
            self.fault(e, "illegal", "move %s while not on move" % word)
            self.lose(e, "illegal", "%s moved %s out of turn on board %s" % (e.name, word, board))
        if self.remaining(board, e.colour, at) < 0:
            self.flag_fall(board, e.colour, at)
        move = pos.parse_move(word)
        if move is None:
            self.fault(e, "illegal", "move %s in %s" % (word, pos.fen()))
            self.lose(e, "illegal", "%s played illegal %s on board %s" % (e.name, word, board))
        left = self.remaining(board, e.colour, at) + self.inc_ms
        self.clock[board][e.colour] = left
        self.turn_started[board] = at
        captured = self.match.play(board, move)
        text = move_text(move)
        stamp = at - self.t0
        self.moves.append({"board": board, "ply": len([m for m in self.moves if m["board"] == board]) + 1,
                           "colour": e.colour, "engine": e.name, "move": text,
                           "captured": captured, "clock_ms": int(left), "t": round(stamp, 3)})
        self.events.append("%8.2f  %s %s %-6s %-7s %7.2f%s" % (
            stamp, board, e.colour, e.name, text, left / 1000,
            "  (x%s to board %s)" % (captured, Bughouse.other_board(board)) if captured else ""))
        opponent = self.seat_engine(board, other(e.colour))
        self.send_clocks(opponent, at)
        opponent.send(("usermove " if opponent.features.get("usermove") == "1" else "") + text)
        for board_name in rules.BOARDS:
            report = self.match.holding_text(board_name)
            suffix = ""
            if captured and board_name != board:
                suffix = " %s%s" % ("W" if e.colour == BLACK else "B", captured)
            for colour in (WHITE, BLACK):
                self.seat_engine(board_name, colour).send("holding " + report + suffix)
        if self.match.boards[board].status() == "mate":
            loser = opponent
            self.end(e.team, "mate", "%s checkmated %s on board %s" % (e.name, loser.name, board),
                     board, loser.name)

    # ---- end
    def finish(self):
        args = self.s.args
        r = self.result
        killed = []
        if self.engines:
            for e in self.engines.values():
                if e.eof:
                    continue
                if r["winner"] is None:
                    score = "1/2-1/2"
                else:
                    white_team = e.team if e.colour == WHITE else self.s.other_team(e.team)
                    score = "1-0" if r["winner"] == white_team else "0-1"
                e.send("force")
                e.send("result %s {%s}" % (score, r["detail"]))
            # Late lines are still logged; moves and claims no longer count.
            end_at = now() + 0.3
            while now() < end_at:
                try:
                    e, _, line = self.inbox.get(timeout=max(end_at - now(), 0.0))
                except queue.Empty:
                    break
                if line is not None:
                    self.late_claims(e, [line])
            for e in self.engines.values():
                e.send("quit")
            for e in self.engines.values():
                if e.stop(args.quit_timeout, quit_line=None):
                    killed.append(e.name)
                for line in e.sanitizer_lines()[:5]:
                    self.fault(e, "sanitizer", line.strip())
        for name in killed:
            self.events.append("%8.2f  note   %s did not leave after quit; killed" % (self.t(), name))

    def run(self):
        try:
            self.start_engines()
            self.handshake()
            self.setup()
            self.play()
        except GameOver:
            pass
        finally:
            if self.result is None:
                self.result = {"winner": None, "reason": "aborted", "detail": "arena error",
                               "board": None, "loser_engine": None, "t": 0}
            self.finish()
        return self.report()

    def report(self):
        engines = {n: {"team": self.s.team_of[n], "myname": e.myname,
                       "board": e.board, "colour": e.colour,
                       "features": e.features} for n, e in self.engines.items()}
        return {"number": self.number, "seats": self.seats, "engines": engines,
                "result": self.result, "flag": self.flag, "faults": self.faults,
                "complaints": self.complaints, "claims": self.claims, "ptells": self.ptells,
                "tellics": self.tellics, "moves": self.moves,
                "clocks_ms": {b: {c: int(v) for c, v in cl.items()} for b, cl in self.clock.items()},
                "record": "game-%03d.txt" % self.number}

    def write_record(self, path):
        args = self.s.args
        r = self.result
        lines = ["[Game %d] bughouse %g+%g" % (self.number, args.time, args.inc)]
        for board in rules.BOARDS:
            w, b = self.seats[board][WHITE], self.seats[board][BLACK]
            lines.append("[Board %s] White %s (%s, team %s)  Black %s (%s, team %s)" % (
                board, w, self.engines[w].myname if w in self.engines else "?", self.s.team_of[w],
                b, self.engines[b].myname if b in self.engines else "?", self.s.team_of[b]))
        winner = ("team %s wins" % r["winner"]) if r["winner"] else "no winner"
        lines.append("[Result] %s by %s: %s" % (winner, r["reason"], r["detail"]))
        if self.flag:
            lines.append("[Flag] %s, last ptell: %s" % (self.flag["engine"], self.flag["last_ptell"]))
        for board in rules.BOARDS:
            lines.append("[Final %s] %s" % (board, self.match.boards[board].fen()))
        lines.append("")
        lines.append("    time  board side engine move    clock")
        lines.extend(self.events)
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


class Series:
    def __init__(self, args):
        self.args = args
        self.commands = {}
        for entry in args.engine:
            if "=" not in entry:
                usage_error("--engine wants NAME=COMMAND, got %r" % entry)
            name, command = entry.split("=", 1)
            if not re.fullmatch(r"[A-Za-z][A-Za-z0-9_-]*", name):
                usage_error("engine name %r: letters, digits, '_' and '-' only" % name)
            words = shlex.split(command)
            if not words or not shutil.which(words[0]):
                usage_error("engine %s: cannot run %r" % (name, command))
            self.commands[name] = command
        if len(self.commands) != 4:
            usage_error("bughouse needs four engines, got %d" % len(self.commands))
        names = list(self.commands)
        keys = [re.sub(r"\d+$", "", n) for n in names]
        if len(set(keys)) == 2 and all(keys.count(k) == 2 for k in keys):
            self.teams = {}
            for n, k in zip(names, keys):
                self.teams.setdefault(k, []).append(n)
        else:  # names that do not pair up: the first two are one team
            self.teams = {"A": names[:2], "B": names[2:]}
        self.team_of = {n: t for t, ns in self.teams.items() for n in ns}
        self.team_names = list(self.teams)

    def other_team(self, team):
        return self.team_names[1] if team == self.team_names[0] else self.team_names[0]

    def seats(self, g):
        """Game g's seats. Over four games every engine has both colours on both boards."""
        (a1, a2), (b1, b2) = self.teams[self.team_names[0]], self.teams[self.team_names[1]]
        rotation = [
            {"A": {WHITE: a1, BLACK: b1}, "B": {WHITE: b2, BLACK: a2}},
            {"A": {WHITE: b1, BLACK: a1}, "B": {WHITE: a2, BLACK: b2}},
            {"A": {WHITE: a2, BLACK: b2}, "B": {WHITE: b1, BLACK: a1}},
            {"A": {WHITE: b2, BLACK: a2}, "B": {WHITE: a1, BLACK: b1}},
        ]
        return rotation[g % 4]

    def run(self):
        args = self.args
        os.makedirs(args.out, exist_ok=True)
        games = []
        for g in range(args.games):
            game = Game(g + 1, self.seats(g), self)
            report = game.run()
            game.write_record(os.path.join(args.out, report["record"]))
            games.append(report)
            r = report["result"]
            print("game %d: %s by %s (%s)" % (g + 1, ("team %s wins" % r["winner"]) if r["winner"]
                                              else "no winner", r["reason"], r["detail"]), flush=True)
            self.write_results(games)
        return games

    def summary(self, games):
        score = {t: 0.0 for t in self.team_names}
        ends = Counter()
        faults = Counter()
        words = Counter()
        flags_sitting = flags_asked_sit = 0
        for g in games:
            r = g["result"]
            ends[r["reason"]] += 1
            if r["winner"]:
                score[r["winner"]] += 1
            elif r["reason"] == "limit":
                for t in score:
                    score[t] += 0.5
            for f in g["faults"]:
                faults["%s %s" % (f["engine"], f["kind"])] += 1
            for p in g["ptells"]:
                words[first_word(p["text"]) or "(empty)"] += 1
            if g["flag"]:
                flags_sitting += g["flag"]["announced_sitting"]
                flags_asked_sit += g["flag"]["asked_partner_to_sit"]
        return {"games": len(games), "score": score, "ends": dict(ends), "faults": dict(faults),
                "ptell_words": dict(words.most_common()),
                "flags": ends.get("flag", 0), "flags_after_sitting": flags_sitting,
                "flags_after_asking_sit": flags_asked_sit}

    def summary_line(self, s):
        score = " - ".join("%s %g" % (t, s["score"][t]) for t in self.team_names)
        ends = ", ".join("%s %d" % kv for kv in sorted(s["ends"].items())) or "none"
        faults = ", ".join("%s %d" % kv for kv in sorted(s["faults"].items())) or "none"
        words = ", ".join("%s %d" % kv for kv in list(s["ptell_words"].items())[:12]) or "none"
        return ("series: %s (%d games); ends: %s; flags after sitting %d, after asking sit %d; "
                "faults: %s; ptell: %s" % (score, s["games"], ends, s["flags_after_sitting"],
                                          s["flags_after_asking_sit"], faults, words))

    def write_results(self, games):
        s = self.summary(games)
        data = {"teams": self.teams, "commands": self.commands,
                "time": {"base": self.args.time, "inc": self.args.inc},
                "summary": s, "summary_line": self.summary_line(s), "games": games}
        path = os.path.join(self.args.out, "results.json")
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            json.dump(data, f, indent=1)
        os.replace(path + ".tmp", path)
        with open(os.path.join(self.args.out, "summary.txt"), "w", encoding="utf-8") as f:
            f.write(data["summary_line"] + "\n")
        return data

    def faulty_teams(self, games):
        return {f["team"] for g in games for f in g["faults"]}


def parse_args(argv):
    p = argparse.ArgumentParser(description="Bughouse arena for four xboard engines.")
    p.add_argument("--engine", action="append", default=[], metavar="NAME=COMMAND",
                   help="an engine; four are needed. Names ending in digits pair up by the "
                        "letters before them (A1+A2 against B1+B2); else the first two are a team")
    p.add_argument("--games", type=int, default=4)
    p.add_argument("--time", type=float, default=60, help="base time per side, seconds")
    p.add_argument("--inc", type=float, default=0, help="increment per move, seconds")
    p.add_argument("--out", default="arena-out", help="directory for records, logs and results")
    p.add_argument("--fail-on-fault", default="", metavar="TEAMS",
                   help="comma-separated teams, or 'all': exit 1 if one of their engines faults")
    p.add_argument("--ponder", action="store_true", help="send 'hard' instead of 'easy'")
    p.add_argument("--post", action="store_true", help="send 'post' (thinking output in the logs)")
    p.add_argument("--feature-timeout", type=float, default=2.0)
    p.add_argument("--done0-timeout", type=float, default=60.0)
    p.add_argument("--ping-timeout", type=float, default=10.0)
    p.add_argument("--stall-timeout", type=float, default=10.0,
                   help="seconds an engine may leave its input unread")
    p.add_argument("--quit-timeout", type=float, default=3.0)
    p.add_argument("--max-game-seconds", type=float, default=None,
                   help="wall limit of one game (default 4*time + 400*inc + 60)")
    p.add_argument("--self-test", action="store_true", help="run the rules tests and exit")
    args = p.parse_args(argv)
    if args.max_game_seconds is None:
        args.max_game_seconds = 4 * args.time + 400 * args.inc + 60
    return args


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    if args.self_test:
        import unittest
        here = os.path.dirname(os.path.abspath(__file__))
        suite = unittest.defaultTestLoader.discover(here, pattern="test_*.py", top_level_dir=here)
        ok = unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful()
        return 0 if ok else 1
    series = Series(args)
    checked = set(series.team_names) if args.fail_on_fault == "all" else \
        {t for t in args.fail_on_fault.split(",") if t}
    unknown = checked - set(series.team_names)
    if unknown:
        usage_error("--fail-on-fault: no team %s (teams: %s)" % (
            ",".join(sorted(unknown)), ",".join(series.team_names)))
    games = series.run()
    data = series.write_results(games)
    print(data["summary_line"])
    bad = series.faulty_teams(games) & checked
    if bad:
        print("faults by team %s" % ",".join(sorted(bad)), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
