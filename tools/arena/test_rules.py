"""The arena's bughouse rules: move generation against Fairy-Stockfish's bughouse perft,
and the parts perft cannot see (mate rule, pieces passed to the partner, move words).

Run: python3 -m unittest test_rules   (in tools/arena), or arena.py --self-test.
Fairy-Stockfish is looked for as $FAIRY_STOCKFISH, /usr/games/fairy-stockfish, then PATH;
without it the perft tests fail rather than pass unseen.
"""

import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # keep the source tree clean of __pycache__
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from enginelib import rules  # noqa: E402
from enginelib.referee import Referee, fairy_stockfish  # noqa: E402
from enginelib.rules import Bughouse, Position, divide  # noqa: E402

# (FEN with hands, depth): what each position exercises is in the comment beside it.
PERFT_CASES = [
    (rules.START_FEN, 3),
    ("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[Pn] w KQkq - 0 1", 3),  # drops from move one
    ("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R[] w KQkq - 0 1", 3),  # castling, pins
    ("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R[NPq] w KQkq - 0 1", 2),
    ("n1n5/PPPk4/8/8/8/8/4Kppp/5N1N[Bp] b - - 0 1", 3),  # promotions both ways, pawn drops
    ("rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR[Pp] w KQkq f6 0 3", 3),  # en passant
    ("r3k2r/8/8/8/8/8/8/R3K2R[QRBNPqrbnp] w KQkq - 0 1", 2),  # full hands, castling over drops
    ("4k3/1P6/8/8/8/8/6p1/4K2R~[] w K - 0 1", 3),  # a promoted rook marked with ~
    ("4r2k/8/8/8/8/8/3P1P2/3RKR2[Pr] w - - 0 1", 3),  # check answered only by drops
    ("4r2k/8/8/8/8/8/3P1P2/3RKR2[] w - - 0 1", 1),  # the same check with an empty hand: no move
    ("4k3/8/8/8/1b6/8/3P4/r3K2R[N] w K - 0 1", 3),  # check by rook on the rank, bishop pin
    ("8/8/8/2k5/3Pp3/8/8/4K3[n] b - d3 0 1", 3),  # en passant out of check
    ("6k1/8/8/8/8/8/r4PPP/1q3RK1[] w - - 0 1", 2),  # pinned rook, queen and rook at the king
    ("4k3/8/8/8/8/2b5/8/4K2r[] w - - 0 1", 2),  # double check
    ("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR[] w KQkq - 1 3", 1),  # distant check, no hand
    ("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR[BN] w KQkq - 1 3", 3),  # ... blocked by drops
]

# (FEN, status): the mate rule. A check is mate only if no drop could ever block it.
STATUS_CASES = [
    ("6k1/8/8/8/8/8/5PPP/4r1K1[] w - - 0 1", "wait"),  # back rank, f1 free for a dropped blocker
    ("6k1/8/8/8/8/8/5PPP/4r1K1[N] w - - 0 1", "play"),  # ... and the knight is in hand
    ("6k1/8/8/8/8/8/5PPP/5rK1[] w - - 0 1", "play"),  # contact rook, the king takes it
    ("6k1/8/8/8/8/8/5PPP/r4rK1[QRBN] w - - 0 1", "mate"),  # guarded contact rook: no hand helps
    ("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR[] w KQkq - 1 3", "wait"),  # fool's "mate"
    ("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR[N] w KQkq - 1 3", "play"),
    ("r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR[] b KQkq - 0 4", "mate"),  # scholar's
    ("6rk/5Npp/8/8/8/8/8/K7[qrbn] b - - 0 1", "mate"),  # smothered: nothing blocks a knight
    ("4k3/8/8/8/8/8/PPn5/K6r[QRBN] w - - 0 1", "mate"),  # double check: one drop blocks one line
    ("7k/8/8/8/8/6q1/7p/7K[] w - - 0 1", "wait"),  # no move and no check: wait for a piece
    ("7k/8/8/8/8/8/8/K7[] w - - 0 1", "play"),
]


class PerftAgainstFairyStockfish(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        path = fairy_stockfish()
        if path is None:
            raise AssertionError("fairy-stockfish not found (apt-get install fairy-stockfish)")
        cls.work = tempfile.TemporaryDirectory()
        cls.fsf = Referee(path, cls.work.name, "bughouse").start()

    @classmethod
    def tearDownClass(cls):
        cls.fsf.stop()
        cls.work.cleanup()

    def test_counts_match_at_every_depth(self):
        for fen, depth in PERFT_CASES:
            for d in range(1, depth + 1):
                with self.subTest(fen=fen, depth=d):
                    theirs, total = self.fsf.divide(fen, d)
                    ours = divide(Position(fen), d)
                    self.assertEqual(sum(ours.values()), total,
                                     "moves that differ: %s" % sorted(
                                         (m, ours.get(m), theirs.get(m))
                                         for m in set(ours) | set(theirs)
                                         if ours.get(m) != theirs.get(m))[:12])
                    self.assertEqual(sum(theirs.values()), total)

    def test_positions_without_moves_are_without_moves_there_too(self):
        # The status table's 'mate' and 'wait' rows mean "no legal move"; so must they for
        # Fairy-Stockfish, or the rows test nothing.
        for fen, status in STATUS_CASES:
            with self.subTest(fen=fen):
                _, total = self.fsf.divide(fen, 1)
                self.assertEqual(total == 0, status != "play")


class MateRule(unittest.TestCase):
    def test_status_table(self):
        for fen, status in STATUS_CASES:
            with self.subTest(fen=fen):
                self.assertEqual(Position(fen).status(), status)


class PiecesGoToThePartner(unittest.TestCase):
    # (board, FEN of that board, move, piece the partner receives, colour of the receiver)
    CASES = [
        ("A", "4k3/8/8/3p4/4P3/8/8/4K3[] w - - 0 1", "e4d5", "P", "b"),
        ("A", "4k3/8/8/3q4/4P3/8/8/4K3[] w - - 0 1", "e4d5", "Q", "b"),
        ("B", "4k3/4R3/8/8/8/8/8/4K3[] b - - 0 1", "e8e7", "R", "w"),
        ("B", "4k3/8/8/4p3/3Q~4/8/8/4K3[] b - - 0 1", "e5d4", "P", "w"),  # promoted queen
        ("A", "4k3/8/8/8/3p4/4N~3/8/4K3[] b - - 0 1", "d4e3", "P", "w"),  # promoted knight
        ("A", "4k3/8/8/8/8/8/6Kr~/8[] w - - 0 1", "g2h2", "P", "b"),  # promoted rook
        ("B", "4k3/8/8/3pP3/8/8/8/4K3[] w - d6 0 1", "e5d6", "P", "b"),  # en passant
        ("B", "r3k3/1P6/8/8/8/8/8/4K3[] w - - 0 1", "b7a8n", "R", "b"),  # capture and promote
        ("A", "4k3/8/8/8/8/8/8/4K2r~[] w - - 0 1", "e1e2", None, None),
        ("A", "4k3/8/8/8/8/8/8/4K3[N] w - - 0 1", "N@e4", None, None),
    ]

    def test_captures(self):
        for board, fen, word, piece, receiver in self.CASES:
            with self.subTest(fen=fen, move=word):
                match = Bughouse(**{"fen_" + board.lower(): fen})
                before = {b: {c: dict(match.boards[b].hands[c]) for c in "wb"} for b in "AB"}
                move = match.boards[board].parse_move(word)
                self.assertIsNotNone(move, "%s should be legal" % word)
                self.assertEqual(match.play(board, move), piece)
                other = Bughouse.other_board(board)
                expected = {b: {c: dict(before[b][c]) for c in "wb"} for b in "AB"}
                if piece:
                    expected[other][receiver][piece] += 1
                if move.drop:
                    expected[board][rules.other(match.boards[board].turn)][move.drop] -= 1
                after = {b: {c: match.boards[b].hands[c] for c in "wb"} for b in "AB"}
                self.assertEqual(after, expected)

    def test_promoted_piece_stays_marked_when_it_moves(self):
        match = Bughouse(fen_a="4k3/8/8/8/1Q~6/r7/8/4K3[] w - - 0 1")
        match.play("A", match.boards["A"].parse_move("b4b3"))
        self.assertIn("rQ~6", match.boards["A"].fen())
        self.assertEqual(match.play("A", match.boards["A"].parse_move("a3b3")), "P")
        self.assertEqual(match.boards["B"].hands["w"], {"P": 1, "N": 0, "B": 0, "R": 0, "Q": 0})
        self.assertNotIn("~", match.boards["A"].fen())

    def test_holding_report(self):
        match = Bughouse(fen_b="4k3/8/8/8/8/8/8/4K3[QNPPrb] w - - 0 1")
        self.assertEqual(match.holding_text("B"), "[QNPP] [RB]")
        self.assertEqual(match.holding_text("A"), "[] []")


class MoveWords(unittest.TestCase):
    # (FEN, word, legal move it names or None)
    CASES = [
        (rules.START_FEN, "e2e4", "e2e4"),
        (rules.START_FEN, "e2e5", None),
        (rules.START_FEN, "P@e4", None),  # empty hand
        ("4k3/8/8/8/8/8/8/4K3[P] w - - 0 1", "P@e4", "P@e4"),
        ("4k3/8/8/8/8/8/8/4K3[P] w - - 0 1", "p@e4", "P@e4"),
        ("4k3/8/8/8/8/8/8/4K3[P] w - - 0 1", "P@e8", None),  # pawns never on the last rank
        ("4k3/8/8/8/8/8/8/4K3[P] w - - 0 1", "P@a1", None),  # nor on the first
        ("4k3/8/8/8/8/8/8/4K3[N] w - - 0 1", "N@a1", "N@a1"),
        ("4k3/8/8/8/8/8/8/4K3[N] w - - 0 1", "N@e1", None),  # occupied
        ("4k3/1P6/8/8/8/8/8/4K3[] w - - 0 1", "b7b8q", "b7b8q"),
        ("4k3/1P6/8/8/8/8/8/4K3[] w - - 0 1", "b7b8=N", "b7b8n"),
        ("4k3/1P6/8/8/8/8/8/4K3[] w - - 0 1", "b7b8", None),  # a promotion names its piece
        ("4k3/1P6/8/8/8/8/8/4K3[] w - - 0 1", "b7b8k", None),
        ("r3k2r/8/8/8/8/8/8/R3K2R[] w KQkq - 0 1", "e1g1", "e1g1"),
        ("r3k2r/8/8/8/8/8/8/R3K2R[] w KQkq - 0 1", "O-O-O", "e1c1"),
        ("r3k2r/8/8/8/8/8/8/R3K2R[] b KQkq - 0 1", "O-O", "e8g8"),
        ("r3k2r/8/8/8/8/8/8/R3K2R[] w Qkq - 0 1", "e1g1", None),  # right gone
        ("r3k2r/8/8/8/8/8/5r2/R3K2R[] w KQkq - 0 1", "e1g1", None),  # through check
        ("r3k2r/8/8/8/8/8/8/R2rK2R[] w KQkq - 0 1", "e1c1", None),  # out of check
        ("4k3/8/8/8/8/8/8/r3K3[N] w - - 0 1", "N@b1", "N@b1"),  # block a check with a drop
        ("4k3/8/8/8/8/8/8/r3K3[N] w - - 0 1", "N@b2", None),  # a drop that leaves the check
        ("4k3/8/8/8/1b6/8/3N4/4K3[] w - - 0 1", "d2f3", None),  # pinned
    ]

    def test_words(self):
        for fen, word, want in self.CASES:
            with self.subTest(fen=fen, word=word):
                m = Position(fen).parse_move(word)
                self.assertEqual(rules.move_text(m) if m else None, want)

    def test_castling_moves_the_rook_and_ends_the_rights(self):
        pos, _ = Position("r3k2r/8/8/8/8/8/8/R3K2R[] w KQkq - 0 1").play(
            Position("r3k2r/8/8/8/8/8/8/R3K2R[] w KQkq - 0 1").parse_move("e1c1"))
        self.assertEqual(pos.fen(), "r3k2r/8/8/8/8/8/8/2KR3R[] b kq - 1 1")

    def test_fen_round_trip(self):
        for fen in ("4k3/1P6/8/8/8/8/6p1/4K2R~[QNPrb] w K - 0 1",
                    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR[Pp] w KQkq f6 0 3"):
            self.assertEqual(Position(fen).fen(), fen)


if __name__ == "__main__":
    unittest.main()
