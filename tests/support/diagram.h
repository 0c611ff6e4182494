#pragma once
// Test positions from a FEN-like diagram, placed with the placement primitives:
//   "<ranks 8 to 1>[<hand>] <w|b> <castling|-> <en-passant square|->"
// A '~' after a piece letter marks it promoted; hand letters are white upper, black lower.
// Fields after the board may be left out (white to move, no rights, no en-passant square).

#include <memory>
#include <string>

#include "position/position.h"

std::unique_ptr<Position> positionFromDiagram(const std::string& diagram, Rules rules = Rules::CRAZYHOUSE);

// Square number of a name such as "e4".
constexpr int sq(const char* name) { return makeSquare(name[0] - 'a', name[1] - '1'); }
