#pragma once
// Shared vocabulary: squares, colours, piece codes, bitboards and the move word.

#include <cstdint>

using Bitboard = uint64_t;
using Colour = int32_t;
using PieceType = int32_t;
using Move = uint32_t;

constexpr Colour WHITE = 0;
constexpr Colour BLACK = 1;

constexpr PieceType EMPTY = 0;
constexpr PieceType PAWN = 1;
constexpr PieceType ROOK = 2;
constexpr PieceType KNIGHT = 3;
constexpr PieceType BISHOP = 4;
constexpr PieceType QUEEN = 5;
constexpr PieceType KING = 6;

constexpr int QUEEN_SIDE = 0;
constexpr int KING_SIDE = 1;

// square = file * 8 + rank, so a1 = 0, a2 = 1, b1 = 8, h8 = 63.
constexpr int DROP_FROM = 64;
constexpr int NO_SQUARE = 65;

constexpr int SQ_A1 = 0, SQ_A8 = 7, SQ_C1 = 16, SQ_C8 = 23, SQ_E1 = 32, SQ_E8 = 39;
constexpr int SQ_G1 = 48, SQ_G8 = 55, SQ_H1 = 56, SQ_H8 = 63;

constexpr Move NO_MOVE = 0x800000;

// The game refuses moves from this ply on: drop games know no fifty-move rule and bughouse
// games run long, so there is room for tens of thousands of plies.
constexpr int MAX_GAME_PLY = 30000;
// Room for the deepest search line played on top of the longest game.
constexpr int MAX_PLY = MAX_GAME_PLY + 200;
// No position has more than 978 pseudo-legal moves (at most 27 per piece on the board plus
// five drop types on each empty square), so a list of 1024 can never overflow.
constexpr int MOVE_LIST_SIZE = 1024;

constexpr Colour opposite(Colour colour) { return 1 - colour; }
constexpr int fileOf(int square) { return (square >> 3) & 7; }
constexpr int rankOf(int square) { return square & 7; }
constexpr int makeSquare(int file, int rank) { return file * 8 + rank; }

constexpr int moveFrom(Move m) { return m & 0xFF; }
constexpr int moveTo(Move m) { return (m >> 8) & 0xFF; }
constexpr PieceType movedPiece(Move m) { return (m >> 16) & 7; }
constexpr PieceType promotionOf(Move m) { return (m >> 19) & 7; }
constexpr bool isMove(Move m) { return m < NO_MOVE; }
constexpr bool isDrop(Move m) { return moveFrom(m) == DROP_FROM; }
constexpr bool isPawnMove(Move m) { return (m & 0x70000) == 0x10000; }
constexpr bool isPromotion(Move m) { return (m & 0x380000) != 0; }

constexpr Move makeMoveWord(int from, int to, PieceType piece, PieceType promotion = 0) {
    return Move(from) | Move(to) << 8 | Move(piece) << 16 | Move(promotion) << 19;
}
constexpr Move makeDrop(PieceType piece, int to) { return makeMoveWord(DROP_FROM, to, piece); }

// Generators mark the end of their output by setting bit 23 in the slot after it.
struct MoveList {
    Move moves[MOVE_LIST_SIZE];
    MoveList() {
        for (Move& m : moves) m = NO_MOVE;
    }
};

// Pieces in hand, [Colour][PieceType]; only pawn to queen are ever non-zero.
using Holdings = int32_t[2][7];
constexpr int MAX_HAND_COUNT = 16;
