/*
 * Turns three hand-written diagrams into the positional values that the placement code adds and
 * subtracts as pieces come and go. Each diagram is drawn from its owner's side and serves both
 * colours, mirrored by rank. The build must run before a position is summed, and sums made with an
 * earlier factor do not fit the rebuilt table.
 */
#include "position/piece_square.h"

#include "position/types.h"

int32_t pieceSquare[2][7][64];

namespace {

// Diagram order: row 0 is the rank farthest from the owner, columns are files a to h.
constexpr int32_t pawnSquareSource[64] = {
    0,  0,  0,  0,  0,  0,  0,  0,
    3,  4,  3,  3,  3,  3,  4,  3,
    0,  0,  0,  3,  3,  0,  0,  0,
    0,  0,  0,  3,  3,  0,  0,  0,
    -2, -1, 0,  2,  2,  0,  -1, -2,
    -2, -1, 0,  0,  0,  0,  -1, -2,
    4,  6,  2,  -4, -6, 4,  8,  4,
    0,  0,  0,  0,  0,  0,  0,  0,
};

constexpr int32_t queenSquareSource[64] = {
    -10, -10, -10, -10, -10, -10, -10, -10,
    -10, -10, -10, -10, -10, -10, -10, -10,
    -20, -20, -20, -20, -20, -20, -20, -20,
    -20, -20, -20, -20, -20, -20, -20, -20,
    -20, -20, -20, -20, -20, -20, -20, -20,
    -20, -20, -20, -20, -20, -20, -20, -20,
    -12, -12, -10, -8,  -8,  -10, -12, -12,
    -16, -14, -10, -4,  -8,  -10, -14, -16,
};

constexpr int32_t kingSquareSource[64] = {
    -10, -18, -25, -25, -25, -25, -18, -10,
    -18, -25, -25, -25, -25, -25, -25, -18,
    -25, -35, -35, -35, -35, -35, -35, -25,
    -25, -35, -35, -35, -35, -35, -35, -25,
    -18, -25, -35, -35, -35, -35, -25, -18,
    -10, -18, -25, -25, -25, -25, -25, -10,
    -2,  -6,  -11, -11, -11, -11, -6,  -2,
    1,   2,   1,   0,   1,   0,   2,   1,
};

// Rooks, knights and bishops have no positional values.
const int32_t* sourceTable(PieceType type) {
    switch (type) {
    case PAWN: return pawnSquareSource;
    case QUEEN: return queenSquareSource;
    case KING: return kingSquareSource;
    default: return nullptr;
    }
}

} // namespace

// Squares count file * 8 + rank, the diagrams row * 8 + file. White's e2 (33) is file 4, rank 1,
// so it reads row 6, column 4, which is -6 for a pawn; Black's e7 (38) reads the same entry.
int32_t pieceSquareUnit(Colour colour, PieceType type, int square) {
    const int32_t* source = sourceTable(type);
    if (!source) return 0;
    const int file = square / 8, rank = square % 8;
    return source[(colour == WHITE ? 7 - rank : rank) * 8 + file];
}

void buildPieceSquareTables(int32_t defactor) {
    for (PieceType p = PAWN; p <= KING; ++p) {
        const int32_t* source = sourceTable(p);
        for (int i = 0; i < 64; ++i) {
            int row = i / 8, file = i % 8;
            // With a factor of 3, that pawn entry becomes -18 for both colours. Types without a
            // diagram are written as 0.
            int32_t value = source ? defactor * source[i] : 0;
            pieceSquare[WHITE][p][file * 8 + (7 - row)] = value;
            pieceSquare[BLACK][p][file * 8 + row] = value;
        }
    }
}
