#pragma once
// Shared set-up for tests that work on positions without starting the program.

#include <memory>
#include <string>
#include <vector>

#include "position/position.h"

// Settings, square tables and piece-square tables, built once.
void initEngineForTests();

// The piece values and evaluation factors the hand-worked examples were computed with
// (the classic ones; the defaults have since been fitted to games). Call before making
// the positions: the running material sums the values of the moment.
void useClassicEvalWeights();
// Every term beyond the classic ones at weight 0, the fitted values left as they are.
void withoutDropChessTerms();

// A position on the heap (they are too large for the stack), reset to the initial array.
std::unique_ptr<Position> startPosition(Rules rules = Rules::CRAZYHOUSE);

// Reads coordinate text such as e2e4, e7e8q, e7e8Q or P@e4 against the board; no legality test.
Move parseTestMove(const Position& p, const std::string& text);

// Each word of the line read with parseTestMove against the same position.
std::vector<Move> parseTestMoves(const Position& p, const std::string& line);

// P, R, N, B, Q, K in either case; EMPTY for anything else.
PieceType pieceFromLetter(char c);

std::vector<std::string> splitWords(const std::string& text);
