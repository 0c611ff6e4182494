// Placement primitives: every change of the board goes through these, so the redundant
// views (bitboards, rotated sets, sums, key, attack counts) stay in step.

#include "position/attacks.h"
#include "position/piece_square.h"
#include "position/piece_values.h"
#include "position/position.h"

namespace {

// Adds delta to the count of every square of b.
template <int Delta>
inline void shiftCounts(int16_t* counts, Bitboard b) {
    while (b) counts[popLowest(b)] += Delta;
}

// Pawns are handled apart because their attacks depend on colour and attacksFrom returns nothing
// for them.
inline Bitboard attackSet(const Position& p, Colour colour, PieceType type, int square) {
    return type == PAWN ? pawnAttacks[colour][square] : attacksFrom(p, type, square);
}

// Sums are kept from White's point of view, so black pieces count negative.
inline void addSign(int32_t& sum, Colour colour, int32_t value) { sum += colour == WHITE ? value : -value; }

} // namespace

// Sets the same occupancy in every layout the line lookups read. board is not touched; the callers
// write it.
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
    // XOR clears a bit only if it is set, so the piece must really stand here; otherwise this
    // would add it.
    occupiedBy[colour] ^= m;
    piecesOfType[type] ^= m;
    occupiedRot90 ^= Bitboard(1) << transposeSquare(square);
    occupiedA8H1 ^= Bitboard(1) << a8h1Bit[square];
    occupiedA1H8 ^= Bitboard(1) << a1h8Bit[square];
}

// The attack set is taken under the current occupancy, so callers must order this call with care
// around their bit changes.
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

// A zero count means no ray of that colour passes through the square.
void Position::blockRays(Colour colour, int square) {
    if (attackCount[colour][square] == 0) return;
    // With a white rook on a1 and an open file, a piece arriving on a4 takes one from a5 to a8.
    // The count of a4 itself stays, as the rook still attacks it.
    shiftCounts<-1>(attackCount[colour], revealedAttacks(*this, colour, square));
}

// The count of an emptied square still includes every slider aiming at it.
void Position::unblockRays(Colour colour, int square) {
    if (attackCount[colour][square] == 0) return;
    shiftCounts<+1>(attackCount[colour], revealedAttacks(*this, colour, square));
}

// Expects an empty square. Returns the piece's attack set for the newlyAttacked masks, or 0 when
// attacks are not updated.
Bitboard Position::putPiece(Colour colour, PieceType type, int square, bool updateKey, bool updateAttacks) {
    board[square] = type;
    addSign(material, colour, pieceValues.pieceValue[type]);
    addSign(pieceSquareSum, colour, pieceSquare[colour][type][square]);
    Bitboard a = 0;
    if (updateAttacks) {
        // Rays are cut while the square still reads empty.
        a = addAttacks(colour, type, square);
        blockRays(WHITE, square);
        blockRays(BLACK, square);
    }
    setPieceBits(colour, type, square);
    if (updateKey) hashPiece(colour, type, square);
    return a;
}

Bitboard Position::removePiece(Colour colour, PieceType type, int square, bool updateKey, bool updateAttacks) {
    board[square] = EMPTY;
    addSign(material, colour, -pieceValues.pieceValue[type]);
    addSign(pieceSquareSum, colour, -pieceSquare[colour][type][square]);
    // The bits go first: revealedAttacks needs the square empty, and the departing piece must not
    // be found among the sliders.
    clearPieceBits(colour, type, square);
    Bitboard a = 0;
    if (updateAttacks) {
        a = removeAttacks(colour, type, square);
        unblockRays(WHITE, square);
        unblockRays(BLACK, square);
    }
    if (updateKey) hashPiece(colour, type, square);
    return a;
}

// The square stays occupied, so no ray through it opens or closes.
Bitboard Position::replacePiece(Colour oldColour, PieceType oldType, Colour newColour, PieceType newType, int square,
                                bool updateKey, bool updateAttacks) {
    board[square] = newType;
    // If a knight is worth 300 and a pawn 100, a white knight taking a black pawn adds 100 and 300
    // here; the 300 taken off when the knight left its square leaves a net gain of 100.
    addSign(material, oldColour, -pieceValues.pieceValue[oldType]);
    addSign(material, newColour, pieceValues.pieceValue[newType]);
    addSign(pieceSquareSum, oldColour, -pieceSquare[oldColour][oldType][square]);
    addSign(pieceSquareSum, newColour, pieceSquare[newColour][newType][square]);
    clearPieceBits(oldColour, oldType, square);
    Bitboard a = 0;
    if (updateAttacks) a = removeAttacks(oldColour, oldType, square);
    setPieceBits(newColour, newType, square);
    // The result joins the attacks of the old and the new piece; makeMoveFor stores them as one
    // mask.
    if (updateAttacks) a |= addAttacks(newColour, newType, square);
    if (updateKey) {
        hashPiece(oldColour, oldType, square);
        hashPiece(newColour, newType, square);
    }
    return a;
}

void Position::movePiece(Colour colour, PieceType type, int from, int to, bool updateKey, bool updateAttacks) {
    if (updateAttacks) {
        // Keeps what is attacked from the new square but was not from the old: on an empty board a
        // rook going from a1 to a3 yields a1 and b3 to h3. A second call at the same ply
        // overwrites the first, so castling ends with the rook's squares.
        newlyAttacked[ply + 1] = ~removePiece(colour, type, from, updateKey, true);
        newlyAttacked[ply + 1] &= putPiece(colour, type, to, updateKey, true);
    } else {
        removePiece(colour, type, from, updateKey, false);
        putPiece(colour, type, to, updateKey, false);
    }
}

// Pieces in hand count in material, so a drop, which pairs putPiece with takeFromHoldings, leaves
// the sum unchanged.
void Position::addToHoldings(Colour colour, PieceType type, bool updateKey) {
    holdings[colour][type]++;
    addSign(material, colour, pieceValues.pieceValue[type]);
    // Runs after the count changes. Going from 1 to 2 flips the key for 2, and going back flips
    // the same one, so the hash holds one key for each piece in hand.
    if (updateKey) hashHoldingsUp(colour, type);
}

void Position::takeFromHoldings(Colour colour, PieceType type, bool updateKey) {
    // There is no check for an empty hand; the caller must know the piece is there.
    holdings[colour][type]--;
    addSign(material, colour, -pieceValues.pieceValue[type]);
    if (updateKey) hashHoldingsDown(colour, type);
}

void Position::setCastlingRight(Colour colour, int side, int value, bool updateKey) {
    // Compared before the write, because a second XOR for a right already lost would bring its key
    // back.
    if (updateKey && value != castlingRights[colour][side]) hashCastling(colour, side);
    castlingRights[colour][side] = uint8_t(value);
}
