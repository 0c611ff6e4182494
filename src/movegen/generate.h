#pragma once
// Pseudo-legal move generators. Each writes from the slot it is given, marks the slot after
// its last move with bit 23 and returns the count, so lists concatenate by cursor.

#include "movegen/history_targets.h"
#include "position/position.h"

Move* emitMoves(Move* cursor, int from, PieceType type, Bitboard targets);
Move* whitePawnMoves(const Position& p, Move* cursor, Bitboard mask, PieceType promotion);
Move* blackPawnMoves(const Position& p, Move* cursor, Bitboard mask, PieceType promotion);
Move* whitePawnCaptures(const Position& p, Move* cursor, Bitboard targets);
Move* blackPawnCaptures(const Position& p, Move* cursor, Bitboard targets);

int generateCaptures(const Position& p, Move* list);
int generateQuiet(const Position& p, Move* list);
int generateQuiet(const Position& p, Move* list, const HistoryTargets& targets);
int generateUnderpromotions(const Position& p, Move* list);

// Rank masks: one byte per file, bit j of a byte is rank j.
constexpr Bitboard RANK_1 = 0x0101010101010101ULL;
constexpr Bitboard RANK_2 = 0x0202020202020202ULL;
constexpr Bitboard RANK_4 = 0x0808080808080808ULL;
constexpr Bitboard RANK_5 = 0x1010101010101010ULL;
constexpr Bitboard RANK_7 = 0x4040404040404040ULL;
constexpr Bitboard RANK_8 = 0x8080808080808080ULL;
constexpr Bitboard RANKS_2_TO_7 = 0x7E7E7E7E7E7E7E7EULL;

inline void markEnd(Move* cursor) { *cursor |= NO_MOVE; }
