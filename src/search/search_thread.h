#pragma once
// Everything one search thread writes while it searches, so that threads share only the
// transposition table and the stop flag. The main thread's record is the one the front
// ends report from.

#include <atomic>
#include <cstdint>

#include "position/position.h"
#include "search/quiet_order.h"
#include "search/search_control.h"
#include "search/search_state.h"
#include "search/ttable.h"

// A count that only its own thread writes and any thread may read while it grows: a
// relaxed load and store cost what a plain increment does, and need no lock.
struct NodeCount {
    std::atomic<int64_t> value{0};
    NodeCount& operator=(int64_t v) {
        value.store(v, std::memory_order_relaxed);
        return *this;
    }
    NodeCount& operator=(const NodeCount& other) { return *this = int64_t(other); }
    void operator++() { value.store(value.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }
    operator int64_t() const { return value.load(std::memory_order_relaxed); }
};

struct SearchThread {
    Position* position;  // the thread's own copy of the root position
    int index;           // 0 for the main thread: it alone polls input, keeps the clock and reports

    MoveList plyMoves[SEARCH_PLIES];
    Move pvMoves[SEARCH_PLIES][SEARCH_PLIES];
    int32_t pvLength[SEARCH_PLIES];
    int32_t rootScores[MOVE_LIST_SIZE];
    // When more than one is asked for: the best root moves of the iteration, best first.
    RootLine rootLines[MAX_ROOT_LINES];
    int32_t rootLineCount;
    int32_t currentIteration;
    // The deepest distance from the root that this search reached.
    int32_t selectiveDepth;
    // The root move being searched, for the status line.
    int32_t rootMoveIndex;

    NodeCount searches;
    NodeCount quiesces;
    NodeCount ttHits;
    NodeCount ttWrites;  // entries of an older game move taken over

    // Move order: killers, history counts and their preferred target squares, the
    // butterfly and continuation histories and the countermoves.
    Move killerMoves[SEARCH_PLIES][2];
    uint64_t historyCount[64][7][2][2];
    Bitboard historyTargets[7][2][2];
    int16_t butterflyHistory[2][64 + 7][64];
    // [plies back - 1][side to move][earlier piece][earlier target][piece][target].
    int16_t continuationHistory[2][2][7][64][7][64];
    // The quiet reply that last refuted the opponent's (piece, target), by the side replying.
    Move counterMoves[2][7][64];
    Move triedQuiets[SEARCH_PLIES][QUIETS_REMEMBERED];
    QuietPicker quietPickers[SEARCH_PLIES];
};

// A record of its own on the heap, its history reset; position is the thread's position.
SearchThread* makeSearchThread(Position& position, int index);
void freeSearchThread(SearchThread* t);

// The main thread's record, searching searchPosition; made at its first use.
SearchThread& mainSearch();

inline bool isMainThread(const SearchThread& t) { return t.index == 0; }

// Set by the main thread when its search ends; the helpers look at nothing else.
extern std::atomic<bool> helpersStop;

inline bool searchStopped(const SearchThread& t) {
    return isMainThread(t) ? searchControl.stopSearch != 0 : helpersStop.load(std::memory_order_relaxed);
}

inline void tableStore(SearchThread& t, const Position& p, int32_t depth, Move move, int32_t score, int32_t alpha,
                       int32_t beta) {
    if (ttStore(p, depth, move, score, alpha, beta)) ++t.ttWrites;
}
