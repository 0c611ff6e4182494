/*
 * Runs a move through make, unmake and make again, stopping at the first failed assertion with p
 * left as it then stands.
 */
#include "support/checked_play.h"

#include <gtest/gtest.h>

#include "support/consistency.h"

void playChecked(Position& p, Move m, int32_t& capturedIntoHand, const std::string& where) {
    static Position before;
    before = p;
    const int32_t gain = captureHandGain(p, m);
    p.makeMove(m);
    CheckOptions options;
    options.useExpectedMaterial = p.rules == Rules::CRAZYHOUSE;
    // Taking a knight shifts this sum twice, off the board and into the hand; subtracting gain
    // leaves only the first shift.
    options.expectedMaterial = boardAndHandMaterial(p) - capturedIntoHand - gain;
    ASSERT_EQ(checkConsistency(p, options), "") << "after making " << where;
    p.unmakeMove();
    ASSERT_EQ(compareForReaders(p, before), "") << "after unmaking " << where;
    p.makeMove(m);
    capturedIntoHand += gain;
}

