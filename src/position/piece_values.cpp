/*
 * Defines the one shared value table, all zero until filled.
 */
#include "position/piece_values.h"

PieceValues pieceValues{};
