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
The filter is the test fake engine's (tools/enginelib/fake_engine.py --wrap).
"""
import os
import shlex
import sys

FAULTS = {'stall': 'hang', 'illegal': 'illegal', 'crash': 'crash', 'complain': 'complain'}


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[2] not in FAULTS or \
            (len(sys.argv) == 4 and not sys.argv[3].isdigit()):
        sys.exit(__doc__)
    after = int(sys.argv[3]) if len(sys.argv) == 4 else 8
    fake = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                        'enginelib', 'fake_engine.py')
    os.execv(sys.executable, [sys.executable, fake, '--wrap', shlex.quote(sys.argv[1]),
                              '%s@%d' % (FAULTS[sys.argv[2]], after + 1)])


if __name__ == '__main__':
    main()
