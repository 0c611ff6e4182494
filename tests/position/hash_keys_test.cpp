/*
 * Checks the hash key tables and the way a position's key follows its fields. The key is an XOR of
 * table entries, so applying the same change twice cancels it, and the tests write expected keys
 * as the old key XOR the entries that should come or go. Where a whole position is compared,
 * keyByEdits gives a second value that must agree with the stored or computed one.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "driver/game.h"
#include "position/hash_keys.h"
#include "support/consistency.h"
#include "support/diagram.h"
#include "support/engine_fixture.h"

namespace {

// Flattens the tables in a fixed order, so two results can be compared as whole vectors.
std::vector<uint64_t> allKeys() {
    std::vector<uint64_t> keys;
    for (auto& c : pieceKeys)
        for (auto& t : c)
            for (uint64_t k : t) keys.push_back(k);
    for (auto& c : holdingsKeys)
        for (auto& t : c)
            for (uint64_t k : t) keys.push_back(k);
    for (uint64_t k : enPassantKeys) keys.push_back(k);
    for (auto& c : castlingKeys)
        for (uint64_t k : c) keys.push_back(k);
    return keys;
}

} // namespace

TEST(HashKeys, FirstKeysAreFixed) {
    initHashKeys();
    // Literal values catch a change in how the tables are generated, which a comparison of one run
    // with another would miss.
    EXPECT_EQ(pieceKeys[WHITE][PAWN][0], 0x7EF0409F3D4A4A94ULL);
    EXPECT_EQ(pieceKeys[WHITE][PAWN][1], 0x7F8856260E0F1E79ULL);
    // The empty type draws no keys.
    for (Colour c = WHITE; c <= BLACK; ++c)
        for (int s = 0; s < 64; ++s) EXPECT_EQ(pieceKeys[c][EMPTY][s], 0u);
}

TEST(HashKeys, FifteenBitDrawsLeaveFourBitsClear) {
    initHashKeys();
    for (uint64_t k : allKeys()) {
        if (k == 0) continue;
        // The mask selects bits 15, 31, 47 and 63, the top bit of each 16-bit quarter. The first
        // pawn key has the quarters 7EF0, 409F, 3D4A and 4A94, all below 8000.
        ASSERT_EQ(k & 0x8000800080008000ULL, 0u) << std::hex << k;
    }
}

TEST(HashKeys, EveryResetGivesIdenticalTablesAndKey) {
    auto p = startPosition();
    const std::vector<uint64_t> first = allKeys();
    const uint64_t firstKey = p->hashKey;
    // A move is played first so that the reset has a changed key to undo.
    p->makeMove(parseTestMove(*p, "e2e4"));
    startNewGame(*p);
    EXPECT_EQ(allKeys(), first);
    EXPECT_EQ(p->hashKey, firstKey);
    EXPECT_EQ(p->hashKey, keyByEdits(*p));
}

TEST(HashKeys, SettingHandCountsStepsTheKey) {
    auto p = startPosition(Rules::BUGHOUSE);
    const uint64_t empty = p->hashKey;
    p->setHoldings(WHITE, KNIGHT, 3);
    const uint64_t three = p->hashKey;
    // Hand keys add up step by step: a count of 3 holds the entries for 1, 2 and 3, not just the
    // last one.
    EXPECT_EQ(three, empty ^ holdingsKeys[WHITE][KNIGHT][1] ^ holdingsKeys[WHITE][KNIGHT][2] ^
                         holdingsKeys[WHITE][KNIGHT][3]);
    // Going from 3 down to 1 must take out entries 3 and 2 and leave entry 1.
    p->setHoldings(WHITE, KNIGHT, 1);
    EXPECT_EQ(p->hashKey, empty ^ holdingsKeys[WHITE][KNIGHT][1]);
    p->setHoldings(WHITE, KNIGHT, 3);
    EXPECT_EQ(p->hashKey, three);
    const int32_t material = p->material;
    // Setting the count it already has must be a no-op, for material as well as for the key.
    p->setHoldings(WHITE, KNIGHT, 3);
    EXPECT_EQ(p->hashKey, three);
    EXPECT_EQ(p->material, material);
}

TEST(HashKeys, SideToMoveIsNotInTheKey) {
    auto p = startPosition();
    const uint64_t key = p->hashKey;
    p->setSideToMove(BLACK);
    // Positions that differ only in the turn share a key, so a reader that cares about the turn
    // must get it from elsewhere.
    EXPECT_EQ(p->hashKey, key);
}

TEST(HashKeys, DoubleStepContributionVanishesAfterTheReply) {
    auto p = startPosition();
    const uint64_t start = p->hashKey;
    p->makeMove(parseTestMove(*p, "e2e4"));
    EXPECT_EQ(p->enPassantSquare, 34);
    // Squares count up the ranks within a file, so e2, e3 and e4 are 33, 34 and 35. Having no
    // en-passant square has its own entry, which is part of the starting key and must be taken out
    // when 34 comes in.
    EXPECT_EQ(p->hashKey, start ^ pieceKeys[WHITE][PAWN][33] ^ pieceKeys[WHITE][PAWN][35] ^ enPassantKeys[34] ^
                              enPassantKeys[NO_SQUARE]);
    p->makeMove(parseTestMove(*p, "d7d6"));
    EXPECT_EQ(p->enPassantSquare, NO_SQUARE);
    // Both en-passant entries have cancelled out again; only the two pawn moves remain, with d7 as
    // 30 and d6 as 29.
    EXPECT_EQ(p->hashKey, start ^ pieceKeys[WHITE][PAWN][33] ^ pieceKeys[WHITE][PAWN][35] ^
                              pieceKeys[BLACK][PAWN][30] ^ pieceKeys[BLACK][PAWN][29]);
}

// Set-ups take their key from the fields; the checker makes it by edits from the initial
// array. Each case differs from the first in one field, so a field either road leaves out
// shows as two equal keys.
TEST(HashKeys, KeyFromFieldsCountsEveryField) {
    // Brackets hold the hands, capitals for white. One and two knights are both listed, so a key
    // that noted only whether a hand is empty would fail.
    const char* const diagrams[] = {
        "r3k2r/pppq1ppp/2n5/3pP3/8/8/PPP2PPP/R3K2R w KQkq -",
        "r3k2r/pppq1ppp/2n5/3pP3/8/8/PPP2PPP/R3K2R[N] w KQkq -",
        "r3k2r/pppq1ppp/2n5/3pP3/8/8/PPP2PPP/R3K2R[NN] w KQkq -",
        "r3k2r/pppq1ppp/2n5/3pP3/8/8/PPP2PPP/R3K2R[n] w KQkq -",
        "r3k2r/pppq1ppp/2n5/3pP3/8/8/PPP2PPP/R3K2R w KQkq d6",
        "r3k2r/pppq1ppp/2n5/3pP3/8/8/PPP2PPP/R3K2R w Qkq -",
        "r3k2r/pppq1ppp/2n5/3pP3/8/8/PPP2PPP/R3K2R w KQk -",
        "r3k2r/pppq1ppp/2N5/3pP3/8/8/PPP2PPP/R3K2R w KQkq -",
        "r3k2r/pppq1ppp/2b5/3pP3/8/8/PPP2PPP/R3K2R w KQkq -",
        "r3k2r/pppq1ppp/8/2npP3/8/8/PPP2PPP/R3K2R w KQkq -",
        "r3k2r/pppq1ppp/2n5/3pP3/8/8/PPP2PPP/R3K2R[Q] w KQkq -",
    };
    std::vector<uint64_t> keys;
    for (const char* diagram : diagrams) {
        SCOPED_TRACE(diagram);
        auto p = positionFromDiagram(diagram);
        EXPECT_EQ(p->keyFromFields(), keyByEdits(*p));
        for (uint64_t earlier : keys) EXPECT_NE(keyByEdits(*p), earlier);
        keys.push_back(keyByEdits(*p));
    }
}
