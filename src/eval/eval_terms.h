#pragma once
// The evaluation as a sum of weighted terms, for printing each term and for fitting the
// weights to data: white's score is fixedEvalPart plus, for every row, weight * feature.

#include <cstdint>
#include <span>

#include "position/position.h"

struct EvalTerm {
    const char* name;                       // the setting that holds the weight
    int32_t* weight;
    int32_t (*feature)(const Position& p);  // white's view, independent of the weight
    bool classic;  // shown in the breakdown under its own letter rather than by name
};

std::span<const EvalTerm> evalTerms();

// What no setting scales: the pawns and, in bughouse, the bonus for pieces in hand.
int32_t fixedEvalPart(const Position& p);

// White's count less black's of one kind, as the running material sums it: board and hand in
// bughouse; in crazyhouse, where a capture counts once though the piece goes into a hand, half
// of that with promoted pieces counted at their gain (exact for positions reached by moves).
int32_t materialCount(const Position& p, PieceType type);
