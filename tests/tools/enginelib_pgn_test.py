#!/usr/bin/env python3
"""PGN and openings of tools/enginelib: what the reader keeps of a game, the round trip
through the writer, and the openings taken from a file."""
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools')
sys.path.insert(0, TOOLS)
from enginelib import openings, pgn  # noqa: E402
from enginelib.game import pgn_text  # noqa: E402
from enginelib.uci import START_FEN  # noqa: E402

XBOARD_GAME = '''text before the first game is no game
[Event "Computer Chess Game"]
[White "Quorvanel"]
[Black "Sjeng"]
[Result "1-0"]

1. e4 {+0.30/12 1.2} e5 2.Nf3 (2. Bc4 Nf6 (2... Nc6)) Nc6 3. Bb5 $1 N@d4 4. O-O
Qxe4?? 5. exd8=Q+ Kxd8 ; a line comment
6. P@e7# {Black mates} 1-0
'''


class Reader(unittest.TestCase):
    def test_what_a_game_is_read_as(self):
        games = pgn.read_games(XBOARD_GAME + '\n[Event "empty"]\n\n*\n')
        self.assertEqual(len(games), 2)
        g = games[0]
        self.assertEqual(g.tags, {'Event': 'Computer Chess Game', 'White': 'Quorvanel', 'Black': 'Sjeng',
                                  'Result': '1-0'})
        self.assertEqual(g.moves, ['e4', 'e5', 'Nf3', 'Nc6', 'Bb5', 'N@d4', 'O-O', 'Qxe4??', 'exd8=Q+',
                                   'Kxd8', 'P@e7#'])
        self.assertEqual(g.unreadable(), ['Qxe4??'])
        self.assertEqual(len(g.san_moves()), 10)
        self.assertEqual(g.comments, ['+0.30/12 1.2', 'Black mates'])
        self.assertEqual(g.closing, '1-0')
        self.assertTrue(g.text.startswith('[Event "Computer Chess Game"]'))
        self.assertEqual((games[1].moves, games[1].closing), ([], '*'))

    def test_game_texts_split_at_event_tags(self):
        body = XBOARD_GAME.split('\n', 1)[1]
        texts = pgn.game_texts(XBOARD_GAME + body + body)
        self.assertEqual(len(texts), 3)
        self.assertTrue(all(t.startswith('[Event ') for t in texts))
        self.assertNotIn('text before', ''.join(texts))
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, 'g.pgn')
            pgn.write_texts(texts[1:], path)
            self.assertEqual([g.moves for g in pgn.read_file(path)], [g.moves for g in pgn.read_games(XBOARD_GAME)] * 2)

    def test_the_summary_line(self):
        self.assertEqual(list(pgn.summary_lines(pgn.read_games(XBOARD_GAME))),
                         ['Quorvanel|Sjeng|1-0|1-0|Black mates|10|Qxe4??'])


class RoundTrip(unittest.TestCase):
    # (tags, moves, result, black first, first move number)
    CASES = [
        ([('Event', 'one'), ('White', 'A'), ('Black', 'B')], ['e2e4', 'e7e5', 'P@f7', 'e8f7'], '1-0', False, 1),
        ([('Event', 'quoted "name" \\ slash'), ('Result', '*')], [], '*', False, 1),
        ([('Event', 'black first'), ('FEN', 'x')], ['e7e5', 'g1f3', 'b8c6'], '1/2-1/2', True, 12),
        ([('Event', 'promotion')], ['b7b8Q', 'e8e7', 'b8e5'], '0-1', False, 1),
    ]

    def test_written_games_read_back(self):
        for tags, moves, result, black_first, number in self.CASES:
            with self.subTest(tags[0][1]):
                text = pgn.game_text(tags, moves, result, black_first, number)
                self.assertTrue(text.endswith('\n\n'))
                g, = pgn.read_games(text)
                self.assertEqual(list(g.tags.items()), tags)
                self.assertEqual((g.moves, g.closing), (moves, result))

    def test_move_numbers(self):
        self.assertIn('\n12... e7e5 13. g1f3 b8c6 1/2-1/2', pgn.game_text([], ['e7e5', 'g1f3', 'b8c6'], '1/2-1/2',
                                                                          True, 12))
        self.assertIn('\n1. e2e4 e7e5 2. g1f3 *', pgn.game_text([], ['e2e4', 'e7e5', 'g1f3'], '*'))

    def test_a_game_record_from_a_position_says_where_it_began(self):
        fen = 'r3k2r/8/8/8/8/8/8/R3K2R[Nn] b KQkq - 4 20'
        record = {'number': 3, 'white': 'A', 'black': 'B', 'result': '0-1', 'reason': 'checkmate',
                  'moves': ['N@e4', 'e1g1'], 'start_fen': fen, 'event': 'match game 3'}
        g, = pgn.read_games(pgn_text(record))
        self.assertEqual((g.tags['SetUp'], g.tags['FEN'], g.tags['Event']), ('1', fen, 'match game 3'))
        self.assertIn('20... N@e4 21. e1g1 0-1', g.text)
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, 'o.pgn')
            with open(path, 'w') as f:
                f.write(pgn_text(record) + pgn_text(dict(record, start_fen=START_FEN)))
            got = openings.read_openings(path)
        self.assertEqual([(o.fen, o.moves) for o in got], [(fen, ['N@e4', 'e1g1']), (START_FEN, ['N@e4', 'e1g1'])])
        self.assertNotIn('FEN', pgn.read_games(pgn_text(dict(record, start_fen=START_FEN)))[0].tags)


class Openings(unittest.TestCase):
    def test_games_without_moves_or_position_are_no_openings(self):
        text = ('[Event "a"]\n\n1. e2e4 e7e5 *\n\n[Event "empty"]\n\n*\n\n'
                '[Event "b"]\n[FEN "4k3/8/8/8/8/8/8/4K3[Qq] w - - 0 1"]\n\n*\n')
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, 'o.pgn')
            with open(path, 'w') as f:
                f.write(text)
            got = openings.read_openings(path)
        self.assertEqual([o.name for o in got], ['a', 'b'])
        self.assertEqual(got[1].moves, [])

    def test_each_opening_is_played_twice_in_turn(self):
        book = [openings.Opening(START_FEN, [m], m) for m in ('a', 'b', 'c')]
        self.assertEqual([openings.pick(book, n).name for n in range(8)], list('aabbccaa'))
        self.assertEqual(openings.pick([], 5), (START_FEN, [], ''))


if __name__ == '__main__':
    unittest.main()
