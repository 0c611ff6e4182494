#!/usr/bin/env python3
"""Reads what tools/soak.sh left in its out dir and tells how the games went.

usage: report.py OUTDIR

Writes OUTDIR/games.tsv, summary.txt and faults.txt, prints the summary, marks each pair
in which our engine was at fault with a file jobs/NNN/fault, and exits 1 when there was
any fault or unfinished pair, else 0. Our engine is always xboard's first engine, so it
plays white in odd rounds and black in even ones.
"""
import glob
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from enginelib import pgn  # noqa: E402

# What xboard logs when our engine misbehaves or complains. A move arriving after the game
# is over (gameMode 8) is a harmless race with the result, so only other modes count.
LOG_FAULTS = [
    (re.compile(r'<first : *(illegal move|error|tellusererror)', re.I), 'protocol complaint'),
    (re.compile(r'<first : .*(AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|'
                r'ThreadSanitizer|runtime error:)'), 'sanitizer'),
    (re.compile(r'>first : rejected'), 'rejected feature'),
    (re.compile(r'Ignoring extra move from first'), 'extra move'),
    (re.compile(r'Ignoring move out of turn by first, gameMode [^8]'), 'move out of turn'),
    (re.compile(r'Illegal move .*from first', re.I), 'illegal move'),
    (re.compile(r'first chess program', re.I), 'crash'),
]
OUT_FAULTS = re.compile(r'first (machine|chess program)|illegal|sanitizer', re.I)
THINKING = re.compile(r'^\d+ <(first |second): +-?\d+ +-?\d+ +\d+ +\d+')
CLOCK = re.compile(r'^(\d+) >first : time (-?\d+)')
OUR_MOVE = re.compile(r'^(\d+) <first : move ')
ANY_MOVE = re.compile(r'^\d+ <(first |second): move ')
# Our engine's own account of its time budget, when it gives one.
ALLOC = re.compile(r'^\d+ <first : .*Time Alloc: *(\d+)')
RESULT_SENT = re.compile(r'^(\d+) >first : result ')
GAME_END = re.compile(r'^GameEnds\((\d+), (.*), (\d+)\)$')
GAME_START = re.compile(r'^(\d+ >first : new|LoadGame\(\): on entry)')


def category(reason):
    r = reason.lower()
    if 'false' in r and 'claim' in r:
        return 'false claim'
    if 'stalemate' in r:
        return 'draw'
    if 'mate' in r:
        return 'mate'
    if 'resign' in r:
        return 'resign'
    if 'on time' in r or 'flag' in r or 'time forfeit' in r:
        return 'time'
    if 'illegal' in r or 'invalid' in r:
        return 'illegal move'
    if re.search(r'exit|disconnect|crash|kill|terminat|sanitizer|quit', r):
        return 'crash'
    if re.search(r'repetition|50|fifty|insufficient|draw', r):
        return 'draw'
    return 'other'


def read(path):
    try:
        with open(path, errors='replace') as f:
            return f.read()
    except OSError:
        return ''


def parse_pgn(text):
    return [game_of(g) for g in pgn.read_games(text)]


def game_of(game):
    reason = game.comments[-1] if game.comments else ''
    # An engine's eval comment can be the last one when xboard gave no reason.
    if re.match(r'^[-+]?\d+(\.\d+)?/\d+', reason):
        reason = ''
    return dict(tags=game.tags, reason=reason, sans=game.san_moves(), closing=game.closing,
                bad=game.unreadable())


def last_moves(sans, n=10):
    out = []
    for i in range(max(0, len(sans) - n), len(sans)):
        if i % 2 == 0:
            out.append('%d. %s' % (i // 2 + 1, sans[i]))
        elif not out:
            out.append('%d... %s' % (i // 2 + 1, sans[i]))
        else:
            out.append(sans[i])
    return ' '.join(out)


def split_log(lines, n_games):
    """Cuts xboard's debug log into one stretch per game: a game ends at the first GameEnds
    with a reason after some move was played, and its stretch runs on to the next game's
    start, since late engine output after the result still belongs to it."""
    ends, moved = [], False
    for i, line in enumerate(lines):
        if ANY_MOVE.match(line):
            moved = True
        m = GAME_END.match(line)
        if m and moved and m.group(2) not in ('', '(null)'):
            ends.append(i)
            moved = False
    cuts = []
    for e in ends[:-1]:
        j = e + 1
        while j < len(lines) and not GAME_START.match(lines[j]):
            j += 1
        cuts.append(j)
    bounds = [0] + cuts + [len(lines)]
    parts = [lines[bounds[k]:bounds[k + 1]] for k in range(len(bounds) - 1)]
    while len(parts) < n_games:
        parts.append([])
    if len(parts) > n_games and n_games > 0:
        parts[n_games - 1:] = [sum(parts[n_games - 1:], [])]
    return parts


def clock_facts(part):
    """Our engine's lowest clock (centiseconds, as xboard told it), its longest think (ms
    from xboard sending its clock to its move), the clock then, the clock and wait when the
    game ended before it moved, and every move's clock/think/allocation."""
    low, longest, told_at, told = None, 0, None, None
    longest_with, last, history, alloc = None, None, [], None
    for line in part:
        m = ALLOC.search(line)
        if m:
            alloc = m.group(1)
            continue
        m = CLOCK.match(line)
        if m:
            told_at, told = int(m.group(1)), int(m.group(2))
            low = told if low is None else min(low, told)
            last = (told, told_at)
            continue
        m = RESULT_SENT.match(line)
        if m and told_at is not None and last is not None:
            # Still waiting for our move when the game ended: that wait counts too.
            wait = int(m.group(1)) - told_at
            if wait > longest:
                longest, longest_with = wait, told
            history.append('%d/%d+' % (told, wait))
            last = (last[0], last[1], int(m.group(1)))
            told_at = None
            continue
        m = OUR_MOVE.match(line)
        if m and told_at is not None:
            think = int(m.group(1)) - told_at
            history.append('%d/%d%s' % (told, think, '' if alloc is None else '/' + alloc))
            alloc = None
            if think > longest:
                longest, longest_with = think, told
            told_at = None
    return low, longest, longest_with, last, history


def excerpt(part, n=30):
    # Search output after our engine's last move shows what it was doing when the game
    # ended; earlier search output only crowds the protocol out.
    last = max([i for i, line in enumerate(part) if OUR_MOVE.match(line)] or [0])
    keep = [line for i, line in enumerate(part) if i >= last or not THINKING.match(line)]
    return keep[-n:]


def engine_log_excerpt(job_dir, round_no, n=25):
    logs = sorted(glob.glob(os.path.join(job_dir, 'first', 'qv-*.txt')))
    if not logs:
        return None, []
    lines = read(logs[-1]).splitlines()
    # xboard tells the engine every result; the round-th one closes this game.
    results = [i for i, line in enumerate(lines) if line.startswith('< result')]
    end = results[round_no - 1] + 3 if len(results) >= round_no else len(lines)
    last = max([i for i, line in enumerate(lines[:end]) if line.startswith('> move ')] or [0])
    keep = [line for i, line in enumerate(lines[:end])
            if i >= last or not re.match(r'^> +-?\d+ +-?\d+ +\d+ +\d+ ', line)]
    return logs[-1], keep[-n:]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    run = dict(line.rstrip('\n').split('\t', 1) for line in read(os.path.join(out, 'run.txt')).splitlines()
               if '\t' in line)
    rows, faults, pair_problems = [], [], []
    number = 0
    for job_dir in sorted(glob.glob(os.path.join(out, 'jobs', '[0-9]*'))):
        job = os.path.basename(job_dir)
        meta = dict(line.split('\t', 1) for line in read(os.path.join(job_dir, 'meta')).splitlines()
                    if '\t' in line)
        expected = int(meta.get('games', '2'))
        opening = meta.get('opening', '0')
        status = read(os.path.join(job_dir, 'status')).strip()
        games = parse_pgn(read(os.path.join(job_dir, 'games.pgn')))
        log_lines = read(os.path.join(job_dir, 'xboard-debug.log')).splitlines()
        parts = split_log(log_lines, len(games))
        job_faulty = False

        problems = []
        if status in ('exit 124', 'exit 137'):
            problems.append('xboard did not finish in time and was stopped')
        elif status != 'exit 0':
            problems.append('xboard: %s' % (status or 'no status (never ran?)'))
        if len(games) != expected:
            problems.append('%d of %d games saved' % (len(games), expected))
        for line in read(os.path.join(job_dir, 'xboard.out')).splitlines():
            if OUT_FAULTS.search(line):
                problems.append('xboard said: ' + line.strip())
        if problems:
            pair_problems.append('pair %s (opening %s): %s' % (job, opening, '; '.join(problems)))
            job_faulty = True

        for k, g in enumerate(games):
            number += 1
            tags = g['tags']
            round_no = int(tags.get('Round', k + 1)) if tags.get('Round', '').isdigit() else k + 1
            ours = 'white' if round_no % 2 == 1 else 'black'
            result = tags.get('Result', '*')
            score = {'1-0': 1.0, '0-1': 0.0, '1/2-1/2': 0.5}.get(result)
            if score is not None and ours == 'black':
                score = 1.0 - score
            reason = g['reason']
            cat = category(reason) if result != '*' else 'unfinished'
            part = parts[k] if k < len(parts) else []
            low, longest, longest_with, last, history = clock_facts(part)
            game_faults = []
            if score == 0.0 and cat in ('time', 'illegal move', 'crash', 'false claim'):
                game_faults.append(cat if cat != 'time' else 'time forfeit')
            if result == '*' or g['closing'] != result:
                game_faults.append('unfinished record (result %s, moves end with %r)' % (result, g['closing']))
            if g['bad']:
                game_faults.append('unreadable moves: ' + ' '.join(g['bad'][:5]))
            log_hits = []
            for line in part:
                for pattern, what in LOG_FAULTS:
                    if pattern.search(line):
                        log_hits.append((what, line))
                        break
            for what in sorted(set(w for w, _ in log_hits)):
                game_faults.append('log: ' + what)
            names = (tags.get('White', '?'), tags.get('Black', '?'))
            rows.append([number, job, round_no, opening, names[0], names[1], ours, result,
                         '' if score is None else score, cat, reason, len(g['sans']),
                         '' if low is None else low, longest, '; '.join(game_faults)])
            if game_faults:
                job_faulty = True
                lines = ['game %d (pair %s, round %d, opening %s): %s - %s %s, ours %s' %
                         (number, job, round_no, opening, names[0], names[1], result, ours),
                         '  faults: ' + '; '.join(game_faults),
                         '  ended: {%s} after %d plies' % (reason, len(g['sans'])),
                         '  last moves: ' + last_moves(g['sans']),
                         '  our lowest clock: %s cs; longest think: %d ms (with %s cs left)' %
                         (low, longest, longest_with)]
                if 'time forfeit' in game_faults:
                    lines.append('  our clock before each of our moves (cs) / think (ms, + for an'
                                 ' unfinished one) / the engine\'s own "Time Alloc" where it says it:')
                    for i in range(0, len(history), 10):
                        lines.append('    ' + ' '.join(history[i:i + 10]))
                if last and len(last) == 3:
                    lines.append('  the game ended %d ms after xboard last told our engine its clock'
                                 ' (%d cs), before it moved' % (last[2] - last[1], last[0]))
                for what, line in log_hits[:20]:
                    lines.append('  log (%s): %s' % (what, line))
                lines.append('  xboard debug log, end of this game (%s):' %
                             os.path.join(job_dir, 'xboard-debug.log'))
                lines += ['    ' + line for line in excerpt(part)]
                path, tail = engine_log_excerpt(job_dir, round_no)
                if path:
                    lines.append('  our engine\'s log up to this result (%s):' % path)
                    lines += ['    ' + line for line in tail]
                faults.append('\n'.join(lines))
        if job_faulty:
            open(os.path.join(job_dir, 'fault'), 'w').close()

    wanted = int(run.get('games', '0') or 0)
    if len(rows) < wanted:
        pair_problems.append('only %d of the %d games were played' % (len(rows), wanted))

    header = ['game', 'pair', 'round', 'opening', 'white', 'black', 'ours', 'result', 'score',
              'end', 'reason', 'plies', 'our_lowest_clock_cs', 'our_longest_think_ms', 'faults']
    with open(os.path.join(out, 'games.tsv'), 'w') as f:
        f.write('\t'.join(header) + '\n')
        for row in rows:
            f.write('\t'.join(str(c).replace('\t', ' ') for c in row) + '\n')

    wins = sum(1 for r in rows if r[8] == 1.0)
    losses = sum(1 for r in rows if r[8] == 0.0)
    draws = sum(1 for r in rows if r[8] == 0.5)
    scored = wins + losses + draws
    ends = {}
    for r in rows:
        side = 'won by us' if r[8] == 1.0 else 'lost by us' if r[8] == 0.0 else 'drawn' if r[8] == 0.5 else 'open'
        ends.setdefault(r[9], {}).setdefault(side, 0)
        ends[r[9]][side] += 1
    opponent = next((r[5] if r[6] == 'white' else r[4] for r in rows), run.get('opponent', '?'))
    s = ['soak: %s vs %s, %s s a side sudden death, openings %s' %
         (run.get('engine', '?'), opponent, run.get('tc', '?'), run.get('openings', '?')),
         'games: %d of %s' % (len(rows), run.get('games', '?')),
         'score for our engine: %d-%d-%d (W-L-D), %.1f%%' %
         (wins, losses, draws, 100.0 * (wins + draws / 2) / scored if scored else 0.0)]
    for colour in ('white', 'black'):
        sub = [r for r in rows if r[6] == colour]
        s.append('  as %s: %d-%d-%d' % (colour, sum(1 for r in sub if r[8] == 1.0),
                                        sum(1 for r in sub if r[8] == 0.0),
                                        sum(1 for r in sub if r[8] == 0.5)))
    s.append('how the games ended:')
    order = ['mate', 'resign', 'time', 'illegal move', 'crash', 'false claim', 'draw', 'other', 'unfinished']
    for cat in sorted(ends, key=lambda c: order.index(c) if c in order else len(order)):
        total = sum(ends[cat].values())
        detail = ', '.join('%d %s' % (v, k) for k, v in sorted(ends[cat].items()))
        s.append('  %-12s %3d  (%s)' % (cat, total, detail))
    others = sorted(set(r[10] for r in rows if r[9] == 'other'))
    if others:
        s.append('  reasons counted as other: ' + ' | '.join('{%s}' % o for o in others))
    lows = [r[12] for r in rows if r[12] != '']
    if lows:
        s.append('our engine\'s lowest clock in any game: %s cs' % min(lows))
    faulty = [r for r in rows if r[14]]
    s.append('faults by our engine: %d game(s)' % len(faulty))
    for r in faulty:
        s.append('  game %d (pair %s, opening %s, ours %s, %s {%s}): %s' %
                 (r[0], r[1], r[3], r[6], r[7], r[10], r[14]))
    if pair_problems:
        s.append('pairs with trouble beyond the game records: %d' % len(pair_problems))
        s += ['  ' + p for p in pair_problems]
    if faulty or pair_problems:
        s.append('details: ' + os.path.join(out, 'faults.txt'))
    summary = '\n'.join(s) + '\n'
    with open(os.path.join(out, 'summary.txt'), 'w') as f:
        f.write(summary)
    with open(os.path.join(out, 'faults.txt'), 'w') as f:
        f.write('\n\n'.join(pair_problems + faults) + ('\n' if faults or pair_problems else ''))
    sys.stdout.write(summary)
    return 1 if faulty or pair_problems else 0


if __name__ == '__main__':
    sys.exit(main())
