#pragma once
// Diagrams read back from positions and turned into their colour mirror images, for the
// symmetry of evaluation terms.

#include <string>

#include "position/position.h"

// The same diagram seen from the other side: ranks mirrored, colours, hands and turn swapped.
std::string colourMirror(const std::string& diagram);

// The board, hands and turn of p as a diagram (castling and en passant left out).
std::string diagramOf(const Position& p);
