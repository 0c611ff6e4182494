#pragma once
// The short evaluation summary printed beside the thinking lines.

#include <span>

#include "eval/eval_terms.h"
#include "position/position.h"

// Five signed terms with their labels, and room for a dozen more named ones.
constexpr int EVAL_BREAKDOWN_SIZE = 320;

// "#" when mated, otherwise material, piece-square, control and both king-danger
// terms, then every other term whose weight is not 0 by its name, all from the engine's side.
void evalBreakdown(Position& p, char* text);
void evalBreakdownOf(Position& p, std::span<const EvalTerm> terms, char* text);
