/*
 * Ties command keywords to the global variables of the search and the evaluation, with a range for
 * each. Lookups go through one table: settingField hands out the variable itself, while
 * changeSetting stores a clamped value. setDefaultSettings writes the variables directly, so its
 * values do not pass through the ranges.
 */
#include "driver/settings.h"

#include <algorithm>
#include <cstring>

#include "eval/eval_settings.h"
#include "position/piece_values.h"
#include "search/search_params.h"
#include "search/search_state.h"

namespace {

// Each range keeps every sum and product the search and the evaluation make of the
// setting inside 32 bits, with room to spare, even with a thousand pieces in hand.
struct Named {
    // Compared exactly, letter case included.
    const char* keyword;
    // Points at the live variable, so a store takes effect without copying anything back.
    int32_t* field;
    // Both limits are themselves allowed values.
    int32_t lowest;
    int32_t highest;
};

constexpr int32_t PIECE_VALUE_LIMIT = 10000;
constexpr int32_t EXTENSION_LIMIT = 100;  // quarter plies
constexpr int32_t FACTOR_LIMIT = 1000;

// The table is static, so the returned pointer stays valid after the call. An unknown keyword
// gives null, which both callers test for.
const Named* findSetting(const char* keyword) {
    static const Named settings[] = {
        // Depths beyond the last iteration change nothing.
        {"sd", &searchParams.searchDepthLimit, 0, MAX_ITERATIONS},
        {"nullreduct", &searchParams.nullreduct, 0, EXTENSION_LIMIT},
        {"capext", &searchParams.capext, -EXTENSION_LIMIT, EXTENSION_LIMIT},
        {"checkext", &searchParams.checkext, -EXTENSION_LIMIT, EXTENSION_LIMIT},
        {"forceext", &searchParams.forceext, -EXTENSION_LIMIT, EXTENSION_LIMIT},
        {"qvalue", &pieceValues.pieceValue[QUEEN], -PIECE_VALUE_LIMIT, PIECE_VALUE_LIMIT},
        {"rvalue", &pieceValues.pieceValue[ROOK], -PIECE_VALUE_LIMIT, PIECE_VALUE_LIMIT},
        {"bvalue", &pieceValues.pieceValue[BISHOP], -PIECE_VALUE_LIMIT, PIECE_VALUE_LIMIT},
        {"nvalue", &pieceValues.pieceValue[KNIGHT], -PIECE_VALUE_LIMIT, PIECE_VALUE_LIMIT},
        {"bcfactor", &evalWeights.bcfactor, -FACTOR_LIMIT, FACTOR_LIMIT},
        {"nkfactor", &evalWeights.nkfactor, -FACTOR_LIMIT, FACTOR_LIMIT},
        {"defactor", &evalWeights.defactor, -FACTOR_LIMIT, FACTOR_LIMIT},
        {"timerule", &searchParams.timerule, 0, 1},
        {"moveoverhead", &searchParams.moveoverhead, 0, 5000},
        {"multipv", &searchParams.multipv, 1, 64},
    };
    for (const Named& s : settings)
        if (std::strcmp(s.keyword, keyword) == 0) return &s;
    return nullptr;
}

}  // namespace

void setDefaultSettings() {
    // Empty squares, pawns and the king have no keyword in the table, so changeSetting cannot
    // alter them; the pawn's 100 is the scale for the other pieces.
    pieceValues.pieceValue[EMPTY] = 0;
    pieceValues.pieceValue[PAWN] = 100;
    pieceValues.pieceValue[ROOK] = 200;
    pieceValues.pieceValue[KNIGHT] = 192;
    pieceValues.pieceValue[BISHOP] = 195;
    pieceValues.pieceValue[QUEEN] = 390;
    pieceValues.pieceValue[KING] = 0;
    // Extensions count in quarter plies: 3 is three quarters of a ply, 2 is half of one.
    searchParams.checkext = 3;
    searchParams.capext = 2;
    searchParams.forceext = 2;
    searchParams.nullreduct = 2;
    searchParams.nullMoveMinDepth = 3;
    evalWeights.nkfactor = 5;
    evalWeights.bcfactor = 5;
    evalWeights.defactor = 3;
    searchParams.searchDepthLimit = 0;
    searchParams.timerule = 1;
    searchParams.moveoverhead = 0;
    searchParams.multipv = 1;
}

// A store through this pointer bypasses the range; use changeSetting for values that come from
// outside.
int32_t* settingField(const char* keyword) {
    const Named* s = findSetting(keyword);
    return s ? s->field : nullptr;
}

// A value out of range is still a success: "multipv" 0 stores 1 and "moveoverhead" 9000 stores
// 5000, and the caller is not told of the change.
bool changeSetting(const char* keyword, int32_t value) {
    const Named* s = findSetting(keyword);
    if (!s) return false;
    *s->field = std::clamp(value, s->lowest, s->highest);
    return true;
}
