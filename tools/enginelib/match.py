"""Games between two engines in pairs: colours reversed within a pair, each opening
played by both sides, several games at once, and the tally of the results."""
from concurrent.futures import FIRST_COMPLETED, ThreadPoolExecutor, wait

from .game import Game
from .openings import pick


def pairings(a, b, games, openings=()):
    """(number from 1, white entry, black entry, opening) of each game: a is white in odd
    games, and both games of a pair start from the same opening."""
    return [(n + 1, a if n % 2 == 0 else b, b if n % 2 == 0 else a, pick(list(openings), n))
            for n in range(games)]


def play_games(config, games, concurrency=1):
    """Plays the pairings, up to `concurrency` at once; the records in game order."""
    with ThreadPoolExecutor(max_workers=max(1, concurrency)) as pool:
        return list(pool.map(lambda g: Game(config, *g).play(), games))


def play_stream(config, games, concurrency=1, stop=lambda: False):
    """Yields the records as games finish, up to `concurrency` at once; once stop() is
    true no game starts, and those under way are finished and yielded."""
    games = iter(games)
    with ThreadPoolExecutor(max_workers=max(1, concurrency)) as pool:
        running = set()
        while True:
            while len(running) < max(1, concurrency) and not stop():
                g = next(games, None)
                if g is None:
                    break
                running.add(pool.submit(lambda g=g: Game(config, *g).play()))
            if not running:
                return
            done, running = wait(running, return_when=FIRST_COMPLETED)
            for f in sorted(done, key=lambda f: f.result()["number"]):
                yield f.result()


def tally(records, names):
    """({name: points}, {name: [wins, losses, draws]}); unfinished games count for nobody."""
    score = {n: 0.0 for n in names}
    counts = {n: [0, 0, 0] for n in names}
    for r in records:
        if r["result"] == "1/2-1/2":
            for name in (r["white"], r["black"]):
                score[name] += 0.5
                counts[name][2] += 1
        elif r["result"] in ("1-0", "0-1"):
            winner, loser = (r["white"], r["black"]) if r["result"] == "1-0" else (r["black"], r["white"])
            score[winner] += 1
            counts[winner][0] += 1
            counts[loser][1] += 1
    return score, counts
