// Each drop-game term enters the score as its weight times its feature, and not at all at 0.

#include <gtest/gtest.h>

#include "eval/drop_squares.h"
#include "eval/eval.h"
#include "eval/eval_settings.h"
#include "eval/eval_terms.h"
#include "eval/far_pieces.h"
#include "eval/mobility.h"
#include "support/drop_terms_fixture.h"
#include "support/random_games.h"

namespace {

// Plays random games under both rule sets and, at each position, compares the score before and
// after weights change. Weights go back to zero after each check, so the next one starts from the
// same baseline.
class TermWeights : public DropTermsTest {};

} // namespace

TEST_F(TermWeights, ScoreMovesByWeightTimesFeatureFromTheMoversView) {
    for (Rules rules : {Rules::CRAZYHOUSE, Rules::BUGHOUSE}) {
        playRandomGames(rules, 53, 4, 100, [&](Position& p) {
            const int32_t plain = eval(p);
            for (const EvalTerm& t : evalTerms()) {
                if (t.classic) continue;
                const int32_t f = t.feature(p);
                // Features count from White's side but eval from the mover's: with weight 7 and
                // feature 2, Black to move must see -14.
                const int32_t sign = p.sideToMove == WHITE ? 1 : -1;
                for (int32_t w : {7, -3}) {
                    *t.weight = w;
                    EXPECT_EQ(eval(p) - plain, sign * w * f) << t.name << " at ply " << p.ply;
                }
                *t.weight = 0;
                // A failure here returns from the lambda only, leaving this position's remaining
                // terms unchecked.
                ASSERT_EQ(eval(p), plain) << t.name;
            }
            // Together they add up.
            evalWeights.mobility = 2, evalWeights.dropsquares = 3, evalWeights.farpieces = 5;
            // Three different weights, so a feature multiplied by another's weight shows up
            // wherever the two features differ.
            const int32_t white = 2 * boardMobilityTerm(p) + 3 * dropSquaresTerm(p) + 5 * farPiecesTerm(p);
            EXPECT_EQ(eval(p) - plain, p.sideToMove == WHITE ? white : -white);
            evalWeights.mobility = evalWeights.dropsquares = evalWeights.farpieces = 0;
        });
    }
}
