"""An engine that speaks UCI: the handshake with its options, isready, and the words of
a position and a search."""
from .process import EngineProcess

START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1"
HANDSHAKE_S = 15.0


class UciEngine(EngineProcess):
    def handshake(self, variant=None, options=None, seconds=HANDSHAKE_S, ready=True):
        """uci ... uciok, then the variant and the options; the engine's own name and
        options are kept in id_name and declared (name -> the rest of its line)."""
        self.id_name, self.declared = None, {}
        lines = []
        self.send("uci")
        self.read_until("uciok", seconds, lines)
        for line in lines:
            if line.startswith("id name "):
                self.id_name = line[8:].strip()
            elif line.startswith("option name "):
                name, _, rest = line[12:].partition(" type ")
                self.declared[name.strip()] = "type " + rest
        if variant:
            self.setoption("UCI_Variant", variant)
        for option, value in (options or {}).items():
            self.setoption(option, value)
        if ready:
            self.isready(seconds)
        return self

    def setoption(self, option, value):
        self.send("setoption name %s value %s" % (option, value))

    def isready(self, seconds=HANDSHAKE_S):
        self.send("isready")
        return self.read_until("readyok", seconds)

    def new_game(self, seconds=HANDSHAKE_S):
        self.send("ucinewgame")
        return self.isready(seconds)


def position_line(start_fen, moves, form="startpos"):
    """form "startpos" says so for the initial position; "fen" always gives the FEN."""
    head = "position startpos" if form == "startpos" and start_fen == START_FEN else "position fen " + start_fen
    return head + (" moves " + " ".join(moves) if moves else "")


def go_line(clock_ms=None, increment_ms=0, nodes=None, movetime=None, ponder=False):
    """clock_ms: (white, black) remaining; increment_ms one for both or (white, black);
    nodes or movetime limit the search instead."""
    words = ["go"] + (["ponder"] if ponder else [])
    winc, binc = increment_ms if isinstance(increment_ms, (tuple, list)) else (increment_ms, increment_ms)
    if nodes:
        words += ["nodes", str(nodes)]
    elif movetime:
        words += ["movetime", str(movetime)]
    else:
        words += ["wtime", str(max(clock_ms[0], 0)), "btime", str(max(clock_ms[1], 0)),
                  "winc", str(winc), "binc", str(binc)]
    return " ".join(words)
