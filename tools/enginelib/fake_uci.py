#!/usr/bin/env python3
"""A scripted UCI crazyhouse engine for the tests of the match tools.

  fake_uci.py [WORD[,WORD...]]

  first         play the first legal move (in generation order; the default)
  random:SEED   play a legal move drawn at random, the generator seeded at start
  mate          play a mating move when there is one, else as the words above
  nodes:N       report N nodes per depth reached ("info depth D nodes ... time ...")
  ms:T          take T milliseconds per depth reached (default 0)

"go depth D" reaches depth D, any other go depth 1. Every depth prints an info line with
cumulative nodes and time, as real engines do: nodes grow by a factor of 2 per depth
(N, 3N, 7N, ...) so that a reader of them has exact figures to check.
"""
import os
import random
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from enginelib import rules  # noqa: E402


def parse(text):
    options = {}
    for word in text.split(","):
        key, _, value = word.partition(":")
        if key:
            options[key] = value or True
    return options


def main():
    options = parse(sys.argv[1] if len(sys.argv) > 1 else "first")
    draw = random.Random(int(options["random"])) if "random" in options else None
    per_depth = int(options.get("nodes", 100))
    ms = float(options.get("ms", 0))
    pos = rules.Position()

    def say(text):
        sys.stdout.write(text + "\n")
        sys.stdout.flush()

    def play(p, m):
        """Crazyhouse: the capture goes to the mover's own hand."""
        after, captured = p.play(m)
        if captured:
            after.hands[p.turn][captured] += 1
        return after

    def choose():
        legal = pos.legal_moves()
        if not legal:
            return None
        if "mate" in options:
            for m in legal:
                after = play(pos, m)
                if after.in_check() and not after.legal_moves():
                    return m
        return draw.choice(legal) if draw else legal[0]

    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "uci":
            say("id name fake-uci")
            say("option name UCI_Variant type combo default crazyhouse var crazyhouse")
            say("uciok")
        elif words[0] == "isready":
            say("readyok")
        elif words[0] == "position":
            rest = line.split(None, 1)[1]
            head, _, moves = rest.partition(" moves ")
            pos = rules.Position(rules.START_FEN if head.strip() == "startpos" else head.strip()[4:].strip())
            for word in moves.split():
                pos = play(pos, pos.parse_move(word))
        elif words[0] == "go":
            depth = int(words[words.index("depth") + 1]) if "depth" in words else 1
            nodes, started = 0, time.monotonic()
            for d in range(1, depth + 1):
                time.sleep(ms / 1000.0)
                nodes = nodes * 2 + per_depth
                say("info depth %d score cp 0 nodes %d time %d pv" % (
                    d, nodes, int((time.monotonic() - started) * 1000)))
            m = choose()
            say("bestmove " + (rules.move_text(m) if m else "0000"))
        elif words[0] == "quit":
            return


if __name__ == "__main__":
    main()
