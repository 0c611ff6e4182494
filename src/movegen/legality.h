#pragma once
// The legal-move list and the questions answered from it. These make and unmake moves on
// the position they are given and leave it as they found it.

#include "movegen/history_targets.h"
#include "position/position.h"

// The pseudo-legal moves in legal-list order (captures sorted when asked), end marked.
int generateCandidates(Position& p, Move* list, bool sortCaptures);
int generateCandidates(Position& p, Move* list, bool sortCaptures, const HistoryTargets& targets);
// Copies the candidates that do not leave the mover's king attacked; out may equal candidates.
int keepLegal(Position& p, const Move* candidates, Move* out);

int legalMoves(Position& p, Move* out);
// With the quiet moves ordered by a search thread's targets.
int legalMoves(Position& p, Move* out, const HistoryTargets& targets);
bool isLegalMove(Position& p, Move move);
bool checkCannotBeBlocked(const Position& p);
bool isMate(Position& p);
