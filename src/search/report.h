#pragma once
// What the search has to tell the user, through functions the front end installs, so
// that the search knows no protocol. Each reads the search's state for the details;
// one left empty says nothing.

#include <cstdint>

#include "position/types.h"

struct SearchReport {
    // A new best line at the root, row 0 of the principal variation; score from the root
    // side's view. Also the end-of-search report once the search is stopped.
    void (*thinking)(int32_t score);
    // The best root moves of a finished iteration in rootLines, best first, each with its
    // exact score; only when more than one line is asked for.
    void (*rootLines)(int32_t count);
    // The move a search settled on.
    void (*summary)(Move move, int32_t score);
    // The root was answered from the table without a search.
    void (*alreadySearched)(int32_t iteration, int32_t score, Move move);
    // The root has no legal move.
    void (*noLegalMove)();
    // Progress of pondering: best reply first; reduction in quarter plies.
    void (*pondering)(Move reply, int32_t best, int32_t reduction);
    void (*ponderingEnded)();
    // A message to the bughouse partner, without line end.
    void (*tellPartner)(const char* message);
};

extern SearchReport searchReport;
