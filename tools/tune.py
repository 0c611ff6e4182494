#!/usr/bin/env python3
"""SPSA tuning of our engine's start-up settings against a fixed opponent.

usage: tune.py --progress FILE [--iterations N] [--minutes M] [--pairs N] [--tc SECONDS]
               [--opponent NAME|PATH] [--odds N] [--openings FILE] [--lines A-B]
               [--engine PATH] [--book FILE|none] [--seed N] [--work DIR]
       tune.py --progress FILE --show         the run so far, one line per iteration
       tune.py --progress FILE --ini OUT [--mean-from K]
                                              the current values as a start-up file, or
                                              their mean over iterations K onwards

Each iteration draws a random sign for every free setting, writes the settings plus and
minus a step as two start-up files (qv-4kR9.ini) and plays both engines against the
opponent at once through tools/soak.sh: --pairs pairs of games each (colours reversed
within a pair), from the same openings, at --tc seconds a side with the opponent at
--odds times less (Fairy-Stockfish at an eighth of the time is near even). The difference
of the two scores, over the difference of the settings played, is the gradient estimate;
each setting moves by a_k times it, in units of its own step (a_k = a / (A + k + 1)^0.602,
the step c_k = c / (k + 1)^0.101: the usual SPSA gains).

FILE is a TSV with one row per iteration (the scores, the settings played and the values
after the update); a run started again on the same FILE goes on from its last row, with
the same random signs it would have drawn. Python standard library only.
"""
import argparse
import math
import os
import random
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import strength  # noqa: E402
from enginelib import pgn  # noqa: E402


class Setting:
    def __init__(self, name, command, default, low, high, step, free=True, why=''):
        self.name, self.command, self.default = name, command, default
        self.low, self.high, self.step, self.free, self.why = low, high, step, free, why


# The engine lists its settings, their ranges and defaults ("settings"); the tool adds the
# step of each, in units of the setting. A setting the tool has no step for moves by a
# twelfth of its default, at least 1.
STEPS = {'rvalue': 15, 'nvalue': 15, 'bvalue': 15, 'qvalue': 25, 'checkext': 1.5, 'capext': 1.5,
         'forceext': 1.5, 'nullreduct': 1.5, 'nkfactor': 1.5, 'bcfactor': 1.5, 'defactor': 1,
         'lmr': 1.5, 'nullgrow': 4, 'rfp': 20, 'lmp': 1, 'qsevasion': 1, 'seeprune': 20, 'delta': 25,
         'lmrtable': 15, 'aspiration': 5, 'lmrthreat': 2, 'futility': 20, 'razor': 20, 'nullmargin': 25,
         'iir': 1, 'kingdrop': 1.5, 'kingshelter': 1.5, 'kingholes': 3, 'kingpsq': 1, 'mobility': 1, 'dropsquares': 1,
         'farpieces': 3, 'handbonus': 5, 'tempo': 5, 'dropchecks': 2}
# Settings that limit, time or report the search rather than play it are held.
HELD = {'sd': 'a depth limit', 'timerule': 'a choice of clock rule',
        'moveoverhead': 'time kept back for the line', 'multipv': 'lines reported',
        'qschecks': 'a choice of check kinds', 'ttbucket': 'a layout of the table',
        'cores': 'the threads that search'}


def parse_listing(text):
    """The settings of the engine's listing: "setting NAME VALUE MIN MAX DEFAULT" lines up
    to "setting end"; other lines are not the listing's."""
    settings = []
    for line in text.splitlines():
        words = line.split()
        if words == ['setting', 'end']:
            return settings
        if len(words) != 6 or words[0] != 'setting':
            continue
        try:
            _, low, high, default = (int(w) for w in words[2:])
        except ValueError:
            continue
        name = words[1]
        step = STEPS.get(name, max(1.0, abs(default) / 12.0))
        # A switch has no gradient to follow: the match tool decides it.
        why = HELD.get(name, 'a switch' if (low, high) == (0, 1) else '')
        settings.append(Setting(name, name, default, low, high, step, free=not why, why=why))
    sys.exit('tune: the engine listed no end of its settings')


def engine_settings(engine=None):
    """Asks the engine for its settings, in a scratch directory so that no start-up file
    changes them and its log is left behind there."""
    here = os.path.dirname(os.path.abspath(__file__))
    engine = os.path.abspath(engine or os.environ.get('QV_ENGINE') or
                             os.path.join(os.path.dirname(here), 'build', 'quorvanel'))
    with tempfile.TemporaryDirectory(prefix='tune-settings-') as scratch:
        try:
            r = subprocess.run([engine], input='settings\nquit\n', capture_output=True, text=True,
                               cwd=scratch, timeout=60)
        except (OSError, subprocess.TimeoutExpired) as e:
            sys.exit('tune: cannot list the settings of %s: %s' % (engine, e))
    return parse_listing(r.stdout)


_table = []


def settings_table(engine=None):
    """The engine's settings, asked for once."""
    if not _table:
        _table.extend(engine_settings(engine))
    return _table


def free_settings(settings=None):
    return [s for s in (settings or settings_table()) if s.free]


class Gains:
    """The standard SPSA gain sequences."""

    def __init__(self, a=6.0, big_a=4.0, c=1.0, alpha=0.602, gamma=0.101):
        self.a, self.big_a, self.c, self.alpha, self.gamma = a, big_a, c, alpha, gamma

    def a_k(self, k):
        return self.a * (self.big_a + 1) ** self.alpha / (self.big_a + k + 1) ** self.alpha

    def c_k(self, k):
        return self.c / (k + 1) ** self.gamma


def clamp(x, s):
    return min(max(x, s.low), s.high)


def perturbed(theta, settings, k, gains, seed):
    """The settings played this iteration: (plus, minus, signs), whole numbers in range."""
    rng = random.Random('%s/%d' % (seed, k))
    signs = [rng.choice((-1, 1)) for _ in settings]
    ck = gains.c_k(k)
    plus, minus = [], []
    for x, s, d in zip(theta, settings, signs):
        hi = int(round(clamp(x + d * ck * s.step, s)))
        lo = int(round(clamp(x - d * ck * s.step, s)))
        if hi == lo:  # squeezed at a bound: the two must still differ
            if s.low <= hi + d <= s.high:
                hi += d
            else:
                lo -= d
        plus.append(hi)
        minus.append(lo)
    return plus, minus, signs


def spsa_step(theta, settings, k, gains, seed, play):
    """One SPSA iteration. play(plus, minus) returns the two scores (fractions, higher is
    better). Returns the record of the iteration, with the new values under 'theta'."""
    plus, minus, signs = perturbed(theta, settings, k, gains, seed)
    s_plus, s_minus, games = play(plus, minus)
    ak = gains.a_k(k)
    new = []
    for x, s, hi, lo in zip(theta, settings, plus, minus):
        gradient = (s_plus - s_minus) / (hi - lo)  # per unit of the setting
        new.append(clamp(x + ak * s.step * s.step * gradient, s))
    return {'iteration': k, 'a_k': ak, 'c_k': gains.c_k(k), 's_plus': s_plus,
            's_minus': s_minus, 'games': games, 'plus': plus, 'minus': minus, 'theta': new}


# --- the progress file ---------------------------------------------------------------

def header(settings):
    names = [s.name for s in settings]
    return (['iteration', 'a_k', 'c_k', 's_plus', 's_minus', 'games', 'seconds'] +
            ['plus_' + n for n in names] + ['minus_' + n for n in names] + names)


def write_row(path, settings, rec):
    new_file = not os.path.exists(path) or os.path.getsize(path) == 0
    with open(path, 'a') as f:
        if new_file:
            f.write('\t'.join(header(settings)) + '\n')
        cells = ([rec['iteration'], '%.4f' % rec['a_k'], '%.4f' % rec['c_k'],
                  '%.4f' % rec['s_plus'], '%.4f' % rec['s_minus'], rec['games'],
                  '%.0f' % rec.get('seconds', 0)] + rec['plus'] + rec['minus'] +
                 ['%.3f' % x for x in rec['theta']])
        f.write('\t'.join(str(c) for c in cells) + '\n')


def read_rows(path, settings):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        lines = [l.rstrip('\n').split('\t') for l in f if l.strip()]
    if not lines:
        return []
    if lines[0] != header(settings):
        sys.exit('tune: %s was written for other settings' % path)
    names = [s.name for s in settings]
    rows = []
    for cells in lines[1:]:
        row = dict(zip(lines[0], cells))
        rows.append({'iteration': int(row['iteration']), 's_plus': float(row['s_plus']),
                     's_minus': float(row['s_minus']), 'games': int(row['games']),
                     'theta': [float(row[n]) for n in names]})
    return rows


def ini_text(theta, settings=None):
    """Setting commands, one a line, for the free settings (the start-up file's form)."""
    settings = settings or settings_table()
    values = dict(zip([s.name for s in free_settings(settings)], theta))
    return ''.join('%s %d\n' % (s.command, int(round(values[s.name])))
                   for s in settings if s.free)


# --- games ---------------------------------------------------------------------------

class Matches:
    """Plays the two perturbed engines against the opponent, side by side."""

    def __init__(self, args, work):
        self.args, self.work = args, work
        with open(args.openings) as f:
            games = pgn.game_texts(f.read())
        a, _, b = (args.lines or '1-%d' % len(games)).partition('-')
        self.openings = games[int(a) - 1:int(b or a)]
        if not self.openings:
            sys.exit('tune: no openings in %s %s' % (args.openings, args.lines or ''))
        self.k = 0

    def play(self, plus, minus):
        k, args = self.k, self.args
        it = os.path.join(self.work, 'iteration-%03d' % k)
        os.makedirs(it, exist_ok=True)
        n = len(self.openings)
        chosen = [self.openings[(k * args.pairs + j) % n] for j in range(args.pairs)]
        openings = os.path.join(it, 'openings.pgn')
        pgn.write_texts(chosen, openings)
        results = {}

        def one(tag, values):
            ini = os.path.join(it, tag + '.ini')
            with open(ini, 'w') as f:
                f.write(ini_text(values))
            results[tag] = strength.run_match(
                os.path.join(it, tag), args.opponent, 2 * args.pairs, args.tc,
                engine=args.engine, odds=args.odds, parallel=args.parallel, settings=ini,
                book=args.book, openings=openings, quiet=True)

        threads = [threading.Thread(target=one, args=(t, v)) for t, v in
                   (('plus', plus), ('minus', minus))]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        if set(results) != {'plus', 'minus'}:
            raise RuntimeError('a match of iteration %d failed' % k)
        (wp, lp, dp), (wm, lm, dm) = results['plus'], results['minus']
        gp, gm = wp + lp + dp, wm + lm + dm
        if gp == 0 or gm == 0:
            raise RuntimeError('no games scored in iteration %d' % k)
        return (wp + dp / 2) / gp, (wm + dm / 2) / gm, gp + gm


def mean_theta(rows, first):
    """The mean of the values after the iterations numbered `first` onwards."""
    chosen = [r['theta'] for r in rows if r['iteration'] >= first]
    if not chosen:
        return None
    return [sum(col) / len(chosen) for col in zip(*chosen)]


def show(rows, settings):
    names = [s.name for s in settings]
    print('iter  s+     s-     games  ' + ' '.join('%9s' % n[:9] for n in names))
    for r in rows:
        print('%4d  %.3f  %.3f  %5d  ' % (r['iteration'], r['s_plus'], r['s_minus'], r['games']) +
              ' '.join('%9.1f' % x for x in r['theta']))
    if rows:
        total = sum(r['games'] for r in rows)
        mean = sum((r['s_plus'] + r['s_minus']) / 2 * r['games'] for r in rows) / total
        print('%d iterations, %d games, mean score %.3f' % (len(rows), total, mean))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    repo = os.path.dirname(here)
    ap = argparse.ArgumentParser(description='SPSA over the start-up settings.')
    ap.add_argument('--progress', required=True)
    ap.add_argument('--iterations', type=int, default=1000)
    ap.add_argument('--minutes', type=float, default=0, help='stop starting iterations after this')
    ap.add_argument('--pairs', type=int, default=3, help='game pairs per engine and iteration')
    ap.add_argument('--parallel', type=int, default=3, help='games at once per engine')
    ap.add_argument('--tc', type=int, default=8)
    ap.add_argument('--opponent', default='fairy-stockfish')
    ap.add_argument('--odds', type=int, default=8)
    ap.add_argument('--openings', default=os.path.join(repo, '..', 'shared', 'openings', 'crazyhouse.pgn'))
    ap.add_argument('--lines', help='only the openings A-B of the file')
    ap.add_argument('--engine', default=os.path.join(repo, 'build', 'quorvanel'))
    ap.add_argument('--book', default=os.path.join(repo, 'data', 'noon.txt'))
    ap.add_argument('--seed', default='1')
    ap.add_argument('--a', type=float, default=6.0)
    ap.add_argument('--work')
    ap.add_argument('--show', action='store_true')
    ap.add_argument('--ini')
    ap.add_argument('--mean-from', type=int,
                    help='with --ini: the mean of the values after iterations K onwards, '
                         'which averages out much of the walk that noisy scores cause')
    args = ap.parse_args()
    settings = free_settings(settings_table(args.engine))
    rows = read_rows(args.progress, settings)
    if args.show:
        show(rows, settings)
        return
    theta = rows[-1]['theta'] if rows else [float(s.default) for s in settings]
    if args.ini and args.mean_from is not None:
        theta = mean_theta(rows, args.mean_from) or theta
    if args.ini:
        with open(args.ini, 'w') as f:
            f.write(ini_text(theta))
        print(ini_text(theta), end='')
        return
    if args.book == 'none':
        args.book = None
    gains = Gains(a=args.a)
    work = args.work or tempfile.mkdtemp(prefix='tune-')
    matches = Matches(args, work)
    start = time.time()
    for k in range(rows[-1]['iteration'] + 1 if rows else 0, args.iterations):
        if args.minutes and time.time() - start > 60 * args.minutes:
            break
        matches.k = k
        t0 = time.time()
        rec = spsa_step(theta, settings, k, gains, args.seed, matches.play)
        rec['seconds'] = time.time() - t0
        write_row(args.progress, settings, rec)
        theta = rec['theta']
        print('tune: iteration %d: %.3f / %.3f in %d games; now %s' %
              (k, rec['s_plus'], rec['s_minus'], rec['games'],
               ' '.join('%s=%.1f' % (s.name, x) for s, x in zip(settings, theta))), flush=True)


if __name__ == '__main__':
    main()
