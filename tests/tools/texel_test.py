#!/usr/bin/env python3
"""tools/texel.py: positions from games, the engine's term report, the label cache and
the fit, on small fixtures, a scripted Fairy-Stockfish and (with QV_ENGINE) the engine."""
import math
import os
import random
import stat
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
import texel  # noqa: E402

# Black takes on d5 and again: the pawn and then the queen go to the takers' hands.
GAME_A = """[Event "match game 1"]
[White "A"]
[Black "B"]
[Result "1-0"]
[Variant "crazyhouse"]

1. e2e4 d7d5 2. e4d5 d8d5 3. b1c3 d5a5 4. P@d5 a5c3 5. d2c3 P@e2 6. f1e2 g8f6 1-0

"""
# The same opening, a draw; and a game in SAN, which the tool cannot replay, and a
# bughouse game, which it does not want.
GAME_B = GAME_A.replace('"1-0"', '"1/2-1/2"').replace(" 1-0\n", " 1/2-1/2\n").replace("game 1", "game 2")
GAME_SAN = GAME_A.replace("1. e2e4 d7d5 2. e4d5", "1. e4 d5 2. exd5").replace("game 1", "game 3")
GAME_BUG = GAME_A.replace('"crazyhouse"', '"bughouse"').replace("game 1", "game 4")

FAKE_FSF = r'''#!/usr/bin/env python3
import sys
fen = ""
for line in sys.stdin:
    w = line.split()
    if not w:
        continue
    if w[0] == "uci":
        print("id name fake\nuciok", flush=True)
    elif w[0] == "isready":
        print("readyok", flush=True)
    elif w[0] == "position":
        fen = " ".join(w[2:])
    elif w[0] == "go":
        # A mate when white holds a queen, otherwise the count of pieces in hand.
        hand = fen.split("[")[1].split("]")[0]
        score = "mate 3" if "Q" in hand else "cp %d" % (10 * len(hand))
        print("info depth 1 score %s nodes 1 pv e2e4" % score, flush=True)
        print("bestmove e2e4", flush=True)
    elif w[0] == "quit":
        break
'''


def write(directory, name, text, executable=False):
    path = os.path.join(directory, name)
    with open(path, "w") as f:
        f.write(text)
    if executable:
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
    return path


class Positions(unittest.TestCase):
    def test_captures_go_to_the_takers_hand_and_early_plies_are_skipped(self):
        moves = "e2e4 d7d5 e4d5 d8d5 b1c3 d5a5 P@d5".split()
        fens = texel.game_positions(moves, 0)
        # Only positions with a piece in hand: from after e4xd5 on.
        self.assertEqual(len(fens), 4)
        self.assertTrue(fens[0].startswith("rnbqkbnr/ppp1pppp/8/3P4/8/8/PPPP1PPP/RNBQKBNR[P] b"))
        self.assertIn("[Pp] w", fens[1])         # the queen took back: a pawn each
        self.assertIn("[Pp] b", fens[2])
        self.assertEqual(texel.game_positions(moves, 5), fens[2:])

    def test_a_promoted_piece_is_marked_and_goes_back_as_a_pawn(self):
        moves = "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6 b7a8q d8c8 a8b8 c8b8 g1f3".split()
        fens = texel.game_positions(moves, 0)
        self.assertTrue(fens[-2].startswith("1Q~q1kbnr/"), fens[-2])
        p = texel.rules.Position(fens[-1])
        self.assertEqual(p.hands["w"], {"P": 2, "N": 0, "B": 1, "R": 1, "Q": 0})
        self.assertEqual(p.hands["b"], {"P": 1, "N": 0, "B": 0, "R": 0, "Q": 0})

    def test_collect_takes_coordinate_crazyhouse_games_once_per_position(self):
        with tempfile.TemporaryDirectory() as d:
            path = write(d, "games.pgn", GAME_A + GAME_B + GAME_SAN + GAME_BUG)
            got = texel.collect([path], 100, 50, 8, random.Random(3))
            fens = [f for _, f, _ in got]
            self.assertEqual(len(fens), len(set(texel.board_key(f) for f in fens)))
            # Games A and B share their positions: each is taken once, from one of them.
            self.assertEqual(len(fens), 4)
            self.assertTrue(all(r in (1.0, 0.5) for _, _, r in got))
            self.assertEqual(len(texel.collect([path], 100, 1, 8, random.Random(3))), 2)
            self.assertEqual(len(texel.collect([path], 1, 50, 8, random.Random(3))), 1)

    def test_games_added_later_leave_the_order_of_the_others_alone(self):
        # Four ways to take the dropped pawn on e2: one position each after ply 11.
        games = [GAME_A.replace("game 1", "game %d" % i).replace("6. f1e2", "6. " + move)
                 for i, move in enumerate(["f1e2", "d1e2", "g1e2", "e1e2"])]
        with tempfile.TemporaryDirectory() as d:
            before = write(d, "before.pgn", "".join(games[:3]))
            after = write(d, "after.pgn", games[3] + games[1] + games[0] + games[2])
            first = [f for _, f, _ in texel.collect([before], 100, 1, 11, random.Random(4))]
            second = [f for _, f, _ in texel.collect([after], 100, 1, 11, random.Random(4))]
            self.assertEqual(len(first), 3)
            self.assertEqual(len(second), 4)
            self.assertEqual([f for f in second if f in first], first)


class Reports(unittest.TestCase):
    TEXT = """feature done=1
pong 0
term rvalue 200 1
term nkfactor 5 -12
fixed 100
eval -240
quiet 1
Illegal position
pong 1
term rvalue 200 0
term nkfactor 5 3
fixed 0
eval 15
quiet 0
term rvalue 200 9
"""

    def test_records_are_numbered_by_their_pong(self):
        got = texel.parse_terms(self.TEXT)
        self.assertEqual(sorted(got), [0, 1])
        self.assertEqual(got[0]["terms"], [("rvalue", 200, 1), ("nkfactor", 5, -12)])
        self.assertEqual((got[0]["fixed"], got[0]["eval"], got[0]["quiet"]), (100, -240, True))
        self.assertEqual((got[1]["eval"], got[1]["quiet"]), (15, False))
        self.assertEqual(texel.white_eval(got[0], {"rvalue": 200, "nkfactor": 5}), 240)

    def test_scores_and_mates_from_info_lines(self):
        cases = [("info depth 8 score cp 37 nodes 5 pv e2e4", 37),
                 ("info depth 8 score cp -99999 pv e2e4", -texel.MATE_CP),
                 ("info depth 8 score mate 4 pv e2e4", texel.MATE_CP),
                 ("info depth 8 score mate -2 pv e2e4", -texel.MATE_CP),
                 ("info string nothing", None)]
        for line, score in cases:
            self.assertEqual(texel.fsf_score(line), score, line)

    def test_labels_are_cached_and_not_asked_again(self):
        with tempfile.TemporaryDirectory() as d:
            fsf = write(d, "fsf.py", FAKE_FSF, executable=True)
            cache = os.path.join(d, "labels.tsv")
            fens = ["4k3/8/8/8/8/8/8/4K3[NNp] w - - 0 1", "4k3/8/8/8/8/8/8/4K3[Q] b - - 0 1",
                    "4k3/8/8/8/8/8/8/4K3[] w - - 0 1"]
            got = texel.label(fsf, 8, fens, cache, 2)
            self.assertEqual([got[f] for f in fens], [30, texel.MATE_CP, 0])
            # A second run reads the file and starts no analyser.
            again = texel.label(os.path.join(d, "missing"), 8, fens, cache, 2)
            self.assertEqual(again, got)
            self.assertEqual(len(open(cache).read().splitlines()), 3)

    @unittest.skipUnless(os.environ.get("QV_ENGINE"), "needs the engine")
    def test_the_engine_reports_terms_that_add_up(self):
        fens = ["rnbqkbnr/ppp1pppp/8/3P4/8/8/PPPP1PPP/RNBQKBNR[P] b KQkq - 0 2",
                "r3k2r/pppq1ppp/2n5/3pPb2/5B2/PQn1P3/P2K1PPP/n4BNR[Brpp] w kq - 0 12",
                "r2k1r2/1pN2q2/1ppP1pp1/3p1N2/3P1bB1/1NPB4/PP3PPP/R3K2R[qbnpp] b KQ - 0 30"]
        got = texel.engine_terms(os.environ["QV_ENGINE"], fens)
        self.assertEqual(sorted(got), [0, 1, 2])
        weights = {n: w for n, w, _ in got[0]["terms"]}
        self.assertIn("nkfactor", weights)
        for i, fen in enumerate(fens):
            white = texel.white_eval(got[i], weights)
            self.assertEqual(got[i]["eval"], white if " w " in fen else -white, fen)
        # White is a pawn up after e4xd5 (the capture counts once).
        self.assertEqual(dict((n, f) for n, _, f in got[0]["terms"])["rvalue"], 0)
        self.assertEqual(got[0]["fixed"], 100)


class Fit(unittest.TestCase):
    def synthetic(self, true, k, n=3000, seed=5):
        rng = random.Random(seed)
        rows = []
        for _ in range(n):
            features = {"a": rng.randint(-3, 3), "b": rng.randint(-40, 40), "c": rng.randint(-2, 2)}
            fixed = rng.randint(-100, 100)
            e = fixed + sum(true[n] * f for n, f in features.items())
            rows.append((fixed, features, texel.sigmoid(k * e)))
        return rows

    def test_k_is_found_from_scores_and_results(self):
        rng = random.Random(2)
        pairs = []
        for _ in range(4000):
            e = rng.uniform(-800, 800)
            pairs.append((e, 1.0 if rng.random() < texel.sigmoid(0.004 * e) else 0.0))
        self.assertAlmostEqual(texel.fit_k(pairs), 0.004, delta=0.0006)

    def test_weights_are_recovered_from_a_wrong_start(self):
        true = {"a": 180, "b": 4, "c": -30}
        rows = self.synthetic(true, 0.005)
        got = texel.fit_weights(rows, {"a": 100, "b": 10, "c": 0}, ["a", "b", "c"], 0.005)
        for name in true:
            self.assertAlmostEqual(got[name], true[name], delta=0.5, msg=name)
        self.assertLess(texel.row_error(rows, got, 0.005), 1e-8)
        self.assertGreater(texel.row_error(rows, {"a": 100, "b": 10, "c": 0}, 0.005), 1e-3)

    def test_held_weights_stay_and_go_into_the_fixed_part(self):
        data = []
        rng = random.Random(9)
        for _ in range(2000):
            terms = [("a", 100, rng.randint(-3, 3)), ("b", 7, rng.randint(-20, 20))]
            record = {"terms": terms, "fixed": rng.randint(-50, 50)}
            e = record["fixed"] + 150 * terms[0][2] + 7 * terms[1][2]
            data.append((record, texel.sigmoid(0.004 * e), None))
        weights = {"a": 100, "b": 7}
        rows = texel.fit_rows(data, weights, ["a"], 0.0, 0.5)
        got = texel.fit_weights(rows, weights, ["a"], 0.004)
        self.assertAlmostEqual(got["a"], 150, delta=0.5)
        self.assertEqual(got["b"], 7)

    def test_the_label_mixes_result_and_analyser(self):
        record = {"terms": [("a", 1, 0)], "fixed": 0}
        rows = texel.fit_rows([(record, 1.0, 0), (record, 0.0, 400)], {"a": 1}, ["a"], 0.01, 0.25)
        self.assertAlmostEqual(rows[0][2], 0.25 + 0.75 * 0.5)
        self.assertAlmostEqual(rows[1][2], 0.75 * texel.sigmoid(4.0))
        self.assertAlmostEqual(texel.sigmoid(4.0), 1 / (1 + math.exp(-4)))


if __name__ == "__main__":
    unittest.main()
