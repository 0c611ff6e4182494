#pragma once
// Squares by name ("e4") and a reference ray walk, independent of the tables under test.

#include <initializer_list>
#include <string_view>

#include "position/types.h"

namespace square_names {

constexpr int sq(std::string_view name) { return (name[0] - 'a') * 8 + (name[1] - '1'); }

constexpr Bitboard squares(std::initializer_list<std::string_view> names) {
    Bitboard set = 0;
    for (std::string_view name : names) set |= Bitboard(1) << sq(name);
    return set;
}

constexpr bool onBoard(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

// Squares from s along one direction, up to and including the first occupied one.
constexpr Bitboard rayWalk(int s, int fileStep, int rankStep, Bitboard occupied) {
    Bitboard reached = 0;
    for (int f = fileOf(s) + fileStep, r = rankOf(s) + rankStep; onBoard(f, r); f += fileStep, r += rankStep) {
        reached |= Bitboard(1) << makeSquare(f, r);
        if ((occupied >> makeSquare(f, r)) & 1) break;
    }
    return reached;
}

}  // namespace square_names
