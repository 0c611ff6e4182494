// Static evaluation: the running sums kept by make/unmake plus the few terms that need
// the whole position (king danger, centre control, bughouse hand presence).

#include "eval/eval.h"

#include <algorithm>

#include "eval/drop_check_squares.h"
#include "eval/drop_squares.h"
#include "eval/eval_settings.h"
#include "eval/far_pieces.h"
#include "eval/hand_count.h"
#include "eval/king_safety.h"
#include "eval/mobility.h"
#include "eval/tempo.h"
#include "position/piece_square.h"
#include "position/piece_values.h"
#include "position/tables.h"

namespace {

constexpr PieceType HAND_PRESENCE_TYPES[] = {ROOK, KNIGHT, PAWN};

// Holding a piece of a kind is only worth something while the partner's board keeps feeding us.
inline bool handTermsOff(const Position& p) {
    return p.rules == Rules::CRAZYHOUSE || partnerOutlook.partnerSitting || partnerOutlook.partnerSaidGo;
}

} // namespace

int32_t handFactor(const Position& p, Colour colour) {
    int32_t value = 0;
    for (PieceType t = PAWN; t <= KING; ++t) value += p.holdings[colour][t] * pieceValues.pieceValue[t];
    return std::min(2 + value / 80, 12);
}

// Squares are taken lowest first because the pressure compounds on itself.
int32_t kingPressure(const Position& p, Colour colour) {
    const int k = p.kingSquare[colour];
    const int16_t* own = p.attackCount[colour];
    const int16_t* theirs = p.attackCount[opposite(colour)];
    const int32_t* kingSquareValue = pieceSquare[colour][KING];
    const Bitboard empty = ~p.occupied();
    int32_t pressure = 0, spare = 0;
    for (Bitboard zone = kingZone[k][colour]; zone;) {
        const int s = popLowest(zone);
        const int32_t d = theirs[s] - own[s];
        const bool isEmpty = (empty >> s) & 1;
        if (d >= 0)
            pressure += pressure / 4 + d + 1 + isEmpty;
        else if (d == -1 && isEmpty && kingSquareValue[s] + 10 < kingSquareValue[k])
            pressure += pressure / 4 + 1;
        if (theirs[s] == 0 && own[s] > 1 && isEmpty) spare += own[s];
    }
    return std::max(pressure - spare, 0);
}

int32_t kingDanger(const Position& p, Colour colour) { return evalWeights.nkfactor * kingPressure(p, colour); }

// Files c to g are squares 16 to 55.
int32_t centreControl(const Position& p) {
    int32_t sum = 0;
    for (int s = 16; s <= 55; ++s) sum += p.attackCount[WHITE][s] - p.attackCount[BLACK][s];
    return sum;
}

int32_t boardControl(const Position& p) { return evalWeights.bcfactor * centreControl(p); }

int32_t handPresenceBonus(const Position& p) {
    if (handTermsOff(p)) return 0;
    int32_t bonus = 0;
    for (PieceType t : HAND_PRESENCE_TYPES) {
        if (p.holdings[WHITE][t] > 0) bonus += pieceValues.pieceValue[t];
        if (p.holdings[BLACK][t] > 0) bonus -= pieceValues.pieceValue[t];
    }
    return bonus;
}

int32_t opponentHandGaps(const Position& p) {
    if (handTermsOff(p)) return 0;
    const Colour opponent = p.opponent();
    int32_t gaps = 0;
    for (PieceType t : HAND_PRESENCE_TYPES)
        if (p.holdings[opponent][t] == 0) gaps += pieceValues.pieceValue[t];
    return gaps;
}

// Each king's danger is scaled by what the attacker could drop into it.
int32_t eval(const Position& p) {
    int32_t white = p.material + p.pieceSquareSum + kingDanger(p, BLACK) * handFactor(p, WHITE) -
                    kingDanger(p, WHITE) * handFactor(p, BLACK) + handPresenceBonus(p) + boardControl(p) + kingSafety(p);
    if (evalWeights.handbonus) white += evalWeights.handbonus * handTerm(p);
    if (evalWeights.tempo) white += evalWeights.tempo * tempoTerm(p);
    if (evalWeights.dropchecks) white += evalWeights.dropchecks * dropChecksTerm(p);
    if (evalWeights.mobility) white += evalWeights.mobility * boardMobilityTerm(p);
    if (evalWeights.dropsquares) white += evalWeights.dropsquares * dropSquaresTerm(p);
    if (evalWeights.farpieces) white += evalWeights.farpieces * farPiecesTerm(p);
    return p.sideToMove == WHITE ? white : -white;
}
