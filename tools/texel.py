#!/usr/bin/env python3
"""Fits evaluation weights to positions from played games (the "Texel" method).

usage: texel.py --pgn FILE [FILE ...] --engine PATH --cache FILE
                [--positions N] [--per-game N] [--skip PLIES] [--depth D] [--lambda L]
                [--fit NAME[,NAME...]] [--hold NAME[,NAME...]] [--fsf PATH] [--procs N]
                [--seed N] [--no-fsf]

1. Positions: from each game (coordinate moves, as the match tool writes them) a few at
   random, after the first --skip plies, with at least one piece in hand, once per FEN.
2. Features: one engine process reads every position by "setboard" and "evalterms"; only
   the quiet ones are kept (not in check, no capture that wins by exchange).
3. Labels: the game's result, and Fairy-Stockfish's score at --depth (UCI, crazyhouse),
   cached in --cache as "FEN<TAB>score" lines (side to move's view, centipawns; mates
   clamped to +-MATE_CP), so a second run asks it nothing.
4. Fit: K first, for today's weights against the results (and a second K for the
   Fairy-Stockfish scores); then the --fit weights (all of them by default, less --hold)
   minimise the mean squared error between sigmoid(K * eval) and
   lambda * result + (1 - lambda) * sigmoid(K_fsf * score), by Gauss-Newton steps.
   The report gives positions used, the error before and after, and the weights before
   and after, rounded to integers.

The features are read at today's weights; the king-danger feature also depends on the piece
values (through what a hand is worth), so a large change of those is only approximate.
Python standard library only.
"""
import argparse
import hashlib
import math
import os
import random
import re
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from enginelib import pgn, rules  # noqa: E402

MATE_CP = 3000
COORDINATE = re.compile(r"^([a-h][1-8][a-h][1-8][qrbn]?|[PNBRQ]@[a-h][1-8])$")
RESULT_WHITE = {"1-0": 1.0, "0-1": 0.0, "1/2-1/2": 0.5}


# ---- positions from games

def word_move(word):
    if word[1] == "@":
        return rules.Move(None, rules.square(word[2:4]), None, word[0])
    return rules.Move(rules.square(word[0:2]), rules.square(word[2:4]),
                      word[4:].upper() or None, None)


def game_positions(moves, skip):
    """The FEN before each move from ply `skip` on, with a piece in hand, of a crazyhouse
    game given as coordinate words; the capturer takes each captured piece in hand."""
    p = rules.Position()
    out = []
    for ply, word in enumerate(moves):
        if ply >= skip and any(p.hands[c][t] for c in (rules.WHITE, rules.BLACK) for t in "PNBRQ"):
            out.append(p.fen())
        mover = p.turn
        captured = p._apply(word_move(word))
        if captured:
            p.hands[mover][captured] += 1
    return out


def board_key(fen):
    return " ".join(fen.split()[:4])


def collect(files, count, per_game, skip, rng):
    """[(game number, fen, white's result)] from the games of the files, in an order
    drawn from rng, at most per_game from each."""
    games = []
    for name in files:
        with open(name, encoding="utf-8", errors="replace") as f:
            games.extend(pgn.game_texts(f.read()))
    # Each game's place and its positions come from its own text, so that games added to a
    # file since the last run leave the other games' choices, and their cached labels, alone.
    salt = str(rng.random())
    keyed = sorted((hashlib.sha1((salt + text).encode()).hexdigest(), text) for text in games)
    seen, out = set(), []
    for number, (key, text) in enumerate(keyed):
        game_rng = random.Random(key)
        game = pgn.parse_game(text)
        tags, moves = game.tags, game.moves
        result = RESULT_WHITE.get(tags.get("Result", "*"))
        if result is None or tags.get("Variant", "crazyhouse") != "crazyhouse":
            continue
        if not moves or not all(COORDINATE.match(m) for m in moves):
            continue
        try:
            fens = game_positions(moves, skip)
        except (ValueError, IndexError, TypeError, AttributeError):
            continue
        game_rng.shuffle(fens)
        taken = 0
        for fen in fens:
            if taken == per_game:
                break
            key = board_key(fen)
            if key in seen:
                continue
            seen.add(key)
            out.append((number, fen, result))
            taken += 1
        if len(out) >= count:
            break
    return out[:count]


# ---- features from the engine

def parse_terms(text):
    """The engine's answers to "ping N" + "evalterms", as {N: record}; a record holds
    terms [(name, weight, feature)], fixed, eval and quiet."""
    out, current, number = {}, None, None
    for line in text.splitlines():
        words = line.split()
        if not words:
            continue
        if words[0] == "pong" and len(words) == 2:
            number = int(words[1])
            current = {"terms": []}
        elif current is None:
            continue
        elif words[0] == "term" and len(words) == 4:
            current["terms"].append((words[1], int(words[2]), int(words[3])))
        elif words[0] in ("fixed", "eval") and len(words) == 2:
            current[words[0]] = int(words[1])
        elif words[0] == "quiet" and len(words) == 2:
            current["quiet"] = words[1] == "1"
            out[number] = current
            current = None
    return out


def engine_terms(engine, fens):
    """Runs one engine process over all positions: {index: record}."""
    lines = ["xboard", "protover 2", "force"]
    for i, fen in enumerate(fens):
        lines += ["setboard " + fen, "ping %d" % i, "evalterms"]
    lines.append("quit")
    engine = os.path.abspath(engine)
    run = subprocess.run([engine], input="\n".join(lines) + "\n", capture_output=True, text=True,
                         cwd=os.path.dirname(engine), timeout=3600)
    return parse_terms(run.stdout)


def white_eval(record, weights):
    return record["fixed"] + sum(weights[name] * f for name, _, f in record["terms"])


# ---- labels from Fairy-Stockfish

def read_cache(path):
    cache = {}
    if path and os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                parts = line.rstrip("\n").split("\t")
                if len(parts) == 2:
                    cache[parts[0]] = int(parts[1])
    return cache


def fsf_score(info_line):
    """Centipawns from an "info ... score cp N" or "score mate N" line, or None."""
    words = info_line.split()
    if "score" not in words:
        return None
    i = words.index("score")
    kind, value = words[i + 1], int(words[i + 2])
    if kind == "mate":
        return MATE_CP if value > 0 else -MATE_CP
    return max(-MATE_CP, min(MATE_CP, value))


def label_worker(fsf, depth, fens, cache, lock, out):
    proc = subprocess.Popen([fsf], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def send(line):
        proc.stdin.write(line + "\n")
        proc.stdin.flush()

    def until(word):
        last = None
        for line in proc.stdout:
            if line.startswith("info") and " score " in line and " pv " in line:
                last = line
            if line.startswith(word):
                return last
        raise RuntimeError("Fairy-Stockfish ended")

    send("uci")
    until("uciok")
    send("setoption name UCI_Variant value crazyhouse")
    send("setoption name Threads value 1")
    send("isready")
    until("readyok")
    for fen in fens:
        send("position fen " + fen)
        send("go depth %d" % depth)
        score = fsf_score(until("bestmove") or "")
        if score is None:
            continue
        with lock:
            cache[fen] = score
            out.write("%s\t%d\n" % (fen, score))
            out.flush()
    send("quit")
    proc.wait(timeout=10)


def label(fsf, depth, fens, cache_path, procs):
    cache = read_cache(cache_path)
    missing = [f for f in fens if f not in cache]
    if missing:
        lock = threading.Lock()
        with open(cache_path, "a", encoding="utf-8") as out:
            threads = [threading.Thread(target=label_worker,
                                        args=(fsf, depth, missing[i::procs], cache, lock, out))
                       for i in range(procs)]
            for t in threads:
                t.start()
            for t in threads:
                t.join()
    return cache


# ---- the fit

def sigmoid(x):
    if x < -500:
        return 0.0
    if x > 500:
        return 1.0
    return 1.0 / (1.0 + math.exp(-x))


def mse(pairs, k):
    return sum((y - sigmoid(k * e)) ** 2 for e, y in pairs) / len(pairs)


def fit_k(pairs, low=1e-5, high=0.1):
    """The scale that best turns scores into expected results: a golden-section search on
    log K, the error being unimodal in K in practice."""
    a, b = math.log(low), math.log(high)
    g = (math.sqrt(5) - 1) / 2
    for _ in range(60):
        c, d = b - g * (b - a), a + g * (b - a)
        if mse(pairs, math.exp(c)) < mse(pairs, math.exp(d)):
            b = d
        else:
            a = c
    return math.exp((a + b) / 2)


def solve(matrix, vector):
    """Gaussian elimination with partial pivoting; None when singular."""
    n = len(vector)
    m = [row[:] + [v] for row, v in zip(matrix, vector)]
    for col in range(n):
        pivot = max(range(col, n), key=lambda r: abs(m[r][col]))
        if abs(m[pivot][col]) < 1e-12:
            return None
        m[col], m[pivot] = m[pivot], m[col]
        for r in range(n):
            if r != col:
                factor = m[r][col] / m[col][col]
                for c in range(col, n + 1):
                    m[r][c] -= factor * m[col][c]
    return [m[i][n] / m[i][i] for i in range(n)]


def fit_weights(rows, weights, names, k, iterations=20):
    """Gauss-Newton on the weights named: rows are (fixed + held part, {name: feature},
    target). Returns the new weights (floats) for every name."""
    w = dict(weights)
    for _ in range(iterations):
        n = len(names)
        jtj = [[0.0] * n for _ in range(n)]
        jtr = [0.0] * n
        for base, features, y in rows:
            e = base + sum(w[name] * f for name, f in features.items())
            s = sigmoid(k * e)
            g = k * s * (1 - s)
            r = y - s
            fs = [features.get(name, 0) for name in names]
            for i in range(n):
                gi = g * fs[i]
                if gi == 0:
                    continue
                jtr[i] += gi * r
                row = jtj[i]
                for j in range(n):
                    row[j] += gi * g * fs[j]
        # A touch of damping keeps a term that barely varies from running away.
        for i in range(n):
            jtj[i][i] = jtj[i][i] * 1.001 + 1e-9
        step = solve(jtj, jtr)
        if step is None:
            break
        for name, s in zip(names, step):
            w[name] += s
        if max(abs(s) for s in step) < 1e-3:
            break
    return w


def fit_rows(data, weights, names, k_fsf, lam):
    rows = []
    for record, result, fsf_white in data:
        features = {name: f for name, _, f in record["terms"] if name in names}
        held = record["fixed"] + sum(weights[name] * f for name, _, f in record["terms"] if name not in names)
        target = result if fsf_white is None else lam * result + (1 - lam) * sigmoid(k_fsf * fsf_white)
        rows.append((held, features, target))
    return rows


def row_error(rows, weights, k):
    return sum((y - sigmoid(k * (base + sum(weights[n] * f for n, f in fs.items())))) ** 2
               for base, fs, y in rows) / len(rows)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--pgn", nargs="+", required=True)
    ap.add_argument("--engine", required=True)
    ap.add_argument("--cache", required=True)
    ap.add_argument("--positions", type=int, default=30000)
    ap.add_argument("--per-game", type=int, default=3)
    ap.add_argument("--skip", type=int, default=8)
    ap.add_argument("--depth", type=int, default=8)
    ap.add_argument("--lambda", dest="lam", type=float, default=0.5)
    ap.add_argument("--fit", default="")
    ap.add_argument("--hold", default="")
    ap.add_argument("--fsf", default="/usr/games/fairy-stockfish")
    ap.add_argument("--no-fsf", action="store_true", help="label by results only")
    ap.add_argument("--procs", type=int, default=3)
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args(argv)

    rng = random.Random(args.seed)
    # Only about one position in four is quiet: take more of each game and keep the first
    # --per-game quiet ones.
    candidates = collect(args.pgn, 5 * args.positions, 3 * args.per_game, args.skip, rng)
    records = engine_terms(args.engine, [fen for _, fen, _ in candidates])
    chosen, taken = [], {}
    for i, (game, fen, result) in enumerate(candidates):
        if i in records and records[i]["quiet"] and taken.get(game, 0) < args.per_game:
            taken[game] = taken.get(game, 0) + 1
            chosen.append((fen, result, records[i]))
    chosen = chosen[:args.positions]
    print("candidates %d, quiet %d, used %d" % (len(candidates), sum(r["quiet"] for r in records.values()),
                                                len(chosen)))
    if not chosen:
        return 1
    weights = {name: w for name, w, _ in chosen[0][2]["terms"]}
    mismatched = sum(1 for fen, _, r in chosen
                     if (white_eval(r, weights) if fen.split()[1] == "w" else -white_eval(r, weights)) != r["eval"])
    print("evaluations not matching their terms: %d" % mismatched)

    cache = {} if args.no_fsf else label(args.fsf, args.depth, [fen for fen, _, _ in chosen], args.cache, args.procs)
    data = []
    for fen, result, record in chosen:
        score = cache.get(fen)
        side = 1 if fen.split()[1] == "w" else -1
        data.append((record, result, None if score is None else side * score))

    k = fit_k([(white_eval(r, weights), res) for r, res, _ in data])
    labelled = [(s, res) for _, res, s in data if s is not None]
    k_fsf = fit_k(labelled) if labelled else 0.0
    print("positions %d (labelled by Fairy-Stockfish %d), K %.6f, K_fsf %.6f, lambda %.2f"
          % (len(data), len(labelled), k, k_fsf, args.lam))

    held = {n for n in args.hold.split(",") if n}
    names = [n for n in (args.fit.split(",") if args.fit else weights) if n and n not in held]
    unknown = [n for n in names if n not in weights]
    if unknown:
        print("unknown terms: " + ",".join(unknown))
        return 2
    rows = fit_rows(data, weights, names, k_fsf, args.lam)
    before = row_error(rows, weights, k)
    fitted = fit_weights(rows, weights, names, k)
    rounded = dict(weights, **{n: int(round(fitted[n])) for n in names})
    after = row_error(rows, rounded, k)
    print("error before %.6f after %.6f (unrounded %.6f)" % (before, after, row_error(rows, fitted, k)))
    for n in weights:
        mark = "" if n in names else " (held)"
        print("weight %s %d -> %d%s" % (n, weights[n], rounded[n], mark))
    return 0


if __name__ == "__main__":
    sys.exit(main())
