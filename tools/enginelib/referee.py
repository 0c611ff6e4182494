"""Fairy-Stockfish as the referee of the rules: "go perft 1" gives the legal moves of a
position, "d" its FEN and whether the side to move is in check."""
import os
import shutil

from .process import now
from .uci import HANDSHAKE_S, START_FEN, UciEngine, position_line

DEFAULT = "/usr/games/fairy-stockfish"


def fairy_stockfish():
    """$FAIRY_STOCKFISH, the Debian place, then PATH; None if there is none."""
    for candidate in (os.environ.get("FAIRY_STOCKFISH"), DEFAULT, shutil.which("fairy-stockfish")):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    return None


class Referee(UciEngine):
    def __init__(self, command=None, workdir=".", variant="crazyhouse", **kw):
        super().__init__("referee", command or fairy_stockfish() or DEFAULT, workdir, **kw)
        self.variant = variant

    def start(self):
        super().start()
        self.handshake(self.variant)
        return self

    def divide(self, fen, depth, moves=(), seconds=HANDSHAKE_S):
        """({move: count}, total) of perft at `depth` after `moves` from `fen`."""
        self.send(position_line(fen, list(moves), "fen"))
        self.send("go perft %d" % depth)
        counts, deadline = {}, now() + seconds
        while True:
            _, line = self.read(deadline)
            if line.startswith("Nodes searched"):
                return counts, int(line.split(":")[1])
            head, _, count = line.partition(":")
            if count.strip().isdigit() and not head.startswith("info"):
                counts[head.strip()] = int(count)

    def legal_moves(self, fen, moves=()):
        return set(self.divide(fen, 1, moves)[0])

    def look(self, fen, moves=(), seconds=HANDSHAKE_S):
        """(legal moves, FEN, in check) after `moves` from `fen`."""
        legal = self.legal_moves(fen, moves)
        self.send("d")
        found, deadline = None, now() + seconds
        while True:
            _, line = self.read(deadline)
            if line.startswith("Fen:"):
                found = line[4:].strip()
            elif line.startswith("Checkers:"):
                return legal, found, bool(line[9:].strip())


def verdict(legal, checked, white_to_move):
    """(result, reason) of a position without legal moves, else None."""
    if legal:
        return None
    if not checked:
        return "1/2-1/2", "stalemate"
    return ("0-1" if white_to_move else "1-0"), "checkmate"


def repetition_key(fen):
    """The part of a FEN that a repetition compares: board with hands, side, castling, en passant."""
    return " ".join(fen.split()[:4])


__all__ = ["Referee", "fairy_stockfish", "verdict", "repetition_key", "START_FEN"]
