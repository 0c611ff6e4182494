#!/usr/bin/env python3
"""The search-growth measure: reading info lines, the per-depth figures and the growth,
and one run on the scripted engine whose node counts are known exactly."""
import math
import os
import shlex
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
sys.path.insert(0, TOOLS)
import search_growth  # noqa: E402

FAKE_UCI = "%s %s" % (shlex.quote(sys.executable), shlex.quote(os.path.join(TOOLS, "enginelib", "fake_uci.py")))


class Parsing(unittest.TestCase):
    def test_the_last_line_of_each_depth_with_nodes_and_time_counts(self):
        lines = [
            "info depth 1 seldepth 3 score cp -150 nodes 11 nps 11000 time 1 pv d2d4",
            "info depth 1 seldepth 4 score cp -150 nodes 136 nps 136000 time 2 pv d2d4",
            "info depth 2 currmove e2e4 currmovenumber 1",  # no nodes: not a figure
            "info string depth 9 nodes 5 time 5",  # a string is not a search line either
            "info depth 2 seldepth 2 multipv 1 score cp 81 nodes 235 nps 78333 tbhits 0 time 3 pv d2d4",
            "info nodes 900 time 9",  # no depth
            "info depth x nodes 1 time 1",
            "bestmove d2d4",
        ]
        self.assertEqual(search_growth.info_depths(lines), {1: (136, 2), 2: (235, 3)})


class Figures(unittest.TestCase):
    def test_growth_is_the_geometric_mean_of_the_ratios(self):
        # One position doubles its time a ply, the other quadruples it: sqrt(8) a ply.
        a = {d: (10 ** d, 2 ** d) for d in range(6, 14)}
        b = {d: (10 ** d * 3, 4 ** d) for d in range(6, 14)}
        rows, growth = search_growth.summary([a, b], low=8)
        self.assertEqual((growth["from"], growth["to"]), (8, 13))
        self.assertAlmostEqual(growth["time"], math.sqrt(8), places=9)
        self.assertAlmostEqual(growth["nodes"], 10.0, places=9)
        self.assertEqual(growth["nodes_to_10"], 2 * 10 ** 10)  # the median of 1e10 and 3e10
        row8 = [r for r in rows if r["depth"] == 8][0]
        self.assertAlmostEqual(row8["ms_geomean"], math.sqrt(2 ** 8 * 4 ** 8), places=6)
        self.assertEqual(row8["ms_median"], (2 ** 8 + 4 ** 8) / 2)
        self.assertAlmostEqual(row8["nodes_geomean"], math.sqrt(3) * 10 ** 8, delta=1)

    def test_only_depths_every_position_reached_make_the_growth(self):
        a = {d: (2 ** d, 2 ** d) for d in range(1, 13)}
        b = {d: (3 ** d, 3 ** d) for d in range(1, 11)}
        rows, growth = search_growth.summary([a, b], low=8)
        self.assertEqual(growth["to"], 10)
        self.assertAlmostEqual(growth["time"], math.sqrt(6), places=9)
        self.assertIsNone(growth["nodes_to_12"])
        self.assertEqual([r["positions"] for r in rows if r["depth"] in (10, 11, 12)], [2, 1, 1])
        self.assertNotIn("time", search_growth.summary([b], low=10)[1])

    def test_zero_times_count_as_one_millisecond(self):
        self.assertAlmostEqual(search_growth.geomean([0, 4]), 2.0)
        self.assertAlmostEqual(search_growth.geomean([0.5, 2], floor=None), 1.0)


class FakeRun(unittest.TestCase):
    def test_nodes_of_the_scripted_engine_come_through_exactly(self):
        fens = ["r1bqkb1r/ppp2ppp/2n1p3/3p4/3Pp3/2PBPN2/PP1N1KPP/R1BQ3R[N] w kq - 0 8",
                "r1bqkbnr/pppp1ppp/8/8/3nPP2/P1NP4/1PbP1PPP/R1BQK2R[N] b KQkq - 1 9",
                "rnb1k2r/pp3ppp/2pb4/q2pP3/4Q3/p1N5/PPP2PPP/R1B1KBNR[Np] w KQkq - 0 9"]
        with tempfile.TemporaryDirectory() as work:
            lines = []
            runs = search_growth.measure(FAKE_UCI + " nodes:100", fens, 13, {}, 30.0, work, say=lines.append)
        self.assertEqual(len(lines), 3)
        for run in runs:
            self.assertEqual(sorted(run), list(range(1, 14)))
            self.assertEqual([run[d][0] for d in range(1, 14)], [100 * (2 ** d - 1) for d in range(1, 14)])
        _, growth = search_growth.summary(runs, low=8)
        want = math.exp(sum(math.log((2 ** (d + 1) - 1) / (2 ** d - 1)) for d in range(8, 13)) / 5)
        self.assertAlmostEqual(growth["nodes"], want, places=9)
        self.assertEqual((growth["nodes_to_10"], growth["nodes_to_12"]), (102300, 409500))


if __name__ == "__main__":
    unittest.main()
