#!/usr/bin/env python3
"""The book builder keeps only lines the engine can follow, in the engine's move form."""
import os
import stat
import sys
import tempfile
import threading
import time
import unittest

sys.dont_write_bytecode = True
TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools')
sys.path.insert(0, TOOLS)
import build_book  # noqa: E402


class BookLinesTest(unittest.TestCase):
    def test_the_first_sorted_choice_of_the_book_side_wins(self):
        lines = ['W e2e4 e7e5 g1f3 b8c6 f1c4', 'W e2e4 e7e5 f1c4 g8f6 d2d3',
                 'W e2e4 c7c5 g1f3', 'W e2e4 e7e5 g1f3 g8f6 b1c3', 'W d2d4 d7d5 c2c4']
        # d2d4 sorts first: from the start the engine plays it, and no e2e4 line is reached
        # through white's own choice; among those that agree, the other side's branches stay.
        self.assertEqual(build_book.followed_lines(lines), ['W d2d4 d7d5 c2c4'])
        lines = lines[:4]
        self.assertEqual(build_book.followed_lines(lines),
                         ['W e2e4 c7c5 g1f3', 'W e2e4 e7e5 f1c4 g8f6 d2d3'])

    def test_black_lines_branch_on_white_moves(self):
        lines = ['B e2e4 e7e5 g1f3 b8c6', 'B d2d4 d7d5', 'B e2e4 e7e5 f1c4 g8f6',
                 'B e2e4 c7c5']
        self.assertEqual(build_book.followed_lines(lines),
                         ['B d2d4 d7d5', 'B e2e4 c7c5'])
        self.assertEqual(build_book.followed_lines(['B e2e4 e7e5 g1f3 b8c6', 'B e2e4 e7e5 f1c4 g8f6']),
                         ['B e2e4 e7e5 f1c4 g8f6', 'B e2e4 e7e5 g1f3 b8c6'])

    def test_promotions_change_case_both_ways(self):
        self.assertEqual(build_book.to_our_form('e7e8q'), 'e7e8Q')
        self.assertEqual(build_book.to_uci_form('e7e8Q'), 'e7e8q')
        self.assertEqual(build_book.to_our_form('P@e4'), 'P@e4')
        self.assertEqual(build_book.to_uci_form('g1f3'), 'g1f3')



class AnalyserTest(unittest.TestCase):
    def test_an_analyser_that_never_answers_is_given_up_within_the_search_time(self):
        # Fairy-Stockfish behind the fake engine's filter, swallowing the first "go".
        with tempfile.TemporaryDirectory() as d:
            program = os.path.join(d, 'analyser')
            with open(program, 'w') as f:
                f.write('#!/bin/sh\nexec %s %s --wrap /usr/games/fairy-stockfish hang@1\n' % (
                    sys.executable, os.path.join(TOOLS, 'enginelib', 'fake_engine.py')))
            os.chmod(program, stat.S_IRWXU)
            build_book.ANSWER_GRACE_S = 1.0
            outcome = {}

            def ask():
                analyser = build_book.Analyser(program)
                try:
                    analyser.best([], 200, 1)
                    outcome['moves'] = True
                except Exception as error:  # the kind of failure is checked below
                    outcome['error'] = error
                finally:
                    analyser.close()

            started = time.monotonic()
            worker = threading.Thread(target=ask, daemon=True)
            worker.start()
            worker.join(20)
            self.assertFalse(worker.is_alive(), 'still waiting for the analyser')
            self.assertEqual(getattr(outcome.get('error'), 'kind', None), 'hang', outcome)
            self.assertLess(time.monotonic() - started, 15)


if __name__ == '__main__':
    unittest.main()
