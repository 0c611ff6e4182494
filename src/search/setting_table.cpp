#include "search/setting_table.h"

#include <algorithm>
#include <cstring>

#include "eval/eval_settings.h"
#include "position/piece_square.h"
#include "position/piece_values.h"
#include "position/position.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/ttable.h"

namespace {

// Each range keeps every sum and product the search and the evaluation make of the
// setting inside 32 bits, with room to spare, even with a thousand pieces in hand.
constexpr int32_t PIECE_VALUE_LIMIT = 10000;
constexpr int32_t EXTENSION_LIMIT = 100;  // quarter plies
constexpr int32_t FACTOR_LIMIT = 1000;

constexpr uint32_t VALUE = REDO_MATERIAL | REDO_TABLES;
constexpr uint32_t WEIGHT = REDO_TABLES;
constexpr uint32_t SHAPE = REDO_TABLES;  // a differently shaped search stores other scores

// The tuning settings come first, in the order the tuning tool has always kept them. The
// piece values and the two evaluation factors are fitted to positions from played games.
const SettingRow ROWS[] = {
    {"rvalue", &pieceValues.pieceValue[ROOK], -PIECE_VALUE_LIMIT, PIECE_VALUE_LIMIT, 216, VALUE, OFFER_DIALOG, "rvalue"},
    {"nvalue", &pieceValues.pieceValue[KNIGHT], -PIECE_VALUE_LIMIT, PIECE_VALUE_LIMIT, 154, VALUE, OFFER_DIALOG, "nvalue"},
    {"bvalue", &pieceValues.pieceValue[BISHOP], -PIECE_VALUE_LIMIT, PIECE_VALUE_LIMIT, 179, VALUE, OFFER_DIALOG, "bvalue"},
    {"qvalue", &pieceValues.pieceValue[QUEEN], -PIECE_VALUE_LIMIT, PIECE_VALUE_LIMIT, 337, VALUE, OFFER_DIALOG, "qvalue"},
    {"checkext", &searchParams.checkext, -EXTENSION_LIMIT, EXTENSION_LIMIT, 3, SHAPE, OFFER_DIALOG, "checkext"},
    {"capext", &searchParams.capext, -EXTENSION_LIMIT, EXTENSION_LIMIT, 2, SHAPE, OFFER_DIALOG, "capext"},
    {"forceext", &searchParams.forceext, -EXTENSION_LIMIT, EXTENSION_LIMIT, 2, SHAPE, OFFER_DIALOG, "forceext"},
    {"nullreduct", &searchParams.nullreduct, 0, EXTENSION_LIMIT, 2, SHAPE, OFFER_DIALOG, "nullreduct"},
    {"nkfactor", &evalWeights.nkfactor, -FACTOR_LIMIT, FACTOR_LIMIT, 3, WEIGHT, OFFER_DIALOG, "nkfactor"},
    {"bcfactor", &evalWeights.bcfactor, -FACTOR_LIMIT, FACTOR_LIMIT, 6, WEIGHT, OFFER_DIALOG, "bcfactor"},
    {"defactor", &evalWeights.defactor, -FACTOR_LIMIT, FACTOR_LIMIT, 3, REDO_PIECE_SQUARE | REDO_TABLES, OFFER_DIALOG,
     "defactor"},
    // Depths beyond the last iteration change nothing. xboard sets it itself.
    {"sd", &searchParams.searchDepthLimit, 0, MAX_ITERATIONS, 0, REDO_NOTHING, OFFER_COMMAND_ONLY, "sd"},
    {"timerule", &searchParams.timerule, 0, 1, 1, REDO_NOTHING, OFFER_COMMAND_ONLY, nullptr},
    {"moveoverhead", &searchParams.moveoverhead, 0, 5000, 0, REDO_NOTHING, OFFER_COMMAND_ONLY, "Move Overhead"},
    {"multipv", &searchParams.multipv, 1, 64, 1, REDO_NOTHING, OFFER_COMMAND_ONLY, "MultiPV"},
    // The search's techniques beyond the classic ones; data/classic.ini turns them all off.
    {"pvs", &searchParams.pvs, 0, 1, 1, SHAPE, OFFER_DIALOG, "pvs"},
    {"killers", &searchParams.killers, 0, 1, 0, SHAPE, OFFER_DIALOG, "killers"},
    {"lmr", &searchParams.lmr, 0, EXTENSION_LIMIT, 4, SHAPE, OFFER_DIALOG, "lmr"},
    {"nullgrow", &searchParams.nullgrow, 0, 64, 0, SHAPE, OFFER_DIALOG, "nullgrow"},
    {"rfp", &searchParams.rfp, 0, PIECE_VALUE_LIMIT, 150, SHAPE, OFFER_DIALOG, "rfp"},
    {"lmp", &searchParams.lmp, 0, 1000, 3, SHAPE, OFFER_DIALOG, "lmp"},
    {"qsevasion", &searchParams.qsevasion, 0, SEARCH_PLIES, 0, SHAPE, OFFER_DIALOG, "qsevasion"},
    {"qschecks", &searchParams.qschecks, 0, 2, 0, SHAPE, OFFER_DIALOG, "qschecks"},
    {"qstt", &searchParams.qstt, 0, 1, 0, SHAPE, OFFER_DIALOG, "qstt"},
    {"seeprune", &searchParams.seeprune, 0, PIECE_VALUE_LIMIT, 50, SHAPE, OFFER_DIALOG, "seeprune"},
    {"delta", &searchParams.delta, 0, PIECE_VALUE_LIMIT, 0, SHAPE, OFFER_DIALOG, "delta"},
    {"histsort", &searchParams.histsort, 0, 1, 1, SHAPE, OFFER_DIALOG, "histsort"},
    {"counter", &searchParams.counter, 0, 1, 0, SHAPE, OFFER_DIALOG, "counter"},
    {"conthist", &searchParams.conthist, 0, 1, 0, SHAPE, OFFER_DIALOG, "conthist"},
    {"lmrtable", &searchParams.lmrtable, 0, 1000, 0, SHAPE, OFFER_DIALOG, "lmrtable"},
    {"aspiration", &searchParams.aspiration, 0, PIECE_VALUE_LIMIT, 0, SHAPE, OFFER_DIALOG, "aspiration"},
    {"lmrthreat", &searchParams.lmrthreat, 0, 1000, 0, SHAPE, OFFER_DIALOG, "lmrthreat"},
    {"futility", &searchParams.futility, 0, PIECE_VALUE_LIMIT, 0, SHAPE, OFFER_DIALOG, "futility"},
    {"razor", &searchParams.razor, 0, PIECE_VALUE_LIMIT, 0, SHAPE, OFFER_DIALOG, "razor"},
    {"nulleval", &searchParams.nulleval, 0, 1, 0, SHAPE, OFFER_DIALOG, "nulleval"},
    {"nullmargin", &searchParams.nullmargin, 0, PIECE_VALUE_LIMIT, 0, SHAPE, OFFER_DIALOG, "nullmargin"},
    {"ttbucket", &searchParams.ttbucket, 0, 4, 0, SHAPE, OFFER_DIALOG, "ttbucket"},
    {"iir", &searchParams.iir, 0, MAX_ITERATIONS, 0, SHAPE, OFFER_DIALOG, "iir"},
    {"cores", &searchParams.cores, 1, 256, 1, REDO_NOTHING, OFFER_COMMAND_ONLY, "Threads"},
    // The evaluation's drop-chess king terms; data/classic.ini turns them all off.
    {"kingdrop", &evalWeights.kingdrop, -FACTOR_LIMIT, FACTOR_LIMIT, 0, WEIGHT, OFFER_DIALOG, "kingdrop"},
    {"kingshelter", &evalWeights.kingshelter, -FACTOR_LIMIT, FACTOR_LIMIT, 0, WEIGHT, OFFER_DIALOG, "kingshelter"},
    {"kingholes", &evalWeights.kingholes, -FACTOR_LIMIT, FACTOR_LIMIT, 8, WEIGHT, OFFER_DIALOG, "kingholes"},
    {"kingpsq", &evalWeights.kingpsq, -FACTOR_LIMIT, FACTOR_LIMIT, 0, WEIGHT, OFFER_DIALOG, "kingpsq"},
    // The evaluation's terms beyond the classic ones; data/classic.ini turns them all off.
    {"mobility", &evalWeights.mobility, -FACTOR_LIMIT, FACTOR_LIMIT, 0, WEIGHT, OFFER_DIALOG, "mobility"},
    {"dropsquares", &evalWeights.dropsquares, -FACTOR_LIMIT, FACTOR_LIMIT, 0, WEIGHT, OFFER_DIALOG, "dropsquares"},
    {"farpieces", &evalWeights.farpieces, -FACTOR_LIMIT, FACTOR_LIMIT, 0, WEIGHT, OFFER_DIALOG, "farpieces"},
    // The evaluation's terms for drop chess beyond the classic ones.
    {"handbonus", &evalWeights.handbonus, -FACTOR_LIMIT, FACTOR_LIMIT, 30, WEIGHT, OFFER_DIALOG, "handbonus"},
    {"tempo", &evalWeights.tempo, -FACTOR_LIMIT, FACTOR_LIMIT, 40, WEIGHT, OFFER_DIALOG, "tempo"},
    {"dropchecks", &evalWeights.dropchecks, -FACTOR_LIMIT, FACTOR_LIMIT, 0, WEIGHT, OFFER_DIALOG, "dropchecks"},
};

}  // namespace

std::span<const SettingRow> settingRows() { return ROWS; }

const SettingRow* findSetting(const char* name) {
    for (const SettingRow& row : ROWS)
        if (std::strcmp(row.name, name) == 0) return &row;
    return nullptr;
}

uint32_t storeSetting(const SettingRow& row, int32_t value) {
    value = std::clamp(value, row.lowest, row.highest);
    if (*row.field == value) return REDO_NOTHING;
    *row.field = value;
    return row.redo;
}

uint32_t storeDefaultSettings() {
    uint32_t redo = REDO_NOTHING;
    for (const SettingRow& row : ROWS) redo |= storeSetting(row, row.byDefault);
    // The pawn is the unit of every score, and the rest have no command.
    if (pieceValues.pieceValue[PAWN] != 100) redo |= VALUE;
    pieceValues.pieceValue[PAWN] = 100;
    pieceValues.pieceValue[EMPTY] = pieceValues.pieceValue[KING] = 0;
    searchParams.nullMoveMinDepth = 3;
    return redo;
}

void redoAfterSettings(uint32_t redo) {
    if (redo & REDO_PIECE_SQUARE) buildPieceSquareTables(evalWeights.defactor);
    if (redo & (REDO_PIECE_SQUARE | REDO_MATERIAL)) gamePosition.recountSums();
    if (redo & REDO_TABLES) ttClear();
}
