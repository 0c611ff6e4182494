#!/usr/bin/env python3
"""The match statistics of tools/strength.py against values worked out by hand."""
import math
import os
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools')
sys.path.insert(0, TOOLS)
import strength  # noqa: E402


class EloTest(unittest.TestCase):
    def test_known_scores(self):
        # 3:1 odds are 400 log10 3 = 190.85 Elo; 10:1 odds 400 Elo.
        self.assertAlmostEqual(strength.elo_from_score(0.75), 190.849, places=3)
        self.assertAlmostEqual(strength.elo_from_score(10 / 11), 400.0, places=9)
        self.assertEqual(strength.elo_from_score(0.5), 0.0)
        self.assertAlmostEqual(strength.elo_from_score(0.25), -190.849, places=3)
        self.assertEqual(strength.elo_from_score(1.0), math.inf)
        self.assertEqual(strength.elo_from_score(0.0), -math.inf)

    def test_trinomial_interval(self):
        # 60-20-20: s = 0.7; variance per game (60*0.09 + 20*0.04 + 20*0.49)/100 = 0.16,
        # so sigma = sqrt(0.16/100) = 0.04 and s runs from 0.62160 to 0.77840 (1.96 sigma):
        # Elo 147.19 in [86.22, 218.25].
        st = strength.match_stats(60, 20, 20)
        self.assertAlmostEqual(st['score'], 0.7)
        self.assertAlmostEqual(st['sigma'], 0.04, places=12)
        self.assertAlmostEqual(st['elo'], 147.19, places=2)
        self.assertAlmostEqual(st['elo_low'], 86.22, delta=0.01)
        self.assertAlmostEqual(st['elo_high'], 218.25, delta=0.01)

    def test_draws_narrow_the_interval(self):
        # Same score, but draws instead of wins and losses: less spread.
        decisive = strength.match_stats(50, 50, 0)
        drawish = strength.match_stats(25, 25, 50)
        self.assertAlmostEqual(decisive['sigma'], 0.05, places=12)
        self.assertAlmostEqual(drawish['sigma'], math.sqrt(0.125 / 100), places=12)
        self.assertLess(drawish['elo_high'], decisive['elo_high'])
        all_draws = strength.match_stats(0, 0, 40)
        self.assertEqual((all_draws['elo_low'], all_draws['elo_high']), (0.0, 0.0))
        self.assertRaises(ValueError, strength.match_stats, 0, 0, 0)

    def test_counts_command(self):
        out = subprocess.run([sys.executable, os.path.join(TOOLS, 'strength.py'),
                              '--counts', '60', '20', '20'], stdout=subprocess.PIPE,
                             text=True, check=True).stdout
        self.assertIn('60-20-20', out)
        self.assertIn('Elo +147, 95% interval [+86, +218]', out)


class FilesTest(unittest.TestCase):
    def test_scores_from_a_soak_table(self):
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, 'games.tsv'), 'w') as f:
                f.write('game\tpair\tours\tresult\tscore\tend\n')
                for score in ('1.0', '0.0', '0.5', '1.0', '', '0.5'):
                    f.write('1\t1\twhite\t*\t%s\tmate\n' % score)
            self.assertEqual(strength.read_scores(d), (2, 1, 2))

    def test_openings_are_split_at_their_event_tags(self):
        pgn = ''.join('[Event "opening %d"]\n[Variant "crazyhouse"]\n\n1. e2e4 e7e5 *\n\n' % i
                      for i in range(1, 6))
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, 'o.pgn')
            with open(path, 'w') as f:
                f.write(pgn)
            games = strength.read_pgn_games(path)
            self.assertEqual(len(games), 5)
            self.assertTrue(games[3].startswith('[Event "opening 4"]'))
            chosen = strength.select_openings(path, '2-3', d)
            again = strength.read_pgn_games(chosen)
            self.assertEqual([g.split('\n')[0] for g in again],
                             ['[Event "opening 2"]', '[Event "opening 3"]'])


if __name__ == '__main__':
    unittest.main()
