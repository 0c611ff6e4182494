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
    int32_t qsevasion;  // plies below the horizon in which a side in check searches its evasions, not standing pat
    int32_t qschecks;   // quiet checks at quiescence's first ply: 1 contact checks, 2 also distant drop checks
    int32_t qstt;       // quiescence reads and fills the table
    int32_t seeprune;   // exchange loss a ply beyond which a capture near the horizon is skipped; 0 off
    int32_t delta;      // quiescence skips a capture that leaves it this far below alpha; 0 off
    int32_t histsort;  // quiet moves searched best first by their history of cut-offs
    int32_t counter;   // the quiet reply that last refuted the opponent's move, tried after the killers
    int32_t conthist;  // the quiet order also counts cut-offs after the last two moves made
    int32_t lmrtable;  // hundredths of log(plies) x log(move number) / 2 plies that lmr takes instead; 0 off
    int32_t aspiration;  // half the root's first window around the last score; 0 for the null-window test
    int32_t lmrthreat;  // quiet moves that threaten or parry are reduced too from this one on; 0 never
    int32_t futility;  // static margin a ply under alpha past which a shallow node skips its idle quiet moves
    int32_t razor;     // static margin a ply under alpha past which a shallow node is settled by quiescence
    int32_t nulleval;  // 1: the null move only where the static score is at least beta
    int32_t nullmargin;  // each this much of the static score over beta adds a ply to the null move's reduction
    int32_t ttbucket;  // table entries one index covers, probed and replaced together; 0 or 1 one
    int32_t iir;       // plies from which a node with no table move is searched a ply shallower
    int32_t cores;     // threads that search, the main one included
};

extern SearchParams searchParams;
