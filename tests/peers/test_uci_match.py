#!/usr/bin/env python3
"""The match driver fails a game on each kind of fault, and plays clean games through."""
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import uci_match  # noqa: E402

REFEREE = "/usr/games/fairy-stockfish"
FAKE = "%s %s --wrap %s" % (sys.executable, os.path.join(HERE, "..", "..", "tools", "enginelib", "fake_engine.py"),
                            REFEREE)


def config(workdir, first, games=1, **extra):
    c = {"engines": [{"name": "A", "command": first, "options": {}},
                     {"name": "B", "command": REFEREE, "options": {"Move Overhead": "100"}}],
         "referee": REFEREE, "variant": "crazyhouse", "games": games, "time_ms": 1500, "increment_ms": 50,
         "openings": None, "max_plies": 30, "grace_s": 1.0, "concurrency": 1, "position_form": "startpos",
         "seed": 1, "workdir": workdir}
    c.update(extra)
    return c


class Faults(unittest.TestCase):
    def test_each_fault_fails_the_game_of_the_engine_at_fault(self):
        # (behaviour of A, the fault expected, at A's second move)
        for behaviour, kind in (("illegal@2", "illegal move"), ("crash@2", "crash"), ("hang@2", "hang"),
                                ("slow:2@2", "time forfeit")):
            with self.subTest(behaviour), tempfile.TemporaryDirectory() as work:
                results = uci_match.play_match(config(work, "%s %s" % (FAKE, behaviour)))
                self.assertEqual(len(results["faults"]), 1, results["faults"])
                fault = results["faults"][0]
                self.assertEqual((fault["engine"], fault["kind"]), ("A", kind))
                game = results["games"][0]
                # A plays white in the first game and loses it; its second move never counts.
                self.assertEqual(game["result"], "0-1")
                self.assertEqual(game["plies"], 2)

    def test_an_opening_move_that_is_not_legal_is_refused_before_play(self):
        with tempfile.TemporaryDirectory() as work:
            pgn = os.path.join(work, "bad.pgn")
            with open(pgn, "w") as f:
                f.write('[Event "x"]\n\n1. e2e4 e7e5 2. e1e3 *\n')
            results = uci_match.play_match(config(work, REFEREE, openings=pgn))
            self.assertEqual(results["faults"][0]["kind"], "opening")
            self.assertEqual(results["games"][0]["moves"], ["e2e4", "e7e5"])

    def test_clean_games_end_by_the_rules_and_alternate_colours(self):
        with tempfile.TemporaryDirectory() as work:
            results = uci_match.play_match(config(work, FAKE + " illegal@1000", games=2, max_plies=12,
                                                  position_form="alternate"))
            self.assertEqual(results["faults"], [])
            self.assertEqual([(g["white"], g["black"]) for g in results["games"]], [("A", "B"), ("B", "A")])
            self.assertEqual([g["position_form"] for g in results["games"]], ["startpos", "fen"])
            for g in results["games"]:
                self.assertIn(g["reason"], ("ply limit", "checkmate", "stalemate", "threefold repetition"))
                self.assertLessEqual(g["plies"], 12)

    def test_openings_are_read_from_coordinate_pgn(self):
        path = os.path.join(HERE, "openings", "crazyhouse.pgn")
        openings = uci_match.read_openings(path)
        self.assertEqual(len(openings), 38)
        self.assertEqual(openings[0], ["e2e3", "e7e6", "c2c3", "g8f6", "g1f3", "b8c6"])
        self.assertTrue(all(len(o) == 6 for o in openings))


if __name__ == "__main__":
    unittest.main()
