#!/usr/bin/env python3
"""The sequential match: its test arithmetic, its decisions over many simulated runs, and
short real runs between scripted engines (a clear winner, equals, a faulting engine)."""
import math
import os
import random
import shlex
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
sys.path.insert(0, TOOLS)
import match  # noqa: E402
import sprt  # noqa: E402
from enginelib import match as runner  # noqa: E402
from enginelib.game import play_game  # noqa: E402
from enginelib.referee import fairy_stockfish  # noqa: E402

FSF = fairy_stockfish()
FAKE_UCI = "%s %s" % (shlex.quote(sys.executable), shlex.quote(os.path.join(TOOLS, "enginelib", "fake_uci.py")))
FAKE_WRAP = "%s %s --wrap" % (shlex.quote(sys.executable), shlex.quote(os.path.join(TOOLS, "enginelib", "fake_engine.py")))
OPENINGS = os.path.join(TOOLS, "..", "tests", "peers", "openings", "crazyhouse.pgn")


class Arithmetic(unittest.TestCase):
    def test_bounds_are_log_19_for_five_percent_errors(self):
        lower, upper = sprt.bounds(0.05, 0.05)
        self.assertAlmostEqual(upper, math.log(19), places=12)
        self.assertAlmostEqual(lower, -math.log(19), places=12)

    def test_two_outcomes_give_the_binomial_ratio(self):
        # Pairs won or lost whole: the test is the plain binomial SPRT on the pair.
        for wins, losses, elo1 in ((30, 20, 10), (5, 45, 10), (12, 3, 100), (50, 50, 5)):
            with self.subTest(wins=wins, losses=losses, elo1=elo1):
                s1 = 1 / (1 + 10 ** (-elo1 / 400))
                want = wins * math.log(s1 / 0.5) + losses * math.log((1 - s1) / 0.5)
                self.assertAlmostEqual(sprt.llr([losses, 0, 0, 0, wins], 0, elo1, zero=0), want, places=9)

    def test_many_pairs_near_even_match_the_normal_approximation(self):
        # Where the GSPRT and the normal form N (s1 - s0)(2 m - s0 - s1) / (2 var) agree.
        counts = [300, 1200, 2000, 1300, 350]
        n = sum(counts)
        mean = sum(c * a for c, a in zip(counts, sprt.PAIR_SCORES)) / n
        var = sum(c * (a - mean) ** 2 for c, a in zip(counts, sprt.PAIR_SCORES)) / n
        s0, s1 = 0.5, sprt.score_of_elo(5)
        normal = n * (s1 - s0) * (2 * mean - s0 - s1) / (2 * var)
        self.assertAlmostEqual(sprt.llr(counts, 0, 5), normal, delta=0.02 * abs(normal))

    def test_one_result_over_and_over_does_not_decide_at_once(self):
        # Five won pairs are no proof of +10 Elo; a hundred and twenty are.
        self.assertLess(sprt.llr([0, 0, 0, 0, 5], 0, 10), 1.0)
        self.assertGreater(sprt.llr([0, 0, 0, 0, 120], 0, 10), sprt.bounds()[1])
        self.assertLess(sprt.llr([120, 0, 0, 0, 0], 0, 10), sprt.bounds()[0])

    def test_elo_and_interval_from_the_pair_scores(self):
        # Mean 2/3 a game: 400 log10(2) Elo; variance 5/36 over 6 pairs.
        elo, low, high = sprt.elo_interval([1, 0, 2, 0, 3])
        self.assertAlmostEqual(elo, 400 * math.log10(2), places=6)
        self.assertAlmostEqual(low, -93.5985, places=3)
        self.assertAlmostEqual(high, 575.4942, places=3)
        self.assertEqual(sprt.elo_interval([0, 0, 4, 0, 0])[0], 0.0)

    def test_verdicts(self):
        for value, want in ((3.0, "accepted H1"), (-3.0, "accepted H0"), (0.0, "undecided"), (2.9, "undecided")):
            self.assertEqual(sprt.verdict(value, -2.94, 2.94), want)


def simulate(rng, elo, elo1, max_pairs):
    """One sequential run on pairs of independent games at a true Elo, 30 % of games drawn."""
    s = sprt.score_of_elo(elo)
    win, loss = s - 0.15, 1 - s - 0.15
    lower, upper = sprt.bounds()
    counts = [0] * 5
    for _ in range(max_pairs):
        points = 0.0
        for _ in range(2):
            r = rng.random()
            points += 1.0 if r < win else 0.0 if r < win + loss else 0.5
        counts[sprt.pair_index(points)] += 1
        v = sprt.verdict(sprt.llr(counts, 0, elo1), lower, upper)
        if v != "undecided":
            return v
    return "undecided"


class Simulated(unittest.TestCase):
    def test_a_coin_flip_rarely_accepts(self):
        rng = random.Random(24)
        runs = [simulate(rng, 0, 20, 600) for _ in range(150)]
        # alpha is 5 %: room for chance, none for a test that leans to H1.
        self.assertLessEqual(runs.count("accepted H1"), 15, runs.count("accepted H1"))
        self.assertGreater(runs.count("accepted H0"), 75)

    def test_a_true_gain_of_twice_e1_is_accepted(self):
        rng = random.Random(7)
        runs = [simulate(rng, 40, 20, 600) for _ in range(60)]
        self.assertGreaterEqual(runs.count("accepted H1"), 55, runs)
        self.assertEqual(runs.count("accepted H0"), 0)


class Runner(unittest.TestCase):
    def test_a_settings_file_reaches_the_engine_through_db_directory(self):
        with tempfile.TemporaryDirectory() as work:
            settings = os.path.join(work, "mine.ini")
            with open(settings, "w") as f:
                f.write("Hash = 3\n")
            show = "sh -c 'cat \"$DB_DIRECTORY/qv-4kR9.ini\" >&2; exec %s'" % FAKE_UCI
            config = {"referee": FSF, "variant": "crazyhouse", "workdir": work, "max_plies": 2, "grace_s": 5,
                      "nodes": 10}
            a = {"name": "A", "command": show, "settings": settings}
            b = {"name": "B", "command": FAKE_UCI}
            record = play_game(config, 1, a, b)
            self.assertIsNone(record["fault"])
            with open(os.path.join(work, "game-001", "A", "stderr.txt")) as f:
                self.assertEqual(f.read(), "Hash = 3\n")
            self.assertFalse(os.path.exists(os.path.join(work, "game-001", "B", "qv-4kR9.ini")))

    def test_private_data_hides_the_callers_data_directory(self):
        # Both sides of a match must find the same files: none from the caller's DB_DIRECTORY.
        with tempfile.TemporaryDirectory() as work:
            book = os.path.join(work, "noon.txt")
            with open(book, "w") as f:
                f.write("W e2e4\n")
            show = "sh -c 'echo \"$DB_DIRECTORY\" >&2; ls \"$DB_DIRECTORY\" >&2; exec %s'" % FAKE_UCI
            config = {"referee": FSF, "variant": "crazyhouse", "workdir": work, "max_plies": 2, "grace_s": 5,
                      "nodes": 10}
            old = os.environ.get("DB_DIRECTORY")
            os.environ["DB_DIRECTORY"] = "/nowhere/else"
            try:
                record = play_game(config, 1, {"name": "A", "command": show, "private_data": True},
                                   {"name": "B", "command": show, "data_files": [book]})
            finally:
                if old is None:
                    del os.environ["DB_DIRECTORY"]
                else:
                    os.environ["DB_DIRECTORY"] = old
            self.assertIsNone(record["fault"])
            for name, has_book in (("A", False), ("B", True)):
                home = os.path.join(work, "game-001", name)
                with open(os.path.join(home, "stderr.txt")) as f:
                    said = f.read().split("\n")
                self.assertEqual(said[0], os.path.abspath(home))
                self.assertEqual("noon.txt" in said[1:], has_book)

    def test_a_stream_stops_starting_games_when_told(self):
        with tempfile.TemporaryDirectory() as work:
            config = {"referee": FSF, "variant": "crazyhouse", "workdir": work, "max_plies": 4, "grace_s": 5,
                      "nodes": 10}
            a, b = {"name": "A", "command": FAKE_UCI}, {"name": "B", "command": FAKE_UCI}
            seen = []
            for record in runner.play_stream(config, runner.pairings(a, b, 20), 2, stop=lambda: len(seen) >= 3):
                seen.append(record["number"])
            self.assertGreaterEqual(len(seen), 3)
            self.assertLessEqual(len(seen), 4)  # at most the game under way beside the third


    def test_node_counts_vary_by_pair_and_match_within_one(self):
        from enginelib.game import Game
        config = {"nodes": 10000, "nodes_jitter": 0.1, "seed": 3}
        counts = [Game(config, n, {}, {}, ()).nodes for n in range(1, 41)]
        self.assertEqual(counts[0::2], counts[1::2])
        self.assertGreater(len(set(counts)), 15)
        self.assertTrue(all(9000 <= c <= 11000 for c in counts), counts)
        self.assertEqual(Game({"nodes": 10000}, 5, {}, {}, ()).nodes, 10000)
        self.assertEqual([Game(config, n, {}, {}, ()).nodes for n in range(1, 41)], counts)

    def test_an_engine_with_a_clock_of_its_own_gets_its_time_and_increment(self):
        # Time odds: the clock and increment of each colour follow the engine that has it.
        from enginelib.game import Game
        config = {"time_ms": 10000, "increment_ms": 100}
        short = {"name": "S", "time_ms": 2500, "increment_ms": 25}
        for white, black, want in (
                (short, {}, "go wtime 2500 btime 10000 winc 25 binc 100"),
                ({}, short, "go wtime 10000 btime 2500 winc 100 binc 25"),
                ({}, {}, "go wtime 10000 btime 10000 winc 100 binc 100")):
            with self.subTest(want=want):
                g = Game(config, 1, white, black, ())
                self.assertEqual(g.go(), want)
        g = Game(config, 1, {}, short, ())
        g.clock[1] += g.increment[1]
        self.assertEqual(g.go(), "go wtime 10000 btime 2525 winc 100 binc 25")
        self.assertEqual(Game({"nodes": 500}, 1, short, {}, ()).go(), "go nodes 500")


class RealRuns(unittest.TestCase):
    def setUp(self):
        if FSF is None:
            raise AssertionError("fairy-stockfish not found (apt-get install fairy-stockfish)")
        self.work = tempfile.TemporaryDirectory()
        self.addCleanup(self.work.cleanup)

    def config(self, a, b, max_plies=120):
        return {"engines": [{"name": "A", "command": a}, {"name": "B", "command": b}], "referee": FSF,
                "variant": "crazyhouse", "openings": OPENINGS, "max_plies": max_plies, "grace_s": 5.0,
                "position_form": "startpos", "workdir": self.work.name, "nodes": 200}

    def run_match(self, config, **kw):
        lines = []
        pgn = os.path.join(self.work.name, "games.pgn")
        result = match.run_match(config, pgn_path=pgn, concurrency=4, say=lines.append, **kw)
        with open(pgn) as f:
            return result, lines, f.read()

    def test_a_clearly_better_side_is_accepted_early(self):
        result, lines, pgn = self.run_match(self.config(FSF, FAKE_UCI + " random:1"), elo1=100, max_pairs=40)
        self.assertEqual(result["verdict"], "accepted H1", lines)
        self.assertLess(result["pairs"], 25)
        self.assertGreater(result["llr"], result["bounds"][1])
        self.assertEqual(result["games"], 2 * result["pairs"])
        self.assertEqual(result["faults"], {"A": 0, "B": 0, "referee": 0})
        self.assertGreaterEqual(pgn.count("[Event "), result["games"])
        self.assertIn("verdict: accepted H1", lines[-1])
        self.assertTrue(any(line.startswith("pairs 1  games 2  W-L-D ") and "LLR" in line for line in lines), lines)

    def test_a_fixed_match_plays_every_pair_past_a_decision(self):
        result, lines, _ = self.run_match(self.config(FSF, FAKE_UCI + " random:1"), elo1=400, max_pairs=10,
                                          fixed=True)
        self.assertEqual(result["pairs"], 10, lines)
        self.assertEqual(result["late_games"], 0)
        self.assertEqual(result["verdict"], "accepted H1")
        # The test had decided before the last pair, and the match went on.
        decided = [line for line in lines if line.startswith("pairs ") and
                   float(line.split("LLR ")[1].split()[0]) > result["bounds"][1]]
        self.assertGreater(len(decided), 1, lines)

    def test_identical_engines_are_not_accepted(self):
        result, lines, _ = self.run_match(self.config(FAKE_UCI + " random:5", FAKE_UCI + " random:5", 60),
                                          elo1=100, max_pairs=8)
        self.assertIn(result["verdict"], ("accepted H0", "undecided"), lines)
        self.assertEqual(result["games"], 2 * result["pairs"])
        self.assertEqual(sum(result["wld"]), result["games"])

    def test_a_fault_is_counted_against_its_engine_and_stops_the_match(self):
        bad = "%s %s illegal@2" % (FAKE_WRAP, FSF)
        result, lines, pgn = self.run_match(self.config(FSF, bad), elo1=10, max_pairs=20, max_faults=0)
        self.assertGreaterEqual(result["faults"]["B"], 1, lines)
        self.assertEqual(result["faults"]["A"], 0)
        self.assertEqual(result["verdict"], "undecided")
        self.assertIn("stopped after", result["stopped"])
        self.assertLess(result["pairs"], 20)
        self.assertTrue(any(line.startswith("FAULT in game") and "B: illegal move" in line for line in lines), lines)
        self.assertIn("B illegal move", pgn)
        # The faulting side loses each such game: it never scores from one.
        self.assertEqual(result["wld"][1] + result["wld"][2], 0)


class CommandLine(unittest.TestCase):
    def test_time_controls(self):
        for text, want in (("10+0.1", (10000, 100)), ("60", (60000, 0)), ("2.5+0.025", (2500, 25))):
            self.assertEqual(match.parse_tc(text), want)
        with self.assertRaises(Exception):
            match.parse_tc("ten")

    def test_time_odds_need_a_clock(self):
        with self.assertRaises(SystemExit):
            match.main(["--nodes", "100", "--b-tc", "2.5+0.025", "--referee", "true"])


if __name__ == "__main__":
    unittest.main()
