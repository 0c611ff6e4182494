#!/usr/bin/env python3
"""How strong is our engine? Plays a match under xboard (through tools/soak.sh) and prints
the score with its error bars.

usage: strength.py --opponent NAME|PATH [--engine PATH] [--games N] [--tc SECONDS]
                   [--odds N] [--parallel N] [--settings INI] [--book FILE|none]
                   [--openings FILE|none] [--lines A-B] [--out DIR]
       strength.py --read DIR          the score of a finished match again
       strength.py --counts W L D      the statistics of a given score

Games come in pairs from the balanced openings, colours reversed per pair (soak.sh does
that). --odds N gives the opponent an N times shorter clock. --settings INI is copied into
our engine's directory as qv-4kR9.ini, its start-up file. --lines A-B plays only the
openings A to B (counted from 1) of the openings file.

The Elo is the logistic one of the score fraction s = (W + D/2) / N:
    Elo = -400 log10(1/s - 1).
Its 95 % interval maps s +- 1.96 sigma through the same formula, with sigma from the
trinomial (win/draw/loss) variance of one game:
    sigma^2 = (W (1-s)^2 + D (1/2-s)^2 + L s^2) / N / N.
"""
import argparse
import math
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from enginelib import pgn  # noqa: E402

REPO = os.path.dirname(HERE)
Z95 = 1.959963984540054
START_FILE = 'qv-4kR9.ini'


def elo_from_score(s):
    """Logistic Elo difference for a score fraction; +-inf at 1 and 0."""
    if s <= 0.0:
        return -math.inf
    if s >= 1.0:
        return math.inf
    return -400.0 * math.log10(1.0 / s - 1.0)


def match_stats(wins, losses, draws):
    """Score, Elo and the 95 % Elo interval of a W/L/D result."""
    n = wins + losses + draws
    if n == 0:
        raise ValueError('no games')
    s = (wins + 0.5 * draws) / n
    var = (wins * (1 - s) ** 2 + draws * (0.5 - s) ** 2 + losses * s ** 2) / n
    sigma = math.sqrt(var / n)
    return {'games': n, 'wins': wins, 'losses': losses, 'draws': draws, 'score': s,
            'sigma': sigma, 'elo': elo_from_score(s),
            'elo_low': elo_from_score(s - Z95 * sigma),
            'elo_high': elo_from_score(s + Z95 * sigma)}


def format_stats(st):
    def e(x):
        return ('%+d' % round(x)) if math.isfinite(x) else ('+inf' if x > 0 else '-inf')
    return ('%d games: %d-%d-%d (W-L-D), score %.1f%% +- %.1f%%, Elo %s, 95%% interval [%s, %s]'
            % (st['games'], st['wins'], st['losses'], st['draws'], 100 * st['score'],
               100 * Z95 * st['sigma'], e(st['elo']), e(st['elo_low']), e(st['elo_high'])))


def read_pgn_games(path):
    """The games of a PGN file as texts, each beginning at its [Event tag."""
    with open(path) as f:
        return pgn.game_texts(f.read())


write_pgn = pgn.write_texts


def read_scores(out_dir):
    """(wins, losses, draws) of our engine in a finished soak directory."""
    wins = losses = draws = 0
    with open(os.path.join(out_dir, 'games.tsv')) as f:
        header = f.readline().rstrip('\n').split('\t')
        col = header.index('score')
        for line in f:
            cells = line.rstrip('\n').split('\t')
            score = cells[col] if col < len(cells) else ''
            if score == '1.0':
                wins += 1
            elif score == '0.0':
                losses += 1
            elif score == '0.5':
                draws += 1
    return wins, losses, draws


def run_match(out_dir, opponent, games, tc, engine=None, odds=1, parallel=3, settings=None,
              book=None, openings=None, quiet=False):
    """Plays the match with soak.sh and returns (wins, losses, draws) of our engine.

    settings: a start-up file for our engine (copied in as qv-4kR9.ini), or None.
    book: a book file, or None for none. openings: a PGN path, 'none', or None (soak's own
    default)."""
    engine = engine or os.path.join(REPO, 'build', 'quorvanel')
    os.makedirs(out_dir, exist_ok=True)
    cmd = ['bash', os.path.join(HERE, 'soak.sh'), '--engine', engine, '--opponent', opponent,
           '--out', out_dir, '--games', str(games), '--tc', str(tc), '--odds', str(odds),
           '--parallel', str(parallel)]
    if book:
        cmd += ['--book', book]
    if settings:
        start_file = os.path.join(out_dir, START_FILE)
        if os.path.abspath(settings) != os.path.abspath(start_file):
            shutil.copyfile(settings, start_file)
        cmd += ['--engine-file', start_file]
    if openings:
        cmd += ['--openings', openings]
    r = subprocess.run(cmd, stdout=subprocess.DEVNULL if quiet else None,
                       stderr=subprocess.STDOUT if quiet else None)
    if r.returncode == 2 or not os.path.exists(os.path.join(out_dir, 'games.tsv')):
        raise RuntimeError('soak.sh failed in %s (status %d)' % (out_dir, r.returncode))
    return read_scores(out_dir)


def select_openings(path, lines, work_dir):
    """A PGN holding only the openings A-B of the file, or the file itself."""
    if not lines:
        return path
    a, _, b = lines.partition('-')
    games = read_pgn_games(path)
    a, b = int(a), int(b or a)
    if not 1 <= a <= b <= len(games):
        sys.exit('strength: --lines %s does not fit the %d openings of %s' % (lines, len(games), path))
    chosen = os.path.join(work_dir, 'openings-%d-%d.pgn' % (a, b))
    write_pgn(games[a - 1:b], chosen)
    return chosen


def main():
    ap = argparse.ArgumentParser(description='Plays a match and prints the score with error bars.')
    ap.add_argument('--opponent')
    ap.add_argument('--engine', default=os.path.join(REPO, 'build', 'quorvanel'))
    ap.add_argument('--games', type=int, default=100)
    ap.add_argument('--tc', type=int, default=10)
    ap.add_argument('--odds', type=int, default=1)
    ap.add_argument('--parallel', type=int, default=3)
    ap.add_argument('--settings')
    ap.add_argument('--book', default=os.path.join(REPO, 'data', 'noon.txt'))
    ap.add_argument('--openings', default=os.path.join(REPO, '..', 'shared', 'openings', 'crazyhouse.pgn'))
    ap.add_argument('--lines')
    ap.add_argument('--out')
    ap.add_argument('--read')
    ap.add_argument('--counts', nargs=3, type=int, metavar=('W', 'L', 'D'))
    args = ap.parse_args()
    if args.counts:
        print(format_stats(match_stats(*args.counts)))
        return
    if args.read:
        print(format_stats(match_stats(*read_scores(args.read))))
        return
    if not args.opponent:
        ap.error('--opponent is needed')
    out = args.out or tempfile.mkdtemp(prefix='strength-')
    openings = args.openings
    if openings != 'none' and not os.path.exists(openings):
        if args.lines:
            sys.exit('strength: no openings file %s' % openings)
        openings = 'none'
    if openings != 'none':
        os.makedirs(out, exist_ok=True)
        openings = select_openings(openings, args.lines, out)
    book = None if args.book == 'none' else args.book
    w, l, d = run_match(os.path.join(out, 'match'), args.opponent, args.games, args.tc,
                        engine=args.engine, odds=args.odds, parallel=args.parallel,
                        settings=args.settings, book=book, openings=openings)
    print('strength: %s against %s, %d s a side, opponent time odds %d, settings %s, book %s'
          % (args.engine, args.opponent, args.tc, args.odds, args.settings or 'defaults',
             book or 'none'))
    print('strength: ' + format_stats(match_stats(w, l, d)))
    print('strength: games in %s' % os.path.join(out, 'match'))


if __name__ == '__main__':
    main()
