"""PGN files: games split at their [Event tag, their tags, move tokens, comments and
closing result; and the writing of a game. Moves are kept as written (SAN or coordinates).

  python3 -m enginelib.pgn summary FILE   one line a game:
      white|black|result tag|closing token|last comment|SAN moves|other tokens
"""
import re
import sys

RESULTS = ("1-0", "0-1", "1/2-1/2", "*")
TAG = re.compile(r'^\[(\w+) "(.*)"\]\s*$')
# A move as xboard writes crazyhouse games: SAN, drops, castling.
SAN = re.compile(r'^([KQRBN]?[a-h]?[1-8]?x?[a-h][1-8](=[QRBN])?|[PNBRQ]@[a-h][1-8]|O-O(-O)?)[+#]?$')


class Game:
    """tags: dict in file order; moves: the move tokens; comments: the {...} texts in
    order; closing: the last result token of the move text ("" if none); text: as read."""

    def __init__(self, tags, movetext, text):
        self.tags, self.text = tags, text
        self.comments = [c.strip() for c in re.findall(r"\{([^}]*)\}", movetext)]
        body = re.sub(r"\{[^}]*\}", " ", movetext)
        body = re.sub(r";[^\n]*", " ", body)
        while re.search(r"\([^()]*\)", body):
            body = re.sub(r"\([^()]*\)", " ", body)
        body = re.sub(r"\$\d+", " ", body)
        self.moves, self.closing = [], ""
        for token in body.split():
            token = re.sub(r"^\d+\.+", "", token)
            if not token:
                continue
            if token in RESULTS:
                self.closing = token
            else:
                self.moves.append(token)

    def san_moves(self):
        return [m for m in self.moves if SAN.match(m)]

    def unreadable(self):
        return [m for m in self.moves if not SAN.match(m)]


def game_texts(text):
    """The games of a PGN text as texts, each from its [Event line; anything before the
    first [Event is not a game."""
    games, current = [], []
    for line in text.splitlines(keepends=True):
        if line.startswith("[Event "):
            if current:
                games.append("".join(current))
            current = [line]
        elif current:
            current.append(line)
    if current:
        games.append("".join(current))
    return games


def parse_game(text):
    tags, movetext = {}, []
    for line in text.splitlines():
        m = TAG.match(line)
        if m:
            tags[m.group(1)] = re.sub(r'\\(["\\])', r"\1", m.group(2))
        else:
            movetext.append(line)
    return Game(tags, "\n".join(movetext), text)


def read_games(text):
    return [parse_game(t) for t in game_texts(text)]


def read_file(path):
    with open(path, errors="replace") as f:
        return read_games(f.read())


def write_texts(texts, path):
    """Game texts to a file, one blank line after each."""
    with open(path, "w") as f:
        for t in texts:
            f.write(t.rstrip("\n") + "\n\n")


def game_text(tags, moves, result, black_first=False, first_number=1):
    """One game: tags a list of (name, value), moves numbered from first_number (with
    "N..." when black moves first), the result at the end, a blank line after."""
    out = ['[%s "%s"]' % (name, str(value).replace("\\", "\\\\").replace('"', '\\"'))
           for name, value in tags]
    body = []
    for i, move in enumerate(moves):
        ply = i + (1 if black_first else 0)
        number = first_number + ply // 2
        if ply % 2 == 0:
            body.append("%d. %s" % (number, move))
        elif i == 0:
            body.append("%d... %s" % (number, move))
        else:
            body.append(move)
    out.append("")
    out.append(" ".join(body + [result]))
    return "\n".join(out) + "\n\n"


def summary_lines(games):
    for g in games:
        reason = (g.comments[-1] if g.comments else "").replace("|", "/")
        yield "|".join([g.tags.get("White", ""), g.tags.get("Black", ""), g.tags.get("Result", ""),
                        g.closing, reason, str(len(g.san_moves())), " ".join(g.unreadable())])


def main(argv):
    if len(argv) != 2 or argv[0] != "summary":
        sys.exit(__doc__)
    for line in summary_lines(read_file(argv[1])):
        print(line)


if __name__ == "__main__":
    main(sys.argv[1:])
