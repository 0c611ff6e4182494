#pragma once
// The short evaluation summary printed beside the thinking lines.

#include "position/position.h"

// Five signed terms of at most eleven characters each, with their labels.
constexpr int EVAL_BREAKDOWN_SIZE = 96;

// "#" when mated, otherwise material, piece-square, control and both king-danger
// terms, all from the engine's side.
void evalBreakdown(Position& p, char* text);
