#!/usr/bin/env python3
"""How the search scales with threads: nodes per second and time to depth.

usage: thread_scaling.py [--engine COMMAND] [--threads 1,2,4,8] [--bench-depth 9]
                         [--depth 10] [--positions FILE] [--seconds S] [--work DIR]

  thread_scaling.py --engine build/quorvanel

Nodes per second: "quorvanel bench DEPTH N" for each thread count N (the built-in
positions, a fresh table each; its "Nodes/second" line), and the rate against one thread.
Time to depth: each position of --positions (default tools/search_growth.fen, 20
middlegame positions with pieces in hand) gets "go depth D" from a fresh engine with
"Threads N"; the engine's own "time" of the last info line at depth D is that position's
time (0 ms counts as 1). Printed per thread count: the median time, the speed-up of the
median against one thread, and the median of the positions' own speed-ups. Then the
answer time of "isready" during an infinite search on each thread count (median of 20).
The machine should be otherwise idle: other loads change every figure.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from enginelib.process import now  # noqa: E402
from enginelib.uci import UciEngine  # noqa: E402
from search_growth import DEFAULT_POSITIONS, measure  # noqa: E402

ROOT = os.path.dirname(HERE)
READY_PROBES = 20


def bench_rate(engine, depth, threads):
    """(nodes, nodes per second) of the bench on this many threads."""
    out = subprocess.run([engine, "bench", str(depth), str(threads)], capture_output=True, text=True, check=True).stdout
    values = {}
    for line in out.splitlines():
        key, _, value = line.partition(": ")
        if key in ("Nodes searched", "Nodes/second"):
            values[key] = int(value)
    return values["Nodes searched"], values["Nodes/second"]


def time_to_depth(engine, positions, depth, threads, seconds, workdir):
    """Milliseconds to finish depth, a position; None where it was not reached."""
    runs = measure(engine, positions, depth, {"Threads": str(threads)}, seconds,
                   os.path.join(workdir, "threads-%d" % threads), say=lambda _t: None)
    return [max(r[depth][1], 1) if depth in r else None for r in runs]


def ready_wait(engine, threads, workdir):
    """Median milliseconds from isready to readyok during an infinite search."""
    e = UciEngine("engine", engine, os.path.join(workdir, "ready-%d" % threads)).start()
    try:
        e.handshake("crazyhouse", {"Threads": str(threads)})
        e.send("position startpos moves e2e4 e7e5")
        e.send("go infinite")
        time.sleep(0.5)
        waits = []
        for _ in range(READY_PROBES):
            asked = now()
            e.isready(10.0)
            waits.append((now() - asked) * 1000.0)
            time.sleep(0.05)
        e.send("stop")
        e.read_until("bestmove", 10.0)
    finally:
        e.stop()
    return statistics.median(waits)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--engine", default=os.path.join(ROOT, "build", "quorvanel"))
    parser.add_argument("--threads", default="1,2,4,8")
    parser.add_argument("--bench-depth", type=int, default=9)
    parser.add_argument("--depth", type=int, default=10, help="the depth each position is searched to")
    parser.add_argument("--positions", default=DEFAULT_POSITIONS)
    parser.add_argument("--seconds", type=float, default=300.0, help="the most a position may take")
    parser.add_argument("--work", default="thread-scaling-work")
    args = parser.parse_args(argv)
    counts = [int(t) for t in args.threads.split(",")]
    with open(args.positions) as f:
        positions = [ln.strip() for ln in f if ln.strip() and not ln.startswith("#")]
    workdir = os.path.abspath(args.work)

    print("nodes per second, bench depth %d" % args.bench_depth)
    print("threads        nodes      nodes/s  x 1 thread")
    rates = {}
    for n in counts:
        nodes, rate = bench_rate(args.engine, args.bench_depth, n)
        rates[n] = rate
        print("%7d  %11d  %11d  %10.2f" % (n, nodes, rate, rate / rates[counts[0]]), flush=True)

    print("\ntime to depth %d, %d positions" % (args.depth, len(positions)))
    print("threads  reached  median ms  x 1 thread (medians)  x 1 thread (median of positions)")
    times = {}
    for n in counts:
        times[n] = time_to_depth(args.engine, positions, args.depth, n, args.seconds, workdir)
        done = [t for t in times[n] if t is not None]
        base = [t for t in times[counts[0]] if t is not None]
        pairs = [b / t for b, t in zip(times[counts[0]], times[n]) if b is not None and t is not None]
        print("%7d  %7d  %9.0f  %20.2f  %32.2f" % (n, len(done), statistics.median(done) if done else float("nan"),
                                                   statistics.median(base) / statistics.median(done) if done else float("nan"),
                                                   statistics.median(pairs) if pairs else float("nan")), flush=True)

    print("\nisready during an infinite search (median of %d)" % READY_PROBES)
    for n in counts:
        print("%7d threads: %.1f ms" % (n, ready_wait(args.engine, n, workdir)), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
