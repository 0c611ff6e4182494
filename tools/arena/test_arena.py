"""The arena's verdicts, played out with scripted engines (tools/enginelib/fake_engine.py):
every way a game ends, what the engines are sent, and what the results file says.

Run: python3 -m unittest test_arena   (in tools/arena), or arena.py --self-test.
"""

import json
import os
import shlex
import sys

import tempfile
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean of __pycache__
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import arena  # noqa: E402

FAKE = "%s %s" % (shlex.quote(sys.executable),
                  shlex.quote(os.path.join(HERE, "..", "enginelib", "fake_engine.py")))
SCHOLAR_W = "script:e2e4:f1c4:d1h5:h5f7"
SCHOLAR_B = "script:e7e5:b8c6:g8f6"
FOOL_W = "script:f2f3:g2g4"
FOOL_B = "script:e7e5:d8h4"

# Game 1 seats: board A white A1, black B1; board B white B2, black A2.
# (name, behaviours of A1, B1, B2, A2, reason, winning team, losing engine, faults {engine: kinds})
CASES = [
    ("scholar's mate", SCHOLAR_W, SCHOLAR_B, "shuffle", "shuffle", "mate", "A", "B1", {}),
    # Qh4+ has g3 between: no mate in bughouse. White has no move and sits until its flag.
    ("fool's check is no mate", FOOL_W, FOOL_B, "shuffle", "shuffle", "flag", "B", "A1", {}),
    ("illegal drop", "first", "illegal@3", "shuffle", "shuffle", "illegal", "A", "B1",
     {"B1": ["illegal"]}),
    ("illegal word", "script:e2e4:e7e5", "first", "shuffle", "shuffle", "illegal", "B", "A1",
     {"A1": ["illegal"]}),
    ("crash", "first", "first", "crash@2", "shuffle", "crash", "A", "B2", {"B2": ["crash"]}),
    ("resign", "first", "first", "shuffle", "resign@2", "resign", "B", "A2", {}),
    ("silent engine flags", "shuffle", "shuffle", "silent@3", "shuffle", "flag", "A", "B2", {}),
    ("complaint is a fault, not a loss", "complain@2,silent@4", "shuffle", "shuffle", "shuffle",
     "flag", "B", "A1", {"A1": ["protocol"]}),
    ("no pong", "shuffle", "noping,shuffle", "shuffle", "shuffle", "stall", "A", "B1",
     {"B1": ["stall"]}),
    ("protocol-1 engine and usermove", "nofeatures,shuffle", "usermove,shuffle",
     "ptell:sitting now@2,silent@2", "shuffle", "flag", "A", "B2", {}),
]


def run_series(out, engines, extra=()):
    argv = []
    for name, behaviour in engines.items():
        argv += ["--engine", "%s=%s %s" % (name, FAKE, shlex.quote(behaviour))]
    argv += ["--out", out, "--feature-timeout", "0.5", "--ping-timeout", "1"] + list(extra)
    code = arena.main(argv)
    with open(os.path.join(out, "results.json")) as f:
        return code, json.load(f)


class Verdicts(unittest.TestCase):
    def test_endings(self):
        for label, a1, b1, b2, a2, reason, winner, loser, faults in CASES:
            with self.subTest(label), tempfile.TemporaryDirectory() as out:
                code, data = run_series(out, {"A1": a1, "A2": a2, "B1": b1, "B2": b2},
                                        ["--games", "1", "--time", "2", "--fail-on-fault", "all"])
                game = data["games"][0]
                r = game["result"]
                self.assertEqual((r["reason"], r["winner"], r["loser_engine"]),
                                 (reason, winner, loser), r["detail"])
                got = {}
                for f in game["faults"]:
                    got.setdefault(f["engine"], []).append(f["kind"])
                self.assertEqual(got, faults)
                self.assertEqual(code, 1 if faults else 0)
                self.assertEqual(data["summary"]["ends"], {reason: 1})
                self.assertTrue(os.path.exists(os.path.join(out, game["record"])))

    def test_what_the_engines_are_sent(self):
        with tempfile.TemporaryDirectory() as out:
            code, data = run_series(out, {"A1": SCHOLAR_W + ",claims", "B1": SCHOLAR_B + ",claims", "B2": "san,shuffle",
                                          "A2": "usermove,shuffle"}, ["--games", "1", "--time", "3"])
            self.assertEqual(code, 0)
            # the mated engine's claim comes after the arena's verdict and is kept
            # (the mating side's claim comes in the same read as its move)
            claims = [(c["engine"], c["text"], c["after_end"]) for c in data["games"][0]["claims"]]
            self.assertEqual(sorted(claims), [("A1", "1-0 {White mates}", True),
                                              ("B1", "1-0 {White mates}", True)])
            logs = {}
            for name in ("A1", "A2", "B1", "B2"):
                with open(os.path.join(out, "game-001", name + ".io.log")) as f:
                    logs[name] = [ln.split(" > ", 1)[1] for ln in f.read().splitlines() if " > " in ln]
            # the start, as a server's engine interface gives it
            for name, partner in (("A1", "A2"), ("A2", "A1"), ("B1", "B2"), ("B2", "B1")):
                sent = logs[name]
                self.assertEqual(sent[:2], ["xboard", "protover 2"])
                for line in ("new", "variant bughouse", "level 0 0:03 0", "partner " + partner):
                    self.assertIn(line, sent, name)
                self.assertLess(sent.index("new"), sent.index("variant bughouse"))
            self.assertIn("rejected san", logs["B2"])
            self.assertIn("accepted usermove", logs["A2"])
            # white is told its clocks, then go; black gets the move with the clocks first
            a1 = logs["A1"]
            go = a1.index("go")
            self.assertTrue(a1[go - 2].startswith("time ") and a1[go - 1].startswith("otim "))
            b1 = logs["B1"]
            first = b1.index("e2e4")
            self.assertTrue(b1[first - 2].startswith("time ") and b1[first - 1].startswith("otim "))
            # usermove=1 gets its moves so; the others bare
            self.assertIn("usermove g1f3", logs["A2"])
            self.assertIn("g8f6", logs["B2"])
            # Qxf7 sends a black pawn to white A1's partner A2, black on board B
            for name in ("A2", "B2"):
                self.assertIn("holding [] [P] BP", logs[name])
            for name in ("A1", "B1"):
                self.assertNotIn("holding [] [P] BP", logs[name])
            # every engine ends the game with force, result, quit
            for name, sent in logs.items():
                self.assertEqual(sent[-3], "force")
                self.assertTrue(sent[-2].startswith("result 1-0" if name in ("A1", "B1") else
                                                    "result 0-1"), sent[-2])
                self.assertEqual(sent[-1], "quit")

    def test_ptells_and_the_flag_record(self):
        with tempfile.TemporaryDirectory() as out:
            code, data = run_series(out, {"A1": "shuffle,ptell:go@1,ptell:sitting (waiting)@3,silent@3",
                                          "A2": "shuffle,ptell:sit@2", "B1": "shuffle",
                                          "B2": "shuffle"}, ["--games", "1", "--time", "2"])
            game = data["games"][0]
            self.assertEqual(game["result"]["reason"], "flag")
            self.assertEqual(game["flag"]["engine"], "A1")
            self.assertEqual(game["flag"]["last_ptell"], "sitting (waiting)")
            self.assertTrue(game["flag"]["announced_sitting"])
            self.assertFalse(game["flag"]["asked_partner_to_sit"])
            self.assertTrue(game["flag"]["had_legal_move"])
            self.assertEqual(data["summary"]["ptell_words"], {"go": 1, "sit": 1, "sitting": 1})
            self.assertEqual(data["summary"]["flags_after_sitting"], 1)
            delivered = {}
            for name in ("A1", "A2"):
                with open(os.path.join(out, "game-001", name + ".io.log")) as f:
                    delivered[name] = [ln.split(" > ", 1)[1].rstrip("\n")
                                       for ln in f if " > ptell" in ln]
            self.assertEqual(delivered["A2"], ["ptell go", "ptell sitting (waiting)"])
            self.assertEqual(delivered["A1"], ["ptell sit"])
            self.assertIn("ptell: ", data["summary_line"])
            self.assertIn("sitting 1", data["summary_line"])

    def test_sitting_is_read_from_the_last_ptell(self):
        # (last message of the engine that flags, announced sitting, asked partner to sit)
        for text, sitting, asked in (("sitting (N@e4 with mate)", True, False),
                                     ("Frozen", True, False), ("Ok, I sit next move.", True, False),
                                     ("sit (my opponent is waiting)", False, True),
                                     ("go", False, False), ("I'm sitting", False, False)):
            with self.subTest(text), tempfile.TemporaryDirectory() as out:
                code, data = run_series(out, {"A1": "shuffle,ptell:%s@2,silent@2" % text.replace(",", "%2C"),
                                              "A2": "shuffle", "B1": "shuffle", "B2": "shuffle"},
                                        ["--games", "1", "--time", "1"])
                flag = data["games"][0]["flag"]
                self.assertEqual((flag["engine"], flag["last_ptell"]), ("A1", text))
                self.assertEqual((flag["announced_sitting"], flag["asked_partner_to_sit"]),
                                 (sitting, asked))

    def test_seats_rotate(self):
        with tempfile.TemporaryDirectory() as out:
            code, data = run_series(out, {"A1": "shuffle,resign@2", "A2": "shuffle,resign@2",
                                          "B1": "shuffle", "B2": "shuffle"},
                                    ["--games", "4", "--time", "2"])
            seen = {n: set() for n in ("A1", "A2", "B1", "B2")}
            for g in data["games"]:
                for board, seat in g["seats"].items():
                    for colour, name in seat.items():
                        seen[name].add(board + colour)
                    # partners sit on different boards in opposite colours
                    self.assertEqual(data["teams"]["A"].count(seat["w"]) +
                                     data["teams"]["A"].count(seat["b"]), 1)
            self.assertEqual(seen, {n: {"Aw", "Ab", "Bw", "Bb"} for n in seen})
            self.assertEqual(data["summary"]["score"], {"A": 0, "B": 4})


if __name__ == "__main__":
    unittest.main()
