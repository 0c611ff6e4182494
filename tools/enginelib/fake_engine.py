#!/usr/bin/env python3
"""The fake engine of the tests, in two kinds.

A scriptable xboard (CECP) bughouse engine: it keeps its own board with the arena's
rules and plays what its behaviour words say.

  fake_engine.py WORD[,WORD...]

  first         play the first legal move (in generation order), drops last
  shuffle       move a knight out and back, never capturing
  script:M:M..  play these words in turn, then sit
  silent@N      from its N-th move on, never move again
  illegal@N     its N-th move is a pawn drop on the first rank
  crash@N       exit instead of its N-th move
  resign@N      resign instead of its N-th move
  complain@N    print "Error (test): ..." before its N-th move
  ptell:TEXT@N  send "tellics ptell TEXT" before its N-th move (%2C for a comma)
  claims        claim the result when mated or mating
  nofeatures    a protocol-1 engine: no feature line
  noping        announce ping=1 and never answer it
  usermove      ask for usermove=1
  san           ask for san=1 (and play coordinates anyway)
  delay:S       think S seconds per move (default 0.02)

A real engine behind a filter that plants one fault at its N-th move of a game (the
protocol is told by the first command: "uci" or "xboard"):

  fake_engine.py --wrap COMMAND FAULT@N

  illegal    answer with a move that is never legal (a1a1)
  crash      kill the engine and exit with status 3
  hang       never give that move (nor, over CECP, any later one in the game)
  slow:S     give it only after S seconds
  complain   over CECP: answer the next command with "Error (unknown command): ..."
Over UCI a move is the answer to a "go" that is not "go ponder"; over CECP the count
starts again at "new".
"""

import os
import shlex
import subprocess
import sys
import threading
import time
from urllib.parse import unquote

sys.dont_write_bytecode = True  # keep the source tree clean of __pycache__
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from enginelib import rules  # noqa: E402


def parse(script_text):
    actions, options = {}, {}
    for word in script_text.split(","):
        if "@" in word and not word.startswith("script:") and word.rsplit("@", 1)[1].isdigit():
            name, n = word.rsplit("@", 1)
            actions.setdefault(int(n), []).append(name)
        elif ":" in word:
            key, value = word.split(":", 1)
            options[key] = value
        elif word:
            options[word] = True
    return actions, options


def wrap(command, fault):
    behaviour, _, at = fault.partition("@")
    action, _, argument = behaviour.partition(":")
    at = int(at)
    engine = subprocess.Popen(shlex.split(command), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              text=True, bufsize=1)
    lock = threading.Lock()
    state = {"protocol": None, "moves": 0, "tripped": False}

    def say(line):
        sys.stdout.write(line + "\n")
        sys.stdout.flush()

    def trip():
        """Called under the lock with a move due; True when the move is to be held back."""
        state["tripped"] = True
        if action == "illegal":
            say("bestmove a1a1" if state["protocol"] == "uci" else "move a1a1")
            return True
        if action == "crash":
            sys.stdout.flush()
            engine.kill()
            os._exit(3)
        if action == "slow":
            time.sleep(float(argument or 3))
        return action == "hang"

    def replies():
        for line in engine.stdout:
            line = line.rstrip("\n")
            with lock:
                if state["protocol"] == "cecp" and line.startswith("move "):
                    if state["tripped"]:
                        if action == "hang":
                            continue
                    else:
                        state["moves"] += 1
                        if state["moves"] == at and action != "complain" and trip():
                            continue
                say(line)

    threading.Thread(target=replies, daemon=True).start()
    for line in sys.stdin:
        words = line.split()
        with lock:
            if state["protocol"] is None and words:
                state["protocol"] = "uci" if words[0] == "uci" else "cecp"
            if state["protocol"] == "uci":
                if words[:1] == ["go"] and "ponder" not in words:
                    state["moves"] += 1
                    if state["moves"] == at and trip():
                        continue
            elif words[:1] == ["new"]:
                state["moves"], state["tripped"] = 0, False
            elif action == "complain" and state["moves"] >= at - 1 and not state["tripped"]:
                state["tripped"] = True
                say("Error (unknown command): " + line.strip())
        try:
            engine.stdin.write(line)
            engine.stdin.flush()
        except BrokenPipeError:
            break
        if line.strip() == "quit":
            break
    engine.wait()


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--wrap":
        return wrap(sys.argv[2], sys.argv[3])
    actions, options = parse(sys.argv[1] if len(sys.argv) > 1 else "first")
    delay = float(options.get("delay", 0.02))
    script = options["script"].split(":") if "script" in options else None
    pos = rules.Position()
    me = None  # colour this engine plays; set by go or by the first move it receives
    played = 0
    silent = False
    out = sys.stdout

    def say(text):
        out.write(text + "\n")
        out.flush()

    def choose():
        legal = pos.legal_moves()
        if not legal:
            return None
        if script is not None:
            return script[played] if played < len(script) else None
        if "shuffle" in options:
            for m in legal:
                if m.frm is not None and pos.board[m.frm] in ("N", "n") and m.to in (6, 21, 45, 62):
                    return m
        return legal[0]

    def maybe_move():
        nonlocal pos, played, silent
        if me is None or pos.turn != me or silent:
            return
        n = played + 1
        for action in actions.get(n, []):
            if action == "complain":
                say("Error (test): complaint before move %d" % n)
            elif action.startswith("ptell:"):
                say("tellics ptell " + unquote(action[len("ptell:"):]))
            elif action == "crash":
                sys.exit(3)
            elif action == "resign":
                say("resign")
                silent = True
                return
            elif action == "silent":
                silent = True
                return
            elif action == "illegal":
                say("move P@%s" % ("a1" if me == rules.WHITE else "a8"))
                silent = True
                return
        m = choose()
        if m is None:
            return  # nothing to play: sit until the hand changes
        time.sleep(delay)
        played += 1
        if isinstance(m, str):  # a scripted word goes out as written, legal or not
            word, m = m, pos.parse_move(m)
        else:
            word = rules.move_text(m)
        claim = ""
        if m is not None:
            pos = pos.play(m)[0]
            if "claims" in options and pos.status() == "mate":  # one write with the move
                claim = "\n1-0 {White mates}" if me == rules.WHITE else "\n0-1 {Black mates}"
        say("move " + word + claim)

    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        cmd = words[0]
        if cmd == "protover":
            if "nofeatures" not in options:
                say("feature myname=\"fake\" variants=\"bughouse\" usermove=%d san=%d ping=1 sigint=0"
                    " done=1" % ("usermove" in options, "san" in options))
        elif cmd == "ping":
            if "noping" not in options:
                say("pong " + words[1])
        elif cmd == "new":
            pos, me, played, silent = rules.Position(), rules.BLACK, 0, False
        elif cmd == "go":
            me = pos.turn
            maybe_move()
        elif cmd == "force":
            me = None
        elif cmd == "quit":
            return
        elif cmd == "holding" and len(words) >= 3:
            for colour, group in ((rules.WHITE, words[1]), (rules.BLACK, words[2])):
                pos.hands[colour] = dict.fromkeys("PNBRQ", 0)
                for ch in group.strip("[]"):
                    pos.hands[colour][ch.upper()] += 1
            maybe_move()
        elif cmd in ("usermove",) or (len(cmd) in (4, 5) and cmd[0] in "abcdefghPNBRQ"
                                      and cmd[1] in "12345678@"):
            word = words[1] if cmd == "usermove" else cmd
            m = pos.parse_move(word)
            if m is None:
                say("Illegal move: " + word)
                continue
            pos = pos.play(m)[0]
            if "claims" in options and pos.status() == "mate":
                say("1-0 {White mates}" if pos.turn == rules.BLACK else "0-1 {Black mates}")
            maybe_move()


if __name__ == "__main__":
    main()
