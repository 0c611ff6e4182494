"""Driving chess engines from Python, standard library only: engine processes over CECP
and UCI, PGN files, openings, Fairy-Stockfish as referee of the rules, a UCI game runner
and a fake engine for tests. The tools and test drivers of this repository all stand on it.
"""
