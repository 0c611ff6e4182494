#!/usr/bin/env python3
"""Builds the crazyhouse opening book (data/noon.txt) from Fairy-Stockfish's searches.

usage: build_book.py [--engine quorvanel] [--analyser fairy-stockfish] [--movetime MS]
                     [--replies N] [--first-moves N] [--first-replies N] [--jobs N] [--out FILE]

Two trees, grown breadth first to the ninth ply, the last one our engine asks its book at:

- White's: at every white node the analyser's best move (one move only, so that every line
  through the node agrees on it whatever the sort order); at every black node the
  analyser's N best replies (--replies, MultiPV), so that the common answers are covered;
  to white's first move also the --first-replies commonest answers of people.
- Black's: the same with the colours swapped, except that at the root the --first-moves
  commonest first moves of white are taken from a fixed list of what people play.

Each leaf becomes one line: "W" or "B" and the moves from the start in our coordinate form
(the form the engine writes its keys in). Every line is replayed by our engine's own
`quorvanel perft 1 MOVES...`, which refuses an illegal move, before the book is written;
a refused line stops the build. Needs only the Python standard library.
"""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import threading

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from enginelib.process import EngineError  # noqa: E402
from enginelib.uci import UciEngine  # noqa: E402

# White's commonest first moves in crazyhouse play, most played first.
COMMON_FIRST_MOVES = ['e2e4', 'd2d4', 'g1f3', 'b1c3', 'e2e3', 'c2c4', 'd2d3', 'g2g3',
                      'b2b3', 'f2f4', 'c2c3', 'a2a3']
# Black's commonest answers to white's first move, most played first.
COMMON_FIRST_REPLIES = ['e7e5', 'b8c6', 'd7d5', 'g8f6', 'e7e6', 'c7c5', 'c7c6', 'd7d6']
LAST_BOOK_PLY = 9
# How long past its search time an analyser may take to answer before it is given up.
ANSWER_GRACE_S = 30.0


def find_program(name):
    path = shutil.which(name) or (os.path.exists('/usr/games/' + name) and '/usr/games/' + name)
    if not path:
        sys.exit('build_book: %s not found' % name)
    return path


def to_our_form(move):
    """UCI gives promotions in lower case; our book words carry an upper-case letter."""
    if len(move) == 5 and move[4] in 'qrbn':
        return move[:4] + move[4].upper()
    return move


def to_uci_form(move):
    if len(move) == 5 and move[4] in 'QRBN':
        return move[:4] + move[4].lower()
    return move


class Analyser:
    """One Fairy-Stockfish process speaking UCI, playing crazyhouse."""

    def __init__(self, program, hash_mb=64):
        self.engine = UciEngine('analyser', program, io_log=os.devnull, stderr_log=os.devnull).start()
        self.engine.handshake('crazyhouse', {'Threads': 1, 'Hash': hash_mb}, seconds=ANSWER_GRACE_S)
        self.multipv = None

    def best(self, moves, movetime, count):
        """The `count` best moves after `moves`, best first, from the deepest full iteration."""
        e = self.engine
        if self.multipv != count:
            e.setoption('MultiPV', count)
            self.multipv = count
        e.new_game(ANSWER_GRACE_S)
        e.send('position startpos' + (' moves ' + ' '.join(map(to_uci_form, moves)) if moves else ''))
        e.send('go movetime %d' % movetime)
        by_depth = {}
        lines = []
        e.read_until('bestmove', movetime / 1000.0 + ANSWER_GRACE_S, lines)
        for line in lines:
            w = line.split()
            if w[:1] != ['info'] or 'pv' not in w or 'multipv' not in w or 'depth' not in w:
                continue
            depth = int(w[w.index('depth') + 1])
            rank = int(w[w.index('multipv') + 1])
            by_depth.setdefault(depth, {})[rank] = w[w.index('pv') + 1]
        bestmove = (lines[-1].split() + ['(none)'])[1]
        if bestmove in ('(none)', '0000'):
            return []
        if count == 1 or not by_depth:
            return [to_our_form(bestmove)]
        # The deepest iteration may have been cut short: take the deepest with every rank.
        full = max(len(ranks) for ranks in by_depth.values())
        depth = max(d for d, ranks in by_depth.items() if len(ranks) == full)
        found = [to_our_form(by_depth[depth][r]) for r in sorted(by_depth[depth])]
        return list(dict.fromkeys(found))  # the same move twice would grow one line twice

    def close(self):
        self.engine.stop(5)


class Pool:
    """Analysers shared by worker threads: each job borrows one."""

    def __init__(self, program, jobs):
        self.free = [Analyser(program) for _ in range(jobs)]
        self.lock = threading.Condition()

    def best(self, moves, movetime, count):
        with self.lock:
            while not self.free:
                self.lock.wait()
            a = self.free.pop()
        try:
            return a.best(moves, movetime, count)
        finally:
            with self.lock:
                self.free.append(a)
                self.lock.notify()

    def close(self):
        for a in self.free:
            a.close()


def grow(pool, side, movetime, replies, first_moves, first_replies, executor, log):
    """Leaves of the tree of `side` ('W' or 'B'): move lists from the start."""
    frontier = [[]]
    # Black's book is asked at plies 2 to 8 only: black's lines end with its eighth-ply move.
    last = LAST_BOOK_PLY if side == 'W' else LAST_BOOK_PLY - 1
    for ply in range(1, last + 1):
        ours = (ply % 2 == 1) == (side == 'W')
        if ours:
            jobs = [(line, 1) for line in frontier]
        elif ply == 1:
            frontier = [[m] for m in first_moves]
            log('%s ply %d: %d lines' % (side, ply, len(frontier)))
            continue
        else:
            jobs = [(line, replies) for line in frontier]
        answers = list(executor.map(lambda j: pool.best(j[0], movetime, j[1]), jobs))
        grown = []
        for (line, _), moves in zip(jobs, answers):
            if ply == 2 and not ours and moves:
                # The analyser's choice plus what people play (all legal after any first move).
                moves = moves + [m for m in first_replies if m not in moves]
            if not moves:
                grown.append(line)  # the game is over here; the line ends
            for m in moves:
                grown.append(line + [m])
        frontier = grown
        log('%s ply %d: %d lines' % (side, ply, len(frontier)))
    return frontier


def followed_lines(lines):
    """The lines the engine can follow: where lines disagree on the book side's move, the
    engine plays that of the first line in sorted order, so the others are dropped."""
    chosen, kept = {}, []
    for text in sorted(set(lines)):
        side, *moves = text.split()
        ok = True
        for i, m in enumerate(moves):
            if (i % 2 == 0) == (side == 'W'):
                key = (side, tuple(moves[:i]))
                if chosen.setdefault(key, m) != m:
                    ok = False
                    break
        if ok:
            kept.append(text)
    return kept


def check_line(engine, moves):
    """Our engine's own verdict: perft refuses a line with an illegal move."""
    r = subprocess.run([engine, 'perft', '1'] + moves, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, text=True, cwd='/tmp')
    return r.returncode == 0 and 'Illegal' not in r.stdout


HEADER = """\
# Quorvanel opening book for crazyhouse, written by tools/build_book.py.
#
# Each line is a game from the start: "W" or "B" for the side the line plays, then the
# moves in coordinate form (drops as P@e4, castling as the king's move, promotions with
# an upper-case letter). At every position of a line where its side is to move, the next
# word is the book move. Among lines with the same beginning, the one that sorts first
# is played. Everything after "#" or ";" is a comment.
#
# Built from Fairy-Stockfish's searches of %d ms a position: its best move for the book's
# side, its %d best replies for the other side (white's %d commonest first moves at the root
# of black's lines, black's %d commonest answers added to the first reply), to the ninth ply.
"""


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument('--engine', default=os.path.join(here, '..', 'build', 'quorvanel'))
    ap.add_argument('--analyser', default='fairy-stockfish')
    ap.add_argument('--movetime', type=int, default=1500)
    ap.add_argument('--replies', type=int, default=3)
    ap.add_argument('--first-moves', type=int, default=8)
    ap.add_argument('--first-replies', type=int, default=6)
    ap.add_argument('--jobs', type=int, default=4)
    ap.add_argument('--out', default=os.path.join(here, '..', 'data', 'noon.txt'))
    args = ap.parse_args()
    if not os.access(args.engine, os.X_OK):
        sys.exit('build_book: no engine at %s (build it first)' % args.engine)
    log = lambda text: print('build_book: ' + text, file=sys.stderr, flush=True)
    try:
        pool = Pool(find_program(args.analyser), args.jobs)
    except EngineError as error:
        sys.exit('build_book: %s' % error)
    try:
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as executor:
            lines = []
            for side in 'WB':
                for moves in grow(pool, side, args.movetime, args.replies,
                                  COMMON_FIRST_MOVES[:args.first_moves],
                                  COMMON_FIRST_REPLIES[:args.first_replies], executor, log):
                    lines.append((side, moves))
            verdicts = list(executor.map(lambda l: check_line(args.engine, l[1]), lines))
    except EngineError as error:
        sys.exit('build_book: %s' % error)
    finally:
        pool.close()
    bad = [' '.join([s] + m) for (s, m), ok in zip(lines, verdicts) if not ok]
    if bad:
        sys.exit('build_book: illegal lines:\n' + '\n'.join(bad))
    text = followed_lines(' '.join([s] + m) for s, m in lines)
    with open(args.out, 'w') as f:
        f.write(HEADER % (args.movetime, args.replies, args.first_moves, args.first_replies))
        f.write('\n'.join(text) + '\n')
    log('%d lines written to %s' % (len(text), args.out))


if __name__ == '__main__':
    main()
