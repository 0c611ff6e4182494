"""Openings from a PGN file: the start position (its FEN tag, else the initial one) and
the moves, in the form the file gives them."""
from collections import namedtuple

from . import pgn
from .uci import START_FEN

Opening = namedtuple("Opening", "fen moves name")


def read_openings(path):
    """Every game of the file with moves or a position of its own, in file order."""
    out = []
    for g in pgn.read_file(path):
        fen = g.tags.get("FEN", START_FEN)
        if g.moves or fen != START_FEN:
            out.append(Opening(fen, g.moves, g.tags.get("Event", "")))
    return out


def pick(openings, game_index, per_opening=2):
    """The opening of game game_index (from 0): each is played per_opening times in a row,
    then the next, starting over at the end."""
    if not openings:
        return Opening(START_FEN, [], "")
    return openings[(game_index // per_opening) % len(openings)]
