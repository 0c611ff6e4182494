#pragma once
// What the UCI front end keeps between lines: the search it was asked for, and the
// options that only it reads.

#include <cstdint>

#include "position/position.h"

// One "go" as the client wrote it; times in milliseconds, -1 where a value was not given.
struct GoRequest {
    int64_t time[2];       // wtime, btime
    int64_t increment[2];  // winc, binc
    int32_t movesToGo;
    int32_t depth;         // plies; 0 for no limit
    int64_t nodes;         // 0 for no limit
    int64_t moveTime;
    int32_t infinite;
    int32_t ponder;
    int64_t arrivalMs;     // when the "go" line arrived; -1 when not known
};

struct UciState {
    int32_t goPending;      // a "go" waits for the loop to start its search
    int32_t searching;      // from the start of that search until its bestmove is sent
    int32_t stopRequested;  // "stop" came for the pending or running search
    int32_t pondering;      // the search is a "go ponder" that has not had its ponderhit
    GoRequest go;
    int32_t infoDepth;      // the depth of the last "info" line of the search
    int32_t ownBook;
    int32_t analyseMode;        // UCI_AnalyseMode: the client analyses, so the book stays shut
    int32_t ponderOption;       // the client may send "go ponder"
    int32_t fromStartPosition;  // the game record runs from the initial array, so the book applies
    int32_t gameStarting;       // the next search is the first of a game: it fixes the game's length
    int32_t gameLength;         // black's clock at the start of the game, in milliseconds
    Rules rules;                // the variant that the next "position" sets up
    int32_t positionRefused;    // the last position could not be held whole: no move is answered
};

extern UciState uciState;
