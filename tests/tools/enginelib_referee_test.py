#!/usr/bin/env python3
"""The referee's verdicts (Fairy-Stockfish's "go perft 1" and "d") and the game runner at
a fixed node count, from an opening position, with a faulty engine, and the pairings."""

import os
import shlex
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools')
sys.path.insert(0, TOOLS)
from enginelib import match, pgn  # noqa: E402
from enginelib.game import pgn_text, play_game, score_of  # noqa: E402
from enginelib.openings import Opening  # noqa: E402
from enginelib.referee import Referee, fairy_stockfish, repetition_key, verdict  # noqa: E402
from enginelib.uci import START_FEN  # noqa: E402

FSF = fairy_stockfish()
FAKE = '%s %s --wrap %s' % (shlex.quote(sys.executable),
                            shlex.quote(os.path.join(TOOLS, 'enginelib', 'fake_engine.py')), FSF)

# (FEN, moves, legal moves or their number, in check, verdict)
POSITIONS = [
    (START_FEN, [], 20, False, None),
    (START_FEN, ['e2e4', 'e7e5', 'd1h5', 'b8c6', 'f1c4', 'g8f6', 'h5f7'], 0, True, ('1-0', 'checkmate')),
    # Fool's check: chess mate, but White holds a knight to block on g3 or f2.
    ('rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR[N] w KQkq - 1 3', [], {'N@g3', 'N@f2'}, True, None),
    ('rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR[] w KQkq - 1 3', [], 0, True, ('0-1', 'checkmate')),
    ('7k/5Q2/6K1/8/8/8/8/8[] b - - 0 1', [], 0, False, ('1/2-1/2', 'stalemate')),
    ('7k/5Q2/6K1/8/8/8/8/8[n] b - - 0 1', [], 64 - 3, False, None),  # a knight to drop on any empty square
    ('4k3/1P6/8/8/8/8/8/4K3[] w - - 0 1', ['b7b8q'], 3, True, None),  # promotion, black in check
]


class Verdicts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if FSF is None:
            raise AssertionError('fairy-stockfish not found (apt-get install fairy-stockfish)')
        cls.work = tempfile.TemporaryDirectory()
        cls.referee = Referee(FSF, cls.work.name, 'crazyhouse').start()

    @classmethod
    def tearDownClass(cls):
        cls.referee.stop()
        cls.work.cleanup()

    def test_positions(self):
        for fen, moves, legal, checked, want in POSITIONS:
            with self.subTest(fen=fen, moves=moves):
                got, after, in_check = self.referee.look(fen, moves)
                if isinstance(legal, set):
                    self.assertEqual(got, legal)
                else:
                    self.assertEqual(len(got), legal)
                self.assertEqual(in_check, checked)
                white = after.split()[1] == 'w'
                self.assertEqual(verdict(got, in_check, white), want)

    def test_repetition_key_leaves_out_the_move_counters(self):
        _, a, _ = self.referee.look(START_FEN, [])
        _, b, _ = self.referee.look(START_FEN, ['g1f3', 'g8f6', 'f3g1', 'f6g8'])
        self.assertNotEqual(a, b)
        self.assertEqual(repetition_key(a), repetition_key(b))

    def test_scores(self):
        self.assertEqual([score_of(r, w) for r in ('1-0', '0-1', '1/2-1/2', '*') for w in (True, False)],
                         [1.0, 0.0, 0.0, 1.0, 0.5, 0.5, None, None])


class Runner(unittest.TestCase):
    def config(self, work, **extra):
        c = {'referee': FSF, 'variant': 'crazyhouse', 'workdir': work, 'max_plies': 10, 'grace_s': 1.0,
             'nodes': 2000, 'node_move_s': 5.0, 'position_form': 'fen', 'event': 'test %d'}
        c.update(extra)
        return c

    def test_a_node_limited_game_from_a_position(self):
        fen = 'r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R[] w KQkq - 2 3'
        with tempfile.TemporaryDirectory() as work:
            a = {'name': 'A', 'command': FSF}
            b = {'name': 'B', 'command': FSF, 'options': {'Hash': '8'}}
            record = play_game(self.config(work), 1, a, b, Opening(fen, ['f1c4', 'g8f6'], 'two knights'))
            self.assertIsNone(record['fault'])
            self.assertEqual((record['result'], record['reason'], record['plies']), ('1/2-1/2', 'ply limit', 10))
            self.assertEqual(record['moves'][:2], ['f1c4', 'g8f6'])
            with open(os.path.join(work, 'game-001', 'A', 'io.log')) as f:
                sent = [line.split(' > ', 1)[1].rstrip('\n') for line in f if ' > ' in line]
            self.assertIn('go nodes 2000', sent)
            self.assertIn('setoption name UCI_Variant value crazyhouse', sent)
            self.assertIn('position fen %s moves f1c4 g8f6' % fen, sent)
            g, = pgn.read_games(pgn_text(record))
            self.assertEqual((g.tags['FEN'], g.tags['Event'], g.moves), (fen, 'test 1', record['moves']))

    def test_faults_lose_the_game_for_the_engine_at_fault(self):
        # (white's command, black's command, the fault, result)
        cases = [
            (FAKE + ' illegal@2', FSF, ('A', 'illegal move'), '0-1'),
            (FSF, FAKE + ' hang@1', ('B', 'hang'), '1-0'),
            (FSF, FAKE + ' crash@3', ('B', 'crash'), '1-0'),
            (FSF, '/no/such/engine', ('B', 'start'), '1-0'),
        ]
        for white, black, fault, result in cases:
            with self.subTest(white=white, black=black), tempfile.TemporaryDirectory() as work:
                record = play_game(self.config(work, node_move_s=1.0), 1, {'name': 'A', 'command': white},
                                   {'name': 'B', 'command': black})
                self.assertEqual((record['fault']['engine'], record['fault']['kind']), fault)
                self.assertEqual(record['result'], result)

    def test_an_opening_that_is_not_legal_is_the_referees_fault(self):
        with tempfile.TemporaryDirectory() as work:
            record = play_game(self.config(work), 1, {'name': 'A', 'command': FSF}, {'name': 'B', 'command': FSF},
                               ['e2e4', 'e2e4'])
            self.assertEqual((record['fault']['engine'], record['fault']['kind'], record['result']),
                             ('referee', 'opening', '*'))



class Pairs(unittest.TestCase):
    def test_colours_reverse_within_a_pair_from_one_opening(self):
        book = [Opening(START_FEN, ['e2e4'], 'one'), Opening(START_FEN, ['d2d4'], 'two')]
        a, b = {'name': 'A'}, {'name': 'B'}
        got = [(n, w['name'], bl['name'], o.name) for n, w, bl, o in match.pairings(a, b, 5, book)]
        self.assertEqual(got, [(1, 'A', 'B', 'one'), (2, 'B', 'A', 'one'), (3, 'A', 'B', 'two'),
                               (4, 'B', 'A', 'two'), (5, 'A', 'B', 'one')])

    def test_tally(self):
        records = [{'white': w, 'black': b, 'result': r} for w, b, r in
                   (('A', 'B', '1-0'), ('B', 'A', '1-0'), ('A', 'B', '1/2-1/2'), ('B', 'A', '0-1'),
                    ('A', 'B', '*'))]
        score, counts = match.tally(records, ('A', 'B'))
        self.assertEqual(score, {'A': 2.5, 'B': 1.5})
        self.assertEqual(counts, {'A': [2, 1, 1], 'B': [1, 2, 1]})


if __name__ == '__main__':
    unittest.main()
