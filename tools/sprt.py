"""The sequential test of a match played in pairs of games, standard library only.

A pair (both colours of one opening) scores 0, 0.5, 1, 1.5 or 2 for engine A; the five
counts are the pentanomial. Scores here are per game, in [0, 1] (a pair's points / 2),
and Elo is logistic: score = 1 / (1 + 10^(-Elo / 400)).

The test is the generalised SPRT of H0: Elo = E0 against H1: Elo = E1: the log-likelihood
ratio of the two maximum-likelihood pentanomial distributions whose mean score is s0 and
s1, computed on the observed frequencies (zero counts taken as 1e-3, so that a run of one
result cannot make a certainty of a few pairs). It stops at ln(beta / (1 - alpha)) below
and ln((1 - beta) / alpha) above. Elo and its 95 % interval come from the mean and the
variance of the pair scores (normal approximation), so that colour and opening cancel.
"""
import math

PAIR_SCORES = (0.0, 0.25, 0.5, 0.75, 1.0)
ZERO_COUNT = 1e-3


def score_of_elo(elo):
    return 1.0 / (1.0 + 10.0 ** (-elo / 400.0))


def elo_of_score(score):
    if score <= 0.0:
        return -math.inf
    if score >= 1.0:
        return math.inf
    return -400.0 * math.log10(1.0 / score - 1.0)


def bounds(alpha=0.05, beta=0.05):
    """(lower, upper) LLR bounds: below accepts H0, above accepts H1."""
    return math.log(beta / (1.0 - alpha)), math.log((1.0 - beta) / alpha)


def pair_index(points):
    """The pentanomial cell of a pair's points (0, 0.5, 1, 1.5 or 2)."""
    return int(round(points * 2))


def _constrained(p, s):
    """The distribution nearest p (in likelihood) over PAIR_SCORES with mean s:
    p_i / (1 + lam (a_i - s)), lam the root of sum p_i (a_i - s) / (1 + lam (a_i - s))."""
    d = [a - s for a in PAIR_SCORES]
    # Every denominator stays positive between these ends; the sum falls with lam.
    lo = -1.0 / max(d) if max(d) > 0 else -1e9
    hi = -1.0 / min(d) if min(d) < 0 else 1e9
    lam = 0.0
    for _ in range(100):
        f = sum(pi * di / (1 + lam * di) for pi, di in zip(p, d))
        if abs(f) < 1e-15:
            break
        if f > 0:
            lo = lam
        else:
            hi = lam
        fp = -sum(pi * di * di / (1 + lam * di) ** 2 for pi, di in zip(p, d))
        step = lam - f / fp if fp else None
        lam = step if step is not None and lo < step < hi else (lo + hi) / 2
    return [pi / (1 + lam * di) for pi, di in zip(p, d)]


def llr(counts, elo0, elo1, zero=ZERO_COUNT):
    """The log-likelihood ratio of H1 against H0 after these pentanomial counts; `zero`
    stands for an empty cell (0 only when the filled cells have scores on both sides of
    s0 and s1, as the exact form wants)."""
    n = sum(counts)
    if n == 0:
        return 0.0
    regular = [c if c > 0 else zero for c in counts]
    total = sum(regular)
    p = [c / total for c in regular]
    q0 = _constrained(p, score_of_elo(elo0))
    q1 = _constrained(p, score_of_elo(elo1))
    return n * sum(pi * math.log(a / b) for pi, a, b in zip(p, q1, q0) if pi > 0)


def elo_interval(counts):
    """(Elo, low, high) at 95 %, from the mean and spread of the pair scores."""
    n = sum(counts)
    if n == 0:
        return 0.0, -math.inf, math.inf
    mean = sum(c * a for c, a in zip(counts, PAIR_SCORES)) / n
    var = sum(c * (a - mean) ** 2 for c, a in zip(counts, PAIR_SCORES)) / n
    half = 1.959964 * math.sqrt(var / n)
    return elo_of_score(mean), elo_of_score(mean - half), elo_of_score(mean + half)


def verdict(value, lower, upper):
    if value >= upper:
        return "accepted H1"
    if value <= lower:
        return "accepted H0"
    return "undecided"
