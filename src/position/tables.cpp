#include "position/tables.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

Bitboard squareMask[64];
Bitboard pawnAttacks[2][64];
Bitboard knightAttacks[64];
Bitboard kingAttacks[64];
Bitboard orthogonalNeighbours[64];
Bitboard diagonalNeighbours[64];
Bitboard rankAttacks[64][256];
Bitboard fileAttacks[64][256];
Bitboard a1h8Attacks[64][256];
Bitboard a8h1Attacks[64][256];
int32_t lineType[64][64];
Bitboard pathTo[64][64];
Bitboard rayBeyond[64][64];
Bitboard kingZone[64][2];

// Indexed by square; one line per file, ranks 1 to 8 from left to right.
// The diagonals file + rank = 0, 1, 2, 11, 3, 4, 5, 6 fill the low half and
// 7, 8, 9, 10, 12, 13, 14 the high half, each in increasing rank.
constexpr int32_t a8h1Bit[64] = {
     0,  2,  5, 13, 18, 24, 31, 39,  // a
     1,  4, 12, 17, 23, 30, 38, 46,  // b
     3, 11, 16, 22, 29, 37, 45, 52,  // c
    10, 15, 21, 28, 36, 44, 51, 57,  // d
    14, 20, 27, 35, 43, 50, 56,  9,  // e
    19, 26, 34, 42, 49, 55,  8, 60,  // f
    25, 33, 41, 48, 54,  7, 59, 62,  // g
    32, 40, 47, 53,  6, 58, 61, 63,  // h
};

constexpr int32_t a8h1Start[64] = {
     0,  1,  3, 10, 14, 19, 25, 32,  // a
     1,  3, 10, 14, 19, 25, 32, 40,  // b
     3, 10, 14, 19, 25, 32, 40, 47,  // c
    10, 14, 19, 25, 32, 40, 47, 53,  // d
    14, 19, 25, 32, 40, 47, 53,  6,  // e
    19, 25, 32, 40, 47, 53,  6, 58,  // f
    25, 32, 40, 47, 53,  6, 58, 61,  // g
    32, 40, 47, 53,  6, 58, 61, 63,  // h
};

// The a8h1 maps with the files mirrored: file f takes the place of file 7 - f.
constexpr int32_t a1h8Bit[64] = {
    32, 40, 47, 53,  6, 58, 61, 63,  // a
    25, 33, 41, 48, 54,  7, 59, 62,  // b
    19, 26, 34, 42, 49, 55,  8, 60,  // c
    14, 20, 27, 35, 43, 50, 56,  9,  // d
    10, 15, 21, 28, 36, 44, 51, 57,  // e
     3, 11, 16, 22, 29, 37, 45, 52,  // f
     1,  4, 12, 17, 23, 30, 38, 46,  // g
     0,  2,  5, 13, 18, 24, 31, 39,  // h
};

constexpr int32_t a1h8Start[64] = {
    32, 40, 47, 53,  6, 58, 61, 63,  // a
    25, 32, 40, 47, 53,  6, 58, 61,  // b
    19, 25, 32, 40, 47, 53,  6, 58,  // c
    14, 19, 25, 32, 40, 47, 53,  6,  // d
    10, 14, 19, 25, 32, 40, 47, 53,  // e
     3, 10, 14, 19, 25, 32, 40, 47,  // f
     1,  3, 10, 14, 19, 25, 32, 40,  // g
     0,  1,  3, 10, 14, 19, 25, 32,  // h
};

namespace {

constexpr bool mirroredMapsAgree() {
    for (int s = 0; s < 64; ++s) {
        int mirror = (7 - fileOf(s)) * 8 + rankOf(s);
        if (a1h8Bit[s] != a8h1Bit[mirror] || a1h8Start[s] != a8h1Start[mirror]) return false;
    }
    return true;
}
static_assert(mirroredMapsAgree(), "the a1h8 maps must mirror the a8h1 maps");

struct Step {
    int file, rank;
};

bool onBoard(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

Bitboard stepTargets(int s, std::initializer_list<Step> steps) {
    Bitboard targets = 0;
    for (Step step : steps) {
        int file = fileOf(s) + step.file, rank = rankOf(s) + step.rank;
        if (onBoard(file, rank)) targets |= squareMask[makeSquare(file, rank)];
    }
    return targets;
}

void buildStepTables(int s) {
    pawnAttacks[WHITE][s] = stepTargets(s, {{-1, 1}, {1, 1}});
    pawnAttacks[BLACK][s] = stepTargets(s, {{-1, -1}, {1, -1}});
    diagonalNeighbours[s] = stepTargets(s, {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}});
    orthogonalNeighbours[s] = stepTargets(s, {{0, -1}, {0, 1}, {-1, 0}, {1, 0}});
    kingAttacks[s] = diagonalNeighbours[s] | orthogonalNeighbours[s];
    knightAttacks[s] =
        stepTargets(s, {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2}, {1, -2}, {1, 2}, {2, -1}, {2, 1}});
}

// Position of a square inside its line's occupancy byte, counted from the line's lowest rank
// (for a rank, from file a).
int indexOnFile(int s) { return rankOf(s); }
int indexOnRank(int s) { return fileOf(s); }
int indexOnA1H8(int s) { return std::min(rankOf(s), fileOf(s)); }
int indexOnA8H1(int s) { return std::min(rankOf(s), 7 - fileOf(s)); }

// Only indices of squares actually reached are read, so bits past a short diagonal never matter.
Bitboard slide(int s, Step step, unsigned occupancy, int (*indexOnLine)(int)) {
    Bitboard reached = 0;
    int file = fileOf(s) + step.file, rank = rankOf(s) + step.rank;
    for (; onBoard(file, rank); file += step.file, rank += step.rank) {
        int t = makeSquare(file, rank);
        reached |= squareMask[t];
        if ((occupancy >> indexOnLine(t)) & 1) break;
    }
    return reached;
}

void buildSliderTable(Bitboard (&table)[64][256], Step forward, int (*indexOnLine)(int)) {
    Step backward = {-forward.file, -forward.rank};
    for (int s = 0; s < 64; ++s)
        for (unsigned j = 0; j < 256; ++j)
            table[s][j] = slide(s, forward, j, indexOnLine) | slide(s, backward, j, indexOnLine);
}

int sign(int x) { return (x > 0) - (x < 0); }

constexpr int TO_EDGE = -1;

// Squares from `from` (exclusive) along `step` up to and including `to`, or to the edge.
Bitboard walk(int from, Step step, int to) {
    Bitboard squares = 0;
    int file = fileOf(from) + step.file, rank = rankOf(from) + step.rank;
    for (; onBoard(file, rank); file += step.file, rank += step.rank) {
        int t = makeSquare(file, rank);
        squares |= squareMask[t];
        if (t == to) break;
    }
    return squares;
}

void buildPairTables(int a, int b) {
    int fileDelta = fileOf(b) - fileOf(a), rankDelta = rankOf(b) - rankOf(a);
    bool straight = (fileDelta == 0) != (rankDelta == 0);
    bool diagonal = fileDelta != 0 && std::abs(fileDelta) == std::abs(rankDelta);
    bool knightJump = std::abs(fileDelta * rankDelta) == 2;
    lineType[a][b] = straight ? ROOK : diagonal ? BISHOP : 0;
    pathTo[a][b] = knightJump ? squareMask[b] : 0;
    rayBeyond[a][b] = 0;
    if (!straight && !diagonal) return;
    Step step = {sign(fileDelta), sign(rankDelta)};
    pathTo[a][b] = walk(a, step, b);
    rayBeyond[a][b] = walk(b, step, TO_EDGE);
}

void buildKingZone(int s) {
    kingZone[s][WHITE] = kingAttacks[s] | (rankOf(s) < 7 ? kingAttacks[s + 1] : 0);
    kingZone[s][BLACK] = kingAttacks[s] | (rankOf(s) > 0 ? kingAttacks[s - 1] : 0);
}

}  // namespace

void initTables() {
    for (int s = 0; s < 64; ++s) squareMask[s] = Bitboard(1) << s;
    for (int s = 0; s < 64; ++s) buildStepTables(s);
    buildSliderTable(fileAttacks, {0, 1}, indexOnFile);
    buildSliderTable(rankAttacks, {1, 0}, indexOnRank);
    buildSliderTable(a1h8Attacks, {1, 1}, indexOnA1H8);
    buildSliderTable(a8h1Attacks, {-1, 1}, indexOnA8H1);
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b) buildPairTables(a, b);
    for (int s = 0; s < 64; ++s) buildKingZone(s);
}
