/*
 * Gives only a sign; eval multiplies it by the weight.
 */
#include "eval/tempo.h"

int32_t tempoTerm(const Position& p) { return p.sideToMove == WHITE ? 1 : -1; }
