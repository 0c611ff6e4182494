#pragma once
// The process-wide record of modes, search control, settings and partner state.
// Touched by the main thread only, so it needs no lock.

#include <cstdint>

#include "position/types.h"

constexpr int MAX_PERSONALITIES = 10;
constexpr int TEXT_SIZE = 512;

struct EngineState {
    // Game modes.
    int32_t gameInProgress;
    int32_t gameEndAnnounced;
    int32_t xboardMode;
    int32_t analyzeMode;
    int32_t forceMode;
    int32_t ponderAllowed;
    int32_t learningOn;
    int32_t ratingDifference;
    int32_t crazyhouseMode;
    char personalityNames[MAX_PERSONALITIES][TEXT_SIZE];
    int32_t personalityCount;

    // Partner state.
    int32_t partnerPresent;
    char partnerName[TEXT_SIZE];
    int32_t sitting;
    int32_t sitAnnounced;
    int32_t askedPartnerToSit;
    int32_t partnerSaidGo;
    int32_t partnerSitting;
    int32_t partnerSitMoves;
    Move partnerMove;

    // Search control.
    int32_t stopSearch;
    int32_t searchAgain;
    int32_t moveNow;
    int32_t pondering;
    double timeAllotment;
    int32_t searchDepthLimit;
    int64_t totalSearches;
    int64_t totalQuiesces;
    int64_t totalClockTicks;

    // Settings.
    int32_t pieceValue[7];
    int32_t checkext;
    int32_t capext;
    int32_t forceext;
    int32_t nullreduct;
    int32_t nullMoveMinDepth;
    int32_t nkfactor;
    int32_t bcfactor;
    int32_t defactor;
};

extern EngineState engine;

void stopSearchUnlessSitting();
void stopSitting();
void requestMoveNow();
void endThinking();
void restartSearch();
