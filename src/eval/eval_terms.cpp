/*
 * Lays the evaluation out as a table whose rows pair the address of a live weight with a function
 * giving its unweighted feature. Because rows hold pointers, a changed weight shows at once
 * without rebuilding anything. What has no row goes into fixedEvalPart, so a term added to eval
 * needs a place in one of the two, or the parts no longer add up to the score.
 */
#include "eval/eval_terms.h"

#include "eval/eval.h"
#include "eval/drop_check_squares.h"
#include "eval/drop_squares.h"
#include "eval/eval_settings.h"
#include "eval/far_pieces.h"
#include "eval/hand_count.h"
#include "eval/king_drop.h"
#include "eval/king_shelter.h"
#include "eval/king_square.h"
#include "eval/mobility.h"
#include "eval/tempo.h"
#include "position/piece_square.h"
#include "position/piece_values.h"
#include "position/tables.h"

namespace {

// A row's feature function takes nothing but the position, so the piece type is fixed as a
// template argument.
template <PieceType T>
int32_t countOf(const Position& p) {
    return materialCount(p, T);
}

// The danger to each king scaled by what its attacker holds.
int32_t kingDangerFeature(const Position& p) {
    return kingPressure(p, BLACK) * handFactor(p, WHITE) - kingPressure(p, WHITE) * handFactor(p, BLACK);
}

// Summed afresh from the board, since the running p.pieceSquareSum comes from tables that already
// contain the weight.
int32_t pieceSquareFeature(const Position& p) {
    int32_t sum = 0;
    for (Colour c = WHITE; c <= BLACK; ++c)
        for (Bitboard b = p.occupiedBy[c]; b;) {
            const int s = popLowest(b);
            sum += (c == WHITE ? 1 : -1) * pieceSquareUnit(c, p.board[s], s);
        }
    return sum;
}

// The last column must match the letters evalBreakdownOf prints itself; a wrong flag would show a
// term twice or not at all.
const EvalTerm TERMS[] = {
    {"rvalue", &pieceValues.pieceValue[ROOK], countOf<ROOK>, true},
    {"nvalue", &pieceValues.pieceValue[KNIGHT], countOf<KNIGHT>, true},
    {"bvalue", &pieceValues.pieceValue[BISHOP], countOf<BISHOP>, true},
    {"qvalue", &pieceValues.pieceValue[QUEEN], countOf<QUEEN>, true},
    {"nkfactor", &evalWeights.nkfactor, kingDangerFeature, true},
    {"bcfactor", &evalWeights.bcfactor, centreControl, true},
    {"defactor", &evalWeights.defactor, pieceSquareFeature, true},
    {"kingdrop", &evalWeights.kingdrop, kingDropTerm, false},
    {"kingshelter", &evalWeights.kingshelter, kingShelterTerm, false},
    {"kingholes", &evalWeights.kingholes, kingHolesTerm, false},
    {"kingpsq", &evalWeights.kingpsq, kingSquareTerm, false},
    {"mobility", &evalWeights.mobility, boardMobilityTerm, false},
    {"dropsquares", &evalWeights.dropsquares, dropSquaresTerm, false},
    {"farpieces", &evalWeights.farpieces, farPiecesTerm, false},
    {"handbonus", &evalWeights.handbonus, handTerm, false},
    {"tempo", &evalWeights.tempo, tempoTerm, false},
    {"dropchecks", &evalWeights.dropchecks, dropChecksTerm, false},
};

}  // namespace

std::span<const EvalTerm> evalTerms() { return TERMS; }

int32_t materialCount(const Position& p, PieceType type) {
    int32_t count = 0;
    for (Colour c = WHITE; c <= BLACK; ++c) {
        const int32_t sign = c == WHITE ? 1 : -1;
        const Bitboard mine = p.occupiedBy[c] & p.piecesOfType[type];
        count += sign * (popCount(mine) + p.holdings[c][type]);
        // Outside bughouse a promoted queen counts twice among the queens and takes one more off
        // the pawns, beside the pawn that left the board. The halving below then leaves queen +1
        // and pawn -1.
        if (p.rules == Rules::BUGHOUSE) continue;
        // A promoted piece is worth its gain over the pawn it was.
        if (type == PAWN) count -= sign * popCount(p.occupiedBy[c] & p.promoted);
        else count += sign * popCount(mine & p.promoted);
    }
    // Capturing a knight from two each gives 2 + 1 in hand against 1, a difference of 2, halved to
    // the single knight won.
    return p.rules == Rules::BUGHOUSE ? count : count / 2;
}

int32_t fixedEvalPart(const Position& p) {
    return pieceValues.pieceValue[PAWN] * materialCount(p, PAWN) + handPresenceBonus(p);
}
