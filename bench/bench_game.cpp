/*
 * Replays one fixed game, written as coordinate words, to supply the benchmarks with a move list
 * and with positions at chosen plies. benchGameMoves prepares the engine, starts a game under
 * crazyhouse rules and hands over to readGame, which plays the words and then takes them back.
 * benchPositionAfter plays those moves again on the same position, and benchMiddlegames keeps five
 * such positions in a static array. Callers share that array through a span, so a change one of
 * them makes stays until it is undone.
 */
#include "bench_game.h"

#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "driver/game.h"
#include "driver/settings.h"
#include "eval/eval_settings.h"
#include "position/piece_square.h"
#include "position/tables.h"
#include "search/ttable.h"
#include "search/table_memory.h"

namespace {

const char* const gameText =
    "e2e4 a7a6 d2d4 d7d5 b1c3 d5e4 c1g5 P@f4 g5f4 g8f6 P@e5 f6d5 g1e2 c8g4 f4g5 d5c3 b2c3 N@b2 d1c1 h7h6 "
    "N@c4 b2c4 g5e3 c4e3 c1e3 d8d5 N@d2 B@g5 e2f4 N@a3 a1c1 d5a2 f1b5 a3b5 e1g1 b5c3 g1h1 c3e2 f4e2 g5e3 "
    "f2e3 P@b2 B@b3 a2a5 c1d1 P@d5 N@c3 a5c5 d4c5 Q@d7 Q@f2 B@f5 d2e4 e7e6 P@f6 b8c6 e2d4 g4d1 d4c6 b7c6 "
    "N@d3 d5e4 c3e2 d1e2 f2e2 R@h4 e2f2 h4h2 h1h2 N@g4 h2g1 P@b7 B@h5 b2b1r f1b1 e4d3 h5g4 f5g6 b1f1 d7d6 "
    "c5d6 N@e2 g4e2 d3e2 d6d7 e8d7 N@b8 a8b8 N@b6 d7e8 Q@f3 P@e4 P@d7 e8d8 f3e4 B@h2 g1h2 e2f1n f2f1 c7b6 "
    "e4d4 N@d5 P@h3 f8c5 B@e7 d8c7 f1b1 N@f3 g2f3";

// Setting bit 0x20 lowers the letter, so the 'N' of "N@b2" (0x4E) reads as 'n' (0x6E), like the
// 'r' that ends "b2b1r".
PieceType letterPiece(char c) {
    switch (c | 0x20) {
    case 'p': return PAWN;
    case 'r': return ROOK;
    case 'n': return KNIGHT;
    case 'b': return BISHOP;
    case 'q': return QUEEN;
    default: return EMPTY;
    }
}

// Reads the game's coordinate words while replaying it, since a board move needs its piece.
std::vector<Move> readGame(Position& p) {
    std::vector<Move> moves;
    std::istringstream in(gameText);
    for (std::string w; in >> w;) {
        Move m;
        // Both word forms keep the target in characters 2 and 3: "e2e4" gives file 4, rank 3 and
        // "P@f4" gives file 5, rank 3.
        const int to = makeSquare(w[2] - 'a', w[3] - '1');
        if (w[1] == '@') {
            m = makeDrop(letterPiece(w[0]), to);
        } else {
            const int from = makeSquare(w[0] - 'a', w[1] - '1');
            m = makeMoveWord(from, to, p.board[from], w.size() == 5 ? letterPiece(w[4]) : EMPTY);
        }
        moves.push_back(m);
        p.makeMove(m);
    }
    while (p.ply > 1) p.unmakeMove();
    return moves;
}

} // namespace

void initBenchEngine() {
    static bool done = false;
    if (done) return;
    setDefaultSettings();
    initTables();
    // This reads evalWeights.defactor as it stands, so it follows the default settings.
    buildPieceSquareTables(evalWeights.defactor);
    done = true;
}

std::vector<Move> benchGameMoves(Position& p) {
    initBenchEngine();
    startNewGame(p);
    p.useCrazyhouseRules();
    return readGame(p);
}

void benchPositionAfter(Position& p, int plies) {
    const std::vector<Move> moves = benchGameMoves(p);
    // benchGameMoves has left p at the start, and a count beyond the game's length stops at its
    // last move.
    for (int i = 0; i < plies && i < int(moves.size()); ++i) p.makeMove(moves[i]);
}

std::span<Position> benchMiddlegames() {
    static Position positions[5];
    static bool done = false;
    for (int i = 0; !done && i < 5; ++i) benchPositionAfter(positions[i], 20 * (i + 1));
    done = true;
    return positions;
}

void ensureBenchTables() {
    // A table for White is the sign that the allocation has been done.
    if (ttTable[WHITE]) return;
    // The allocation's message would clutter the report.
    const int saved = dup(1);
    const bool silenced = freopen("/dev/null", "w", stdout) != nullptr;
    allocateTables(MIN_TABLE_BYTES);
    if (silenced && saved >= 0) dup2(saved, 1);
    if (saved >= 0) close(saved);
}
