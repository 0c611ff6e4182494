#pragma once
// The search's tuning settings: extensions and reductions in quarter plies, and the depth limit.

#include <cstdint>

struct SearchParams {
    int32_t checkext;
    int32_t capext;
    int32_t forceext;
    int32_t nullreduct;
    int32_t nullMoveMinDepth;
    int32_t searchDepthLimit;  // iterations for "sd"; 0 for none
    int32_t timerule;      // 0: the sudden-death rule of old; 1: the rule that counts increments and moves to go
    int32_t moveoverhead;  // milliseconds kept back from every clock for the move's travel
    int32_t multipv;       // root moves reported each with its own line; 1 for the best alone
    // Techniques beyond the classic search; 0 turns each off.
    int32_t pvs;      // null windows for every move after the first of a node
    int32_t killers;  // two quiet refutations a ply, tried before the other quiet moves
    int32_t lmr;      // quarter plies off a late quiet move's first search
    int32_t nullgrow;  // the null move's reduction grows by this many 64ths of the depth
    int32_t rfp;       // static margin a ply over beta that cuts a shallow node; 0 off
    int32_t lmp;       // quiet moves kept at a shallow node, times the plies squared; 0 off
    int32_t ttbucket;  // table entries one index covers, probed and replaced together; 0 or 1 one
    int32_t iir;       // plies from which a node with no table move is searched a ply shallower
};

extern SearchParams searchParams;
