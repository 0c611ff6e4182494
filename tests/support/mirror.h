#pragma once
// Diagrams of positions and of their colour mirrors, for symmetry checks of the evaluation.

#include <memory>
#include <string>

#include "position/position.h"

// The same diagram seen from the other side: ranks mirrored, colours, hands and turn swapped.
std::string mirroredDiagram(const std::string& diagram);

// The board, hands and turn of p as a diagram (castling and en passant left out).
std::string diagramOf(const Position& p);

// The colour mirror of p as a position of its own, under the same rules.
std::unique_ptr<Position> mirroredPosition(const Position& p);
