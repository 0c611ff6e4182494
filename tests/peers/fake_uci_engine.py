#!/usr/bin/env python3
"""Fairy-Stockfish behind a filter that misbehaves at its N-th "go", to show that the
match driver notices.

usage: fake_uci_engine.py BEHAVIOUR@N
  illegal@N  answer "bestmove a1a1"
  crash@N    exit with status 3
  hang@N     never answer
  slow@N     answer only after sleeping SECONDS (slow:SECONDS@N), past any fast clock
"""
import subprocess
import sys
import threading
import time

ENGINE = "/usr/games/fairy-stockfish"


def main():
    behaviour, _, at = sys.argv[1].partition("@")
    action, _, argument = behaviour.partition(":")
    at = int(at)
    engine = subprocess.Popen([ENGINE], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def relay():
        for line in engine.stdout:
            sys.stdout.write(line)
            sys.stdout.flush()

    threading.Thread(target=relay, daemon=True).start()
    searches = 0
    for line in sys.stdin:
        if line.split()[:1] == ["go"] and "ponder" not in line.split():
            searches += 1
            if searches == at:
                if action == "illegal":
                    print("bestmove a1a1", flush=True)
                    continue
                if action == "crash":
                    engine.kill()
                    sys.exit(3)
                if action == "hang":
                    continue
                if action == "slow":
                    time.sleep(float(argument or 3))
        engine.stdin.write(line)
        engine.stdin.flush()
        if line.strip() == "quit":
            break
    engine.wait()


if __name__ == "__main__":
    main()
