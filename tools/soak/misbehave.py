#!/usr/bin/env python3
"""Stands in for our engine with one planted fault, to see that the soak notices it.

usage: misbehave.py ENGINE stall|illegal|crash|complain [AFTER]

Passes xboard's commands and the engine's replies through unchanged until the engine has
made AFTER moves (default 8) in a game, then:
  stall     stops passing on its moves, so that its clock runs out
  illegal   sends a move that cannot be legal instead of its own (a1a1 is never a move)
  crash     exits without a word
  complain  answers the next command with "Error (unknown command): ..."
and goes back to passing everything through in the next game (after "new").

For soak.sh's --engine it needs a one-line wrapper script, since xboard takes a program.
"""
import os
import subprocess
import sys
import threading


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[2] not in ('stall', 'illegal', 'crash', 'complain'):
        sys.exit(__doc__)
    engine, mode = sys.argv[1], sys.argv[2]
    after = int(sys.argv[3]) if len(sys.argv) == 4 else 8
    child = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             text=True, bufsize=1)
    state = {'moves': 0, 'tripped': False}
    lock = threading.Lock()

    def say(line):
        sys.stdout.write(line + '\n')
        sys.stdout.flush()

    def replies():
        for line in child.stdout:
            line = line.rstrip('\n')
            with lock:
                if line.startswith('move ') and not state['tripped']:
                    state['moves'] += 1
                    if state['moves'] > after:
                        state['tripped'] = True
                        if mode == 'stall':
                            continue
                        if mode == 'illegal':
                            say('move a1a1')
                            continue
                        if mode == 'crash':
                            sys.stdout.flush()
                            child.kill()
                            os._exit(3)
                if mode == 'stall' and state['tripped'] and line.startswith('move '):
                    continue
                say(line)

    threading.Thread(target=replies, daemon=True).start()
    for line in sys.stdin:
        with lock:
            if line.startswith('new'):
                state['moves'], state['tripped'] = 0, False
            elif mode == 'complain' and state['moves'] >= after and not state['tripped']:
                state['tripped'] = True
                say('Error (unknown command): ' + line.strip())
        try:
            child.stdin.write(line)
            child.stdin.flush()
        except BrokenPipeError:
            break
        if line.strip() == 'quit':
            break
    child.wait()


if __name__ == '__main__':
    main()
