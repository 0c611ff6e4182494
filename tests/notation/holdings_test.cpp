// The server's holdings report read into both hands.

#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "driver/game.h"
#include "notation/holdings.h"
#include "support/consistency.h"
#include "support/engine_fixture.h"

namespace {

// Counts pawn to queen, white then black.
struct Hands {
    int white[5];
    int black[5];
};

// Some pieces in both hands beforehand, so that replacing and leaving alone both show.
std::unique_ptr<Position> positionWithHands() {
    auto p = startPosition(Rules::BUGHOUSE);
    p->setHoldings(WHITE, PAWN, 2);
    p->setHoldings(WHITE, QUEEN, 1);
    p->setHoldings(BLACK, KNIGHT, 3);
    return p;
}

// Exact-size heap copy: the address sanitizer then sees any read past the NUL.
bool parse(const std::string& text, Position& p) {
    auto copy = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    return parseHoldings(copy.get(), p);
}

void expectHands(const Position& p, const Hands& expected, const std::string& where) {
    for (PieceType t = PAWN; t <= QUEEN; ++t) {
        EXPECT_EQ(p.holdingsOf(WHITE, t), expected.white[t - 1]) << where << ", white type " << t;
        EXPECT_EQ(p.holdingsOf(BLACK, t), expected.black[t - 1]) << where << ", black type " << t;
    }
    EXPECT_EQ(p.holdingsOf(WHITE, KING) | p.holdingsOf(BLACK, KING), 0) << where;
    EXPECT_EQ(checkConsistency(p), "") << where;
}

} // namespace

TEST(Holdings, BothGroupsReplaceBothHands) {
    const struct {
        const char* text;
        Hands hands;
    } cases[] = {
        {"[QRP] [NB]", {{1, 1, 0, 0, 1}, {0, 0, 1, 1, 0}}},
        {"[QRP][NB]", {{1, 1, 0, 0, 1}, {0, 0, 1, 1, 0}}},
        {"[] []", {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
        {"[][]", {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
        // Letter case does not choose the side; the group does.
        {"[PNb] []", {{1, 0, 1, 1, 0}, {0, 0, 0, 0, 0}}},
        {"[PPq] [n]", {{2, 0, 0, 0, 1}, {0, 0, 1, 0, 0}}},
        {"[] [PNb]", {{0, 0, 0, 0, 0}, {1, 0, 1, 1, 0}}},
        {"[ppPPqQ] [rrRnNbBq]", {{4, 0, 0, 0, 2}, {0, 3, 2, 2, 1}}},
        // Text around and after the groups is passed over.
        {"holding [P] x y [n] game 12 [Q]", {{1, 0, 0, 0, 0}, {0, 0, 1, 0, 0}}},
        {"[R]][B]]", {{0, 1, 0, 0, 0}, {0, 0, 0, 1, 0}}},
        // More than a hand can hold stops at the largest count.
        {"[PPPPPPPPPPPPPPPPPPPP] [qqqqqqqqqqqqqqqqq]", {{16, 0, 0, 0, 0}, {0, 0, 0, 0, 16}}},
    };
    for (const auto& c : cases) {
        auto p = positionWithHands();
        EXPECT_TRUE(parse(c.text, *p)) << c.text;
        expectHands(*p, c.hands, c.text);
    }
    // A long report of the largest size does not overflow the counts.
    auto p = positionWithHands();
    EXPECT_TRUE(parse("[" + std::string(505, 'N') + "][r]", *p));
    expectHands(*p, {{0, 0, 16, 0, 0}, {0, 1, 0, 0, 0}}, "long report");
}

TEST(Holdings, MalformedReportChangesNothing) {
    const char* const texts[] = {
        "",
        "QRP NB",
        "[",
        "[QRP]",
        "[QRP] ",
        "[QRP] [",
        "[QRP] [NB",
        "[QRP [NB]",
        "[Q R] [NB]",
        "[QRP] [N B]",
        "[K] []",
        "[PK] []",
        "[] [k]",
        "[QRPx] []",
        "[] [1]",
        "]QRP[ ]NB[",
        "[P\n] []",
    };
    for (const char* text : texts) {
        auto p = positionWithHands();
        const uint64_t key = p->hashKey;
        const int32_t material = p->material;
        EXPECT_FALSE(parse(text, *p)) << text;
        expectHands(*p, {{2, 0, 0, 0, 1}, {0, 0, 3, 0, 0}}, text);
        EXPECT_EQ(p->hashKey, key) << text;
        EXPECT_EQ(p->material, material) << text;
    }
}

TEST(Holdings, GamePositionIsTheDefault) {
    initEngineForTests();
    startNewGame(gamePosition);
    EXPECT_TRUE(parseHoldings("[RN] [bbq]"));
    expectHands(gamePosition, {{0, 1, 1, 0, 0}, {0, 0, 0, 2, 1}}, "game position");
    EXPECT_FALSE(parseHoldings("[P]"));
    expectHands(gamePosition, {{0, 1, 1, 0, 0}, {0, 0, 0, 2, 1}}, "game position after a bad report");
    startNewGame(gamePosition);
}
