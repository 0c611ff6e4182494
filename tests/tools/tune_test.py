#!/usr/bin/env python3
"""The SPSA loop of tools/tune.py on a toy objective, and its progress file."""
import os
import random
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
import tune  # noqa: E402

SETTINGS = tune.free_settings()
# An optimum away from the defaults by so many steps of each setting, inside every range;
# held as offsets so that a default fitted anew leaves the climb as long as it was.
OFFSETS = [40, -32, 35, -60, 2, 2, -2, 1, 3, -3, 2, 2, 8, 60, 1, 2, -10, 50, 40, 15, 6, 60, 60, 75, 6, 4, 4, 1, 2,
           3, 3, 9, -15, 15, 6]
OPTIMUM = [s.default + o for s, o in zip(SETTINGS, OFFSETS)]


def toy_score(values):
    """Expected score of an engine with these settings: 0.5 at the optimum, falling off
    with the distance counted in each setting's own step."""
    d2 = sum(((v - o) / (4 * s.step)) ** 2 for v, o, s in zip(values, OPTIMUM, SETTINGS))
    return 0.5 / (1 + d2)


def noisy_play(rng, games):
    def play(plus, minus):
        def played(values):
            p = toy_score(values)
            return sum(1 for _ in range(games) if rng.random() < p) / games
        return played(plus), played(minus), 2 * games
    return play


def distance(theta):
    return sum(((x - o) / s.step) ** 2 for x, o, s in zip(theta, OPTIMUM, SETTINGS)) ** 0.5


class SpsaTest(unittest.TestCase):
    def test_it_climbs_towards_the_optimum(self):
        rng = random.Random(7)
        theta = [float(s.default) for s in SETTINGS]
        start = distance(theta)
        gains = tune.Gains(a=12.0)
        # Three dozen settings at once need many steps, and a gain to match: with fewer, or
        # the gain of a dozen settings, the climb passes or fails by the seed.
        for k in range(3000):
            theta = tune.spsa_step(theta, SETTINGS, k, gains, 'toy', noisy_play(rng, 40))['theta']
        self.assertLess(distance(theta), 0.4 * start)
        self.assertGreater(toy_score(theta), toy_score([s.default for s in SETTINGS]) + 0.1)

    def test_no_change_without_a_score_difference(self):
        theta = [float(s.default) for s in SETTINGS]
        rec = tune.spsa_step(theta, SETTINGS, 0, tune.Gains(), 's', lambda p, m: (0.5, 0.5, 2))
        self.assertEqual(rec['theta'], theta)

    def test_a_better_plus_side_moves_each_setting_its_way(self):
        theta = [float(s.default) for s in SETTINGS]
        rec = tune.spsa_step(theta, SETTINGS, 0, tune.Gains(), 's', lambda p, m: (0.75, 0.25, 2))
        for x, new, hi, lo in zip(theta, rec['theta'], rec['plus'], rec['minus']):
            self.assertEqual(new > x, hi > lo)

    def test_perturbed_settings_differ_and_stay_in_range(self):
        for s in SETTINGS:
            for start in (s.low, s.high, s.default):
                theta = [float(start if t is s else t.default) for t in SETTINGS]
                for k in range(20):
                    plus, minus, _ = tune.perturbed(theta, SETTINGS, k, tune.Gains(), 'r')
                    for hi, lo, t in zip(plus, minus, SETTINGS):
                        self.assertNotEqual(hi, lo, t.name)
                        self.assertTrue(t.low <= hi <= t.high and t.low <= lo <= t.high, t.name)


class ProgressTest(unittest.TestCase):
    def test_a_resumed_run_follows_the_same_path(self):
        gains = tune.Gains()

        def score(plus, minus):  # deterministic: the plus side wins when its rook is dearer
            return (0.6, 0.4, 4) if plus[0] > minus[0] else (0.4, 0.6, 4)

        theta = [float(s.default) for s in SETTINGS]
        straight = []
        for k in range(6):
            rec = tune.spsa_step(theta, SETTINGS, k, gains, 'p', score)
            theta = rec['theta']
            straight.append(theta)
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, 'progress.tsv')
            theta = [float(s.default) for s in SETTINGS]
            for k in range(3):
                rec = tune.spsa_step(theta, SETTINGS, k, gains, 'p', score)
                tune.write_row(path, SETTINGS, rec)
                theta = rec['theta']
            rows = tune.read_rows(path, SETTINGS)
            self.assertEqual([r['iteration'] for r in rows], [0, 1, 2])
            theta = rows[-1]['theta']
            for k in range(3, 6):
                theta = tune.spsa_step(theta, SETTINGS, k, gains, 'p', score)['theta']
        for a, b in zip(theta, straight[-1]):
            self.assertAlmostEqual(a, b, places=3)
        self.assertGreater(theta[0], SETTINGS[0].default)

    def test_mean_of_the_later_values(self):
        rows = [{'iteration': k, 'theta': [float(k), 10.0 * k]} for k in range(6)]
        self.assertEqual(tune.mean_theta(rows, 4), [4.5, 45.0])
        self.assertEqual(tune.mean_theta(rows, 0), [2.5, 25.0])
        self.assertIsNone(tune.mean_theta(rows, 6))

    def test_start_up_file_holds_the_free_settings_only(self):
        theta = [float(s.default) for s in SETTINGS]
        theta[0] = 212.6
        text = tune.ini_text(theta)
        self.assertEqual(text.splitlines()[0], 'rvalue 213')
        self.assertEqual(len(text.splitlines()), len(SETTINGS))
        # The development factor counts from the start-up file, so it is tuned too; the
        # search limits are not.
        self.assertIn('defactor 3', text)
        for held in ('sd', 'timerule', 'moveoverhead', 'multipv', 'ttbucket', 'cores'):
            self.assertNotIn(held + ' ', text)
        words = {l.split()[0] for l in text.splitlines()}
        self.assertEqual(words, {s.command for s in SETTINGS})


class ListingTest(unittest.TestCase):
    def test_the_engine_lists_the_settings_tuned_before(self):
        names = [t.name for t in SETTINGS]
        self.assertEqual(names, ['rvalue', 'nvalue', 'bvalue', 'qvalue', 'checkext', 'capext',
                                 'forceext', 'nullreduct', 'nkfactor', 'bcfactor', 'defactor',
                                 'lmr', 'nullgrow', 'rfp', 'lmp', 'qsevasion', 'seeprune', 'delta',
                                 'lmrtable', 'aspiration', 'lmrthreat', 'futility', 'razor', 'nullmargin', 'iir',
                                 'kingdrop', 'kingshelter', 'kingholes', 'kingpsq', 'mobility', 'dropsquares', 'farpieces',
                                 'handbonus', 'tempo', 'dropchecks'])
        self.assertEqual(len(OFFSETS), len(SETTINGS))
        for t, o in zip(SETTINGS, OPTIMUM):
            self.assertTrue(t.low <= t.default <= t.high and t.low <= o <= t.high, t.name)

    def test_the_listing_gives_ranges_defaults_and_the_held_settings(self):
        text = ('feature done=1\n'
                'setting qvalue 900 -10000 10000 390\n'
                'setting sd 5 0 32 0\n'
                'setting broken 1 2\n'
                'setting newweight 7 0 100 48\n'
                'setting newswitch 1 0 1 1\n'
                'setting end\n'
                'setting after 1 0 2 1\n')
        listed = tune.parse_listing(text)
        self.assertEqual([t.name for t in listed], ['qvalue', 'sd', 'newweight', 'newswitch'])
        queen, depth, new, switch = listed
        # The default, not the value a start-up file left.
        self.assertEqual((queen.default, queen.low, queen.high, queen.step, queen.free), (390, -10000, 10000, 25, True))
        self.assertFalse(depth.free)
        self.assertEqual((new.step, new.free), (4.0, True))
        # A technique turned on or off is a choice for the match tool, not a gradient.
        self.assertFalse(switch.free)
        self.assertEqual([t.name for t in tune.free_settings(listed)], ['qvalue', 'newweight'])

    def test_a_listing_without_its_end_is_refused(self):
        with self.assertRaises(SystemExit):
            tune.parse_listing('setting qvalue 390 -10000 10000 390\n')


if __name__ == '__main__':
    unittest.main()
