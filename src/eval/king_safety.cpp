#include "eval/king_safety.h"

#include "eval/eval_settings.h"
#include "eval/king_drop.h"
#include "eval/king_shelter.h"
#include "eval/king_square.h"

// A term is only computed when it weighs something, so switching it off costs nothing.
int32_t kingSafety(const Position& p) {
    int32_t score = 0;
    if (evalWeights.kingdrop) score += evalWeights.kingdrop * kingDropTerm(p);
    if (evalWeights.kingshelter) score += evalWeights.kingshelter * kingShelterTerm(p);
    if (evalWeights.kingholes) score += evalWeights.kingholes * kingHolesTerm(p);
    if (evalWeights.kingpsq) score += evalWeights.kingpsq * kingSquareTerm(p);
    return score;
}
