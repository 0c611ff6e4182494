"""Bughouse rules for the arena: one board's position, its legal moves, and the two-board
match that passes captured pieces to the partner's hand.

Squares are 0..63, a1 = 0, h8 = 63. Pieces are letters, upper case white ("PNBRQK").
Moves are coordinate words as xboard sends them: "e2e4", "e7e8q", "P@e4"; castling is the
king's two-square move ("e1g1").
"""

from collections import namedtuple

FILES = "abcdefgh"
WHITE, BLACK = "w", "b"
HAND_ORDER = "QRBNP"
START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1"

Move = namedtuple("Move", "frm to promo drop")  # drop: piece type letter, frm None


def square(name):
    return FILES.index(name[0]) + 8 * (int(name[1]) - 1)


def square_name(s):
    return FILES[s % 8] + str(s // 8 + 1)


def move_text(m):
    if m.drop:
        return "%s@%s" % (m.drop, square_name(m.to))
    return square_name(m.frm) + square_name(m.to) + (m.promo.lower() if m.promo else "")


def other(colour):
    return BLACK if colour == WHITE else WHITE


def colour_of(piece):
    return WHITE if piece.isupper() else BLACK


def _steps(s, deltas):
    f, r = s % 8, s // 8
    out = []
    for df, dr in deltas:
        nf, nr = f + df, r + dr
        if 0 <= nf < 8 and 0 <= nr < 8:
            out.append(nr * 8 + nf)
    return out


def _rays(s, deltas):
    f, r = s % 8, s // 8
    out = []
    for df, dr in deltas:
        ray, nf, nr = [], f + df, r + dr
        while 0 <= nf < 8 and 0 <= nr < 8:
            ray.append(nr * 8 + nf)
            nf, nr = nf + df, nr + dr
        out.append(ray)
    return out


_KNIGHT_D = [(1, 2), (2, 1), (-1, 2), (-2, 1), (1, -2), (2, -1), (-1, -2), (-2, -1)]
_KING_D = [(1, 0), (-1, 0), (0, 1), (0, -1), (1, 1), (1, -1), (-1, 1), (-1, -1)]
_ROOK_D = [(1, 0), (-1, 0), (0, 1), (0, -1)]
_BISHOP_D = [(1, 1), (1, -1), (-1, 1), (-1, -1)]
KNIGHT = [_steps(s, _KNIGHT_D) for s in range(64)]
KING = [_steps(s, _KING_D) for s in range(64)]
ROOK_RAYS = [_rays(s, _ROOK_D) for s in range(64)]
BISHOP_RAYS = [_rays(s, _BISHOP_D) for s in range(64)]
# Squares from which a pawn of the given colour attacks s.
PAWN_ATTACKERS = {
    WHITE: [_steps(s, [(-1, -1), (1, -1)]) for s in range(64)],
    BLACK: [_steps(s, [(-1, 1), (1, 1)]) for s in range(64)],
}
# Corner square -> castling right lost when anything moves from or to it.
_CORNER_RIGHT = {0: "Q", 7: "K", 56: "q", 63: "k", 4: "KQ", 60: "kq"}


class Position:
    """One board. `promoted` holds the squares of pieces that were pawns, which go back to
    the partner as pawns when captured."""

    __slots__ = ("board", "promoted", "turn", "castling", "ep", "hands", "halfmove", "fullmove")

    def __init__(self, fen=START_FEN):
        self.set_fen(fen)

    def copy(self):
        p = Position.__new__(Position)
        p.board = self.board[:]
        p.promoted = set(self.promoted)
        p.turn, p.castling, p.ep = self.turn, self.castling, self.ep
        p.hands = {WHITE: dict(self.hands[WHITE]), BLACK: dict(self.hands[BLACK])}
        p.halfmove, p.fullmove = self.halfmove, self.fullmove
        return p

    # ---- FEN, with the hands in brackets after the board: "...RNBQKBNR[Qp] w ..."
    def set_fen(self, fen):
        fields = fen.split()
        placement = fields[0]
        hand_text = ""
        if "[" in placement:
            placement, hand_text = placement.split("[", 1)
            hand_text = hand_text.rstrip("]")
        elif placement.count("/") == 8:  # the other crazyhouse form: a ninth rank of hand pieces
            placement, hand_text = placement.rsplit("/", 1)
        self.board = [None] * 64
        self.promoted = set()
        ranks = placement.split("/")
        if len(ranks) != 8:
            raise ValueError("bad FEN board: %r" % fen)
        for i, row in enumerate(ranks):
            r, f = 7 - i, 0
            for ch in row:
                if ch.isdigit():
                    f += int(ch)
                elif ch == "~":
                    self.promoted.add(r * 8 + f - 1)
                else:
                    if ch.upper() not in "PNBRQK" or f > 7:
                        raise ValueError("bad FEN board: %r" % fen)
                    self.board[r * 8 + f] = ch
                    f += 1
            if f != 8:
                raise ValueError("bad FEN rank %r" % row)
        self.hands = {WHITE: dict.fromkeys("PNBRQ", 0), BLACK: dict.fromkeys("PNBRQ", 0)}
        for ch in hand_text:
            if ch.upper() not in "PNBRQ":
                raise ValueError("bad FEN hand: %r" % fen)
            self.hands[colour_of(ch)][ch.upper()] += 1
        self.turn = fields[1] if len(fields) > 1 else WHITE
        self.castling = "" if len(fields) < 3 or fields[2] == "-" else fields[2]
        self.ep = None if len(fields) < 4 or fields[3] == "-" else square(fields[3])
        self.halfmove = int(fields[4]) if len(fields) > 4 else 0
        self.fullmove = int(fields[5]) if len(fields) > 5 else 1

    def fen(self):
        rows = []
        for r in range(7, -1, -1):
            row, empty = "", 0
            for f in range(8):
                s = r * 8 + f
                pc = self.board[s]
                if pc is None:
                    empty += 1
                    continue
                if empty:
                    row, empty = row + str(empty), 0
                row += pc + ("~" if s in self.promoted else "")
            rows.append(row + (str(empty) if empty else ""))
        return "%s[%s] %s %s %s %d %d" % (
            "/".join(rows), self.hand_text(WHITE) + self.hand_text(BLACK).lower(), self.turn,
            self.castling or "-", square_name(self.ep) if self.ep is not None else "-",
            self.halfmove, self.fullmove)

    def hand_text(self, colour):
        """The hand as upper-case letters, strongest first: "QNPP"."""
        return "".join(t * self.hands[colour][t] for t in HAND_ORDER)

    # ---- attacks
    def attacked(self, s, by):
        b = self.board
        pawn, knight, king = ("P", "N", "K") if by == WHITE else ("p", "n", "k")
        rook, bishop, queen = ("R", "B", "Q") if by == WHITE else ("r", "b", "q")
        for a in PAWN_ATTACKERS[by][s]:
            if b[a] == pawn:
                return True
        for a in KNIGHT[s]:
            if b[a] == knight:
                return True
        for a in KING[s]:
            if b[a] == king:
                return True
        for ray in ROOK_RAYS[s]:
            for a in ray:
                pc = b[a]
                if pc is not None:
                    if pc == rook or pc == queen:
                        return True
                    break
        for ray in BISHOP_RAYS[s]:
            for a in ray:
                pc = b[a]
                if pc is not None:
                    if pc == bishop or pc == queen:
                        return True
                    break
        return False

    def king_square(self, colour):
        k = "K" if colour == WHITE else "k"
        for s in range(64):
            if self.board[s] == k:
                return s
        return None

    def in_check(self, colour=None):
        colour = colour or self.turn
        k = self.king_square(colour)
        return k is not None and self.attacked(k, other(colour))

    def checkers(self, colour=None):
        """Squares of the pieces giving check to `colour`, with the squares between each
        checker and the king: [(square, [between...]), ...]."""
        colour = colour or self.turn
        k = self.king_square(colour)
        if k is None:
            return []
        by = other(colour)
        b = self.board
        up = str.upper if by == WHITE else str.lower
        found = []
        for a in PAWN_ATTACKERS[by][k]:
            if b[a] == up("p"):
                found.append((a, []))
        for a in KNIGHT[k]:
            if b[a] == up("n"):
                found.append((a, []))
        for rays, kinds in ((ROOK_RAYS[k], (up("r"), up("q"))), (BISHOP_RAYS[k], (up("b"), up("q")))):
            for ray in rays:
                for i, a in enumerate(ray):
                    if b[a] is not None:
                        if b[a] in kinds:
                            found.append((a, ray[:i]))
                        break
        return found

    # ---- move generation
    def pseudo_moves(self):
        b, us = self.board, self.turn
        mine = str.isupper if us == WHITE else str.islower
        out = []
        for s in range(64):
            pc = b[s]
            if pc is None or not mine(pc):
                continue
            t = pc.upper()
            if t == "P":
                self._pawn_moves(s, out)
            elif t == "N" or t == "K":
                for d in (KNIGHT[s] if t == "N" else KING[s]):
                    if b[d] is None or not mine(b[d]):
                        out.append(Move(s, d, None, None))
                if t == "K":
                    self._castling_moves(s, out)
            else:
                rays = []
                if t in "RQ":
                    rays += ROOK_RAYS[s]
                if t in "BQ":
                    rays += BISHOP_RAYS[s]
                for ray in rays:
                    for d in ray:
                        if b[d] is None:
                            out.append(Move(s, d, None, None))
                        else:
                            if not mine(b[d]):
                                out.append(Move(s, d, None, None))
                            break
        return out

    def _pawn_moves(self, s, out):
        b = self.board
        white = self.turn == WHITE
        step = 8 if white else -8
        f, r = s % 8, s // 8
        last = 7 if white else 0
        start = 1 if white else 6

        def add(d):
            if d // 8 == last:
                for promo in "QRBN":
                    out.append(Move(s, d, promo, None))
            else:
                out.append(Move(s, d, None, None))

        d = s + step
        if b[d] is None:
            add(d)
            if r == start and b[d + step] is None:
                out.append(Move(s, d + step, None, None))
        for df in (-1, 1):
            if 0 <= f + df < 8:
                d = s + step + df
                if (b[d] is not None and b[d].isupper() != white) or d == self.ep:
                    add(d)

    def _castling_moves(self, s, out):
        us = self.turn
        home = 4 if us == WHITE else 60
        if s != home or not self.castling:
            return
        b = self.board
        rook = "R" if us == WHITE else "r"
        them = other(us)
        for right, rook_sq, path, king_path in (
                ("K", home + 3, (home + 1, home + 2), (home, home + 1, home + 2)),
                ("Q", home - 4, (home - 1, home - 2, home - 3), (home, home - 1, home - 2))):
            if (right if us == WHITE else right.lower()) not in self.castling:
                continue
            if b[rook_sq] != rook or any(b[x] is not None for x in path):
                continue
            if any(self.attacked(x, them) for x in king_path):
                continue
            out.append(Move(s, king_path[2], None, None))

    def drop_moves(self):
        b, hand = self.board, self.hands[self.turn]
        out = []
        empties = [s for s in range(64) if b[s] is None]
        for t in "PNBRQ":
            if hand[t] > 0:
                for s in empties:
                    if t != "P" or 8 <= s < 56:
                        out.append(Move(None, s, None, t))
        return out

    def legal_moves(self):
        us = self.turn
        moves = []
        for m in self.pseudo_moves():
            p = self.copy()
            p._apply(m)
            if not p.in_check(us):
                moves.append(m)
        drops = self.drop_moves()
        if drops:
            checks = self.checkers(us)
            if len(checks) == 1:
                between = set(checks[0][1])  # a drop answers a single check only by blocking it
                drops = [m for m in drops if m.to in between]
            elif len(checks) > 1:
                drops = []
        return moves + drops

    # ---- making moves
    def _apply(self, m):
        """Plays m on this position; returns the captured piece as it goes to the partner
        ("P" for a promoted piece or an en passant pawn), or None."""
        b, us = self.board, self.turn
        captured = None
        if m.drop:
            b[m.to] = m.drop if us == WHITE else m.drop.lower()
            self.hands[us][m.drop] -= 1
            self.halfmove = 0
        else:
            pc = b[m.frm]
            target = b[m.to]
            was_promoted = m.frm in self.promoted
            self.promoted.discard(m.frm)
            if target is not None:
                captured = "P" if m.to in self.promoted else target.upper()
                self.promoted.discard(m.to)
            if pc.upper() == "P" and m.to == self.ep and target is None:
                victim = m.to - 8 if us == WHITE else m.to + 8
                b[victim] = None
                captured = "P"
            b[m.frm] = None
            if m.promo:
                b[m.to] = m.promo if us == WHITE else m.promo.lower()
                self.promoted.add(m.to)
            else:
                b[m.to] = pc
                if was_promoted:
                    self.promoted.add(m.to)
            if pc.upper() == "K" and abs(m.to - m.frm) == 2:
                if m.to > m.frm:
                    rook_from, rook_to = m.frm + 3, m.frm + 1
                else:
                    rook_from, rook_to = m.frm - 4, m.frm - 1
                b[rook_to], b[rook_from] = b[rook_from], None
            self.ep = None
            if pc.upper() == "P" and abs(m.to - m.frm) == 16:
                self.ep = (m.frm + m.to) // 2
            if self.castling:
                for s in (m.frm, m.to):
                    for right in _CORNER_RIGHT.get(s, ""):
                        self.castling = self.castling.replace(right, "")
            self.halfmove = 0 if captured or pc.upper() == "P" else self.halfmove + 1
        if m.drop:
            self.ep = None
        if us == BLACK:
            self.fullmove += 1
        self.turn = other(us)
        return captured

    def play(self, m):
        """Returns (new position, captured piece for the partner or None)."""
        p = self.copy()
        captured = p._apply(m)
        return p, captured

    def parse_move(self, text):
        """The legal move the word names, or None. Takes "e2e4", "e7e8q", "e7e8=Q", "P@e4",
        "p@e4", "O-O" and "O-O-O"."""
        word = text.strip().rstrip("+#!?")
        legal = self.legal_moves()
        if word.upper().replace("0", "O") in ("O-O", "O-O-O"):
            home = 4 if self.turn == WHITE else 60
            to = home + 2 if word.upper().replace("0", "O") == "O-O" else home - 2
            want = Move(home, to, None, None)
            return want if want in legal and self.board[home] in ("K", "k") else None
        try:
            if len(word) == 4 and word[1] == "@":
                want = Move(None, square(word[2:4]), None, word[0].upper())
            elif len(word) in (4, 5, 6):
                promo = word[4:].lstrip("=").upper() or None
                want = Move(square(word[0:2]), square(word[2:4]), promo, None)
            else:
                return None
        except (ValueError, IndexError):
            return None
        return want if want in legal else None

    def status(self):
        """'play' when the side to move has a move; 'mate' when it is checkmated; 'wait'
        when it has no move but may get one: a check that a dropped piece could block, or
        no move at all without check. Bughouse convention: a check is mate only if no drop
        could block it, whatever the hand holds now (the partner may send the blocker)."""
        if self.legal_moves():
            return "play"
        checks = self.checkers()
        if not checks:
            return "wait"
        if len(checks) > 1 or not checks[0][1]:
            return "mate"
        return "wait"


def perft(pos, depth):
    if depth == 0:
        return 1
    moves = pos.legal_moves()
    if depth == 1:
        return len(moves)
    return sum(perft(pos.play(m)[0], depth - 1) for m in moves)


def divide(pos, depth):
    return {move_text(m): perft(pos.play(m)[0], depth - 1) for m in pos.legal_moves()}


BOARDS = ("A", "B")


class Bughouse:
    """The two boards. White on A partners Black on B, and the reverse: a piece captured by
    White on A goes to Black's hand on B, as a black piece."""

    def __init__(self, fen_a=START_FEN, fen_b=START_FEN):
        self.boards = {"A": Position(fen_a), "B": Position(fen_b)}

    @staticmethod
    def other_board(board):
        return "B" if board == "A" else "A"

    def play(self, board, move):
        """Plays a legal Move on `board`; returns the captured piece type or None."""
        pos, captured = self.boards[board].play(move)
        self.boards[board] = pos
        if captured:
            mover = other(pos.turn)
            self.boards[self.other_board(board)].hands[other(mover)][captured] += 1
        return captured

    def holding_text(self, board):
        """xboard's holding report for one board, "[QP] [NB]": the group says whose piece it
        is; letters are upper case in both groups as the server sends them."""
        pos = self.boards[board]
        return "[%s] [%s]" % (pos.hand_text(WHITE), pos.hand_text(BLACK))
