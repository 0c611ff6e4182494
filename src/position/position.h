#pragma once
// One complete drop-chess position with the history needed to take moves back.
// It holds no pointers, so a byte copy duplicates it, rules included.

#include <cstdint>
#include <type_traits>

#include "position/types.h"

struct UndoRecord {
    int16_t savedAttackCount[2][64];
    int32_t captured;
    uint8_t savedCastling[4];
    int32_t savedEnPassant;
    uint64_t savedHash;
    // Bughouse only: the marks as they stood, which its make leaves to the game record.
    Bitboard savedPromoted;
    bool capturedWasPromoted;
};

// Which make/unmake pair is installed; a plain value so that it survives a byte copy.
enum class Rules : int32_t { CRAZYHOUSE, BUGHOUSE };

class Position {
public:
    int32_t board[64];
    Bitboard occupiedBy[2];
    Bitboard occupiedRot90;
    Bitboard occupiedA1H8;
    Bitboard occupiedA8H1;
    Bitboard piecesOfType[7];
    int32_t kingSquare[2];
    int16_t attackCount[2][64];
    Holdings holdings;
    int32_t clock[2];
    double turnStartTime;
    int32_t engineColour;
    int32_t sideToMove;
    uint8_t castlingRights[2][2];
    int32_t enPassantSquare;
    Bitboard promoted;
    int32_t ply;
    uint64_t hashKey;
    Rules rules;
    int32_t material;
    int32_t pieceSquareSum;
    // The record of the game, one entry per ply; last, so that a copy can stop at the ply
    // reached instead of copying room for the longest game.
    Bitboard newlyAttacked[MAX_PLY];
    Move moves[MAX_PLY];
    UndoRecord undoRecords[MAX_PLY];
    int32_t inCheck[MAX_PLY];
    int32_t bestCaptureGain[MAX_PLY];

    Position();

    // Getters and setters (the fields sideToMove, engineColour and ply are read directly).
    Colour opponent() const { return opposite(sideToMove); }
    Colour setEngineColour(Colour colour) { return engineColour = colour; }
    // Handing the move over loses the passed square, and its key goes with it.
    void setSideToMove(Colour colour) {
        sideToMove = colour;
        hashEnPassant(enPassantSquare);
        enPassantSquare = NO_SQUARE;
        hashEnPassant(NO_SQUARE);
    }
    PieceType pieceAt(int square) const { return board[square]; }
    int32_t holdingsOf(Colour colour, PieceType type) const { return holdings[colour][type]; }
    int32_t clockOf(Colour colour) const { return clock[colour]; }
    int32_t setClock(Colour colour, int32_t ms) { return clock[colour] = ms; }
    void markTurnStart();
    void setInCheck(int32_t flag) { inCheck[ply] = flag; }
    Bitboard occupied() const { return occupiedBy[WHITE] | occupiedBy[BLACK]; }

    // Making and unmaking moves.
    void makeMove(Move m) {
        if (rules == Rules::CRAZYHOUSE) makeMoveCrazyhouse(m);
        else makeMoveBughouse(m);
    }
    void unmakeMove() {
        if (rules == Rules::CRAZYHOUSE) unmakeMoveCrazyhouse();
        else unmakeMoveBughouse();
    }
    void useCrazyhouseRules() { rules = Rules::CRAZYHOUSE; }
    void useBughouseRules() { rules = Rules::BUGHOUSE; }
    void makeMoveCrazyhouse(Move m);
    void unmakeMoveCrazyhouse();
    void makeMoveBughouse(Move m);
    void unmakeMoveBughouse();
    void makeNullMove();
    void unmakeNullMove();

    // Placement primitives: the only writers of the redundant views.
    void setPieceBits(Colour colour, PieceType type, int square);
    void clearPieceBits(Colour colour, PieceType type, int square);
    Bitboard addAttacks(Colour colour, PieceType type, int square);
    Bitboard removeAttacks(Colour colour, PieceType type, int square);
    void blockRays(Colour colour, int square);
    void unblockRays(Colour colour, int square);
    Bitboard putPiece(Colour colour, PieceType type, int square, bool updateKey, bool updateAttacks);
    Bitboard removePiece(Colour colour, PieceType type, int square, bool updateKey, bool updateAttacks);
    Bitboard replacePiece(Colour oldColour, PieceType oldType, Colour newColour, PieceType newType,
                          int square, bool updateKey, bool updateAttacks);
    void movePiece(Colour colour, PieceType type, int from, int to, bool updateKey, bool updateAttacks);
    void addToHoldings(Colour colour, PieceType type, bool updateKey);
    void takeFromHoldings(Colour colour, PieceType type, bool updateKey);
    void setCastlingRight(Colour colour, int side, int value, bool updateKey);

    // Hash-key upkeep.
    void computeHashKey();
    // The key the moves from the initial array give this position, from its fields alone.
    uint64_t keyFromFields() const;
    // The key from the fields, for when the saved one no longer fits them.
    void rebuildHashKey();
    void hashPiece(Colour colour, PieceType type, int square);
    void hashHoldingsUp(Colour colour, PieceType type);
    void hashHoldingsDown(Colour colour, PieceType type);
    void hashEnPassant(int square);
    void hashCastling(Colour colour, int side);

    // Set-up: the initial array with empty hands (the board alone; a new game is more).
    void resetToStart();
    void setStartBitboards();
    // attackCount from the board alone.
    void countAttacks();
    void setHoldings(Colour colour, PieceType type, int32_t count);
    // material and pieceSquareSum from the board and the hands, for when the values
    // behind them have changed.
    void recountSums();

    // Takes the last move back and restarts the turn's clock: 0 when done, -1 at the start.
    int32_t undoMove();

private:
    template <Rules R> void makeMoveFor(Move m);
    template <Rules R> void unmakeMoveFor();
};

static_assert(std::is_trivially_copyable_v<Position>, "a Position must survive a byte copy");

// The same as to = from, but copying the record only up to from's ply: nothing reads the
// entries beyond it, and the record has room for a very long game.
void copyPosition(Position& to, const Position& from);

// A zeroed position of its own, made once at start-up: a position with room for the
// longest game is too big for static storage under a small address-space limit, and its
// record stays untouched, so not resident, until a game reaches it. Ends the program with
// "Not enough memory!" when there is no room.
Position& allocatePosition();

// The game position follows the real game; the search position is the search's copy.
extern Position& gamePosition;
extern Position& searchPosition;
