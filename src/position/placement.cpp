// Placement primitives: every change of the board goes through these, so the redundant
// views (bitboards, rotated sets, sums, key, attack counts) stay in step.

#include "driver/engine_state.h"
#include "eval/piece_square.h"
#include "movegen/attacks.h"
#include "position/position.h"

namespace {

// Adds delta to the count of every square of b.
template <int Delta>
inline void shiftCounts(int16_t* counts, Bitboard b) {
    while (b) counts[popLowest(b)] += Delta;
}

inline Bitboard attackSet(const Position& p, Colour colour, PieceType type, int square) {
    return type == PAWN ? pawnAttacks[colour][square] : attacksFrom(p, type, square);
}

inline void addSign(int32_t& sum, Colour colour, int32_t value) { sum += colour == WHITE ? value : -value; }

} // namespace

void Position::setPieceBits(Colour colour, PieceType type, int square) {
    const Bitboard m = squareMask[square];
    occupiedBy[colour] |= m;
    piecesOfType[type] |= m;
    occupiedRot90 |= Bitboard(1) << transposeSquare(square);
    occupiedA8H1 |= Bitboard(1) << a8h1Bit[square];
    occupiedA1H8 |= Bitboard(1) << a1h8Bit[square];
}

void Position::clearPieceBits(Colour colour, PieceType type, int square) {
    const Bitboard m = squareMask[square];
    occupiedBy[colour] ^= m;
    piecesOfType[type] ^= m;
    occupiedRot90 ^= Bitboard(1) << transposeSquare(square);
    occupiedA8H1 ^= Bitboard(1) << a8h1Bit[square];
    occupiedA1H8 ^= Bitboard(1) << a1h8Bit[square];
}

Bitboard Position::addAttacks(Colour colour, PieceType type, int square) {
    const Bitboard a = attackSet(*this, colour, type, square);
    shiftCounts<+1>(attackCount[colour], a);
    return a;
}

Bitboard Position::removeAttacks(Colour colour, PieceType type, int square) {
    const Bitboard a = attackSet(*this, colour, type, square);
    shiftCounts<-1>(attackCount[colour], a);
    return a;
}

// With the square empty, what a slider aiming through it reaches beyond it is what a slider on
// the square would see in the same direction, so four lookups from the square serve both colours.
struct LinesThrough {
    Bitboard line[4];  // file, rank, a8h1 diagonal, a1h8 diagonal
    explicit LinesThrough(const Position& p, int s)
        : line{fileAttacksFrom(p, s), rankAttacksFrom(p, s), a8h1AttacksFrom(p, s), a1h8AttacksFrom(p, s)} {}
};

namespace {

// A zero count means no ray of that colour passes through the square.
template <int Delta>
inline void shiftRays(Position& p, Colour colour, int s, const LinesThrough& lines) {
    if (p.attackCount[colour][s] == 0) return;
    const Bitboard own = p.occupiedBy[colour];
    const Bitboard straight = own & (p.piecesOfType[ROOK] | p.piecesOfType[QUEEN]);
    const Bitboard diagonal = own & (p.piecesOfType[BISHOP] | p.piecesOfType[QUEEN]);
    Bitboard beyond = 0;
    for (int i = 0; i < 4; ++i)
        for (Bitboard b = lines.line[i] & (i < 2 ? straight : diagonal); b;)
            beyond |= lines.line[i] & rayBeyond[popLowest(b)][s];
    shiftCounts<Delta>(p.attackCount[colour], beyond);
}

template <int Delta>
inline void shiftRaysOfBoth(Position& p, int s) {
    if ((p.attackCount[WHITE][s] | p.attackCount[BLACK][s]) == 0) return;
    const LinesThrough lines(p, s);
    shiftRays<Delta>(p, WHITE, s, lines);
    shiftRays<Delta>(p, BLACK, s, lines);
}

} // namespace

void Position::blockRays(Colour colour, int square) { shiftRays<-1>(*this, colour, square, LinesThrough(*this, square)); }

// The count of an emptied square still includes every slider aiming at it.
void Position::unblockRays(Colour colour, int square) {
    shiftRays<+1>(*this, colour, square, LinesThrough(*this, square));
}

Bitboard Position::putPiece(Colour colour, PieceType type, int square, bool updateKey, bool updateAttacks) {
    board[square] = type;
    addSign(material, colour, engine.pieceValue[type]);
    addSign(pieceSquareSum, colour, pieceSquare[colour][type][square]);
    Bitboard a = 0;
    if (updateAttacks) {
        // Rays are cut while the square still reads empty.
        a = addAttacks(colour, type, square);
        shiftRaysOfBoth<-1>(*this, square);
    }
    setPieceBits(colour, type, square);
    if (updateKey) hashPiece(colour, type, square);
    return a;
}

Bitboard Position::removePiece(Colour colour, PieceType type, int square, bool updateKey, bool updateAttacks) {
    board[square] = EMPTY;
    addSign(material, colour, -engine.pieceValue[type]);
    addSign(pieceSquareSum, colour, -pieceSquare[colour][type][square]);
    clearPieceBits(colour, type, square);
    Bitboard a = 0;
    if (updateAttacks) {
        a = removeAttacks(colour, type, square);
        shiftRaysOfBoth<+1>(*this, square);
    }
    if (updateKey) hashPiece(colour, type, square);
    return a;
}

// The square stays occupied, so no ray through it opens or closes.
Bitboard Position::replacePiece(Colour oldColour, PieceType oldType, Colour newColour, PieceType newType, int square,
                                bool updateKey, bool updateAttacks) {
    board[square] = newType;
    addSign(material, oldColour, -engine.pieceValue[oldType]);
    addSign(material, newColour, engine.pieceValue[newType]);
    addSign(pieceSquareSum, oldColour, -pieceSquare[oldColour][oldType][square]);
    addSign(pieceSquareSum, newColour, pieceSquare[newColour][newType][square]);
    clearPieceBits(oldColour, oldType, square);
    Bitboard a = 0;
    if (updateAttacks) a = removeAttacks(oldColour, oldType, square);
    setPieceBits(newColour, newType, square);
    if (updateAttacks) a |= addAttacks(newColour, newType, square);
    if (updateKey) {
        hashPiece(oldColour, oldType, square);
        hashPiece(newColour, newType, square);
    }
    return a;
}

void Position::movePiece(Colour colour, PieceType type, int from, int to, bool updateKey, bool updateAttacks) {
    if (updateAttacks) {
        newlyAttacked[ply + 1] = ~removePiece(colour, type, from, updateKey, true);
        newlyAttacked[ply + 1] &= putPiece(colour, type, to, updateKey, true);
    } else {
        removePiece(colour, type, from, updateKey, false);
        putPiece(colour, type, to, updateKey, false);
    }
}

void Position::addToHoldings(Colour colour, PieceType type, bool updateKey) {
    holdings[colour][type]++;
    addSign(material, colour, engine.pieceValue[type]);
    if (updateKey) hashHoldingsUp(colour, type);
}

void Position::takeFromHoldings(Colour colour, PieceType type, bool updateKey) {
    holdings[colour][type]--;
    addSign(material, colour, -engine.pieceValue[type]);
    if (updateKey) hashHoldingsDown(colour, type);
}

void Position::setCastlingRight(Colour colour, int side, int value, bool updateKey) {
    if (updateKey && value != castlingRights[colour][side]) hashCastling(colour, side);
    castlingRights[colour][side] = uint8_t(value);
}
