// Playing and taking back moves of the real game, hand reports and the evaluation summary.

#include <cstring>
#include <string>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "driver/game.h"
#include "eval/eval.h"
#include "eval/eval_breakdown.h"
#include "io/clock.h"
#include "position/piece_values.h"
#include "position/tables.h"
#include "search/game_modes.h"
#include "search/ttable.h"
#include "support/consistency.h"
#include "support/diagram.h"
#include "support/engine_fixture.h"
#include "support/state_snapshot.h"
#include "support/stdout_capture.h"

namespace {

// The game record reads and writes process-wide modes; give them back afterwards.
struct SavedEngine {
    // The snapshot and the age are taken by the member initialisers, so the object has to be
    // declared before the test changes anything. The destructor puts both back at the end of the
    // scope, also when a failed ASSERT leaves the test early.
    StateSnapshot saved = takeSnapshot();
    int32_t age = ttAge;
    ~SavedEngine() {
        restoreSnapshot(saved);
        ttAge = age;
    }
};

// Plays a line on the game record, expecting every move to be taken, and returns what was printed.
std::string playLine(Position& p, const std::string& line, int32_t isEngineMove = 0) {
    // EXPECT and not ASSERT, because the fatal macros return without a value and this function
    // returns a string.
    EXPECT_TRUE(beginStdoutCapture());
    // Each word is parsed against the position left by the move before it, so the line cannot be
    // parsed up front and played afterwards.
    for (const std::string& w : splitWords(line)) EXPECT_EQ(playGameMove(p, parseTestMove(p, w), isEngineMove), 0) << w;
    return endStdoutCapture();
}

}  // namespace

TEST(GameRecord, RefusedMoveChangesNothing) {
    SavedEngine saved;
    auto p = startPosition();
    p->turnStartTime = 12345.0;
    const int32_t age = ttAge;
    // One refusal of each kind: a drop with no queen in hand, a pawn going three squares, a move
    // of the other side's pawn, castling through occupied squares, and a move that stays where it
    // is.
    const char* refused[] = {"Q@e4", "e2e5", "e7e5", "e1g1", "a1a1"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        Move m = parseTestMove(*p, text);
        const auto beforeCopy = std::make_unique<Position>(*p);  // too big for the stack
        const Position& before = *beforeCopy;
        EXPECT_EQ(playGameMove(*p, m, 1), -1);
        // An empty string means that no difference was found. The clock start and the age are
        // compared separately, the clock against the odd value set above, so that a restart would
        // show.
        EXPECT_EQ(compareForReaders(*p, before), "");
        EXPECT_EQ(p->turnStartTime, 12345.0);
        EXPECT_EQ(ttAge, age);
    }
    EXPECT_EQ(playGameMove(*p, NO_MOVE, 0), -1);
}

TEST(GameRecord, UndoRestoresTheStartAndTheAge) {
    SavedEngine saved;
    auto p = startPosition();
    const auto startCopy = std::make_unique<Position>(*p);  // too big for the stack
    const Position& start = *startCopy;
    const int32_t age = ttAge;
    EXPECT_EQ(playLine(*p, "e2e4"), "");
    // A move advances the age by one modulo 8, so 7 is followed by 0, and the take-back must step
    // the same way in reverse.
    EXPECT_EQ(ttAge, (age + 1) % 8);
    EXPECT_EQ(p->ply, 2);
    EXPECT_EQ(undoGameMove(*p), 0);
    EXPECT_EQ(ttAge, age);
    p->turnStartTime = start.turnStartTime;  // restarted by the take-back, checked elsewhere
    EXPECT_EQ(compareForReaders(*p, start), "");
    EXPECT_EQ(checkConsistency(*p), "");
    // The age wraps backwards from 0 to 7.
    ttAge = 0;
    EXPECT_EQ(playLine(*p, "d2d4"), "");
    // Playing d2d4 has just raised the age to 1. It is set to 0 again so that the take-back has to
    // step below zero; otherwise it would only go from 1 to 0 and the wrap would go untested.
    ttAge = 0;
    EXPECT_EQ(undoGameMove(*p), 0);
    EXPECT_EQ(ttAge, 7);
}

TEST(GameRecord, NothingToUndoAtTheFirstPlyWhicheverSideMoves) {
    SavedEngine saved;
    for (Colour side : {WHITE, BLACK}) {
        auto p = startPosition();
        // Black to move at ply 1 is a start with no move behind it. The take-back has to go by the
        // ply, which counts from 1, and not conclude from the side to move that White has already
        // played.
        p->setSideToMove(side);
        const int32_t age = ttAge;
        EXPECT_EQ(undoGameMove(*p), -1);
        EXPECT_EQ(p->ply, 1);
        EXPECT_EQ(ttAge, age);
    }
}

TEST(GameRecord, EngineMovesArePrintedAndAMateEndsTheGame) {
    SavedEngine saved;
    struct Case {
        int analyzing;
        int engineMove;
        std::string output;
        int gameInProgress, forceMode;
    };
    const Case cases[] = {
        {0, 1, "move d8h4\n0-1 {Black Mates}\n", 0, 1},
        {0, 0, "0-1 {Black Mates}\n", 0, 1},
        {1, 1, "move d8h4\n", 1, 0},  // analysis goes on past a mate on the board
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        auto p = startPosition();
        // Both modes are set afresh for each case, because a mate outside analysis leaves the game
        // stopped and force mode on.
        gameModes.gameInProgress = 1;
        gameModes.forceMode = 0;
        gameModes.analyzeMode = c.analyzing;
        // The first three moves are passed as the opponent's, so nothing is printed and the next
        // capture holds only what the mating move causes.
        EXPECT_EQ(playLine(*p, "f2f3 e7e5 g2g4", 0), "");
        EXPECT_EQ(playLine(*p, "d8h4", c.engineMove), c.output);
        EXPECT_EQ(gameModes.gameInProgress, c.gameInProgress);
        EXPECT_EQ(gameModes.forceMode, c.forceMode);
    }
    // White mating announces the other result.
    auto p = startPosition();
    // The last case left analysis on, which would suppress the result line expected below.
    gameModes.analyzeMode = 0;
    gameModes.gameInProgress = 1;
    EXPECT_EQ(playLine(*p, "e2e4 f7f6 d2d4 g7g5", 0), "");
    EXPECT_EQ(playLine(*p, "d1h5", 1), "move d1h5\n1-0 {White Mates}\n");
}

TEST(GameRecord, EveryMoveRestartsTheTurnClock) {
    SavedEngine saved;
    auto p = startPosition();
    // A start far in the past cannot pass the check by accident: only a fresh reading of the clock
    // comes within the second of slack allowed below.
    p->turnStartTime = -1e9;
    playLine(*p, "e2e4");
    EXPECT_GE(p->turnStartTime, double(nowMs()) - 1000.0);
    p->turnStartTime = -1e9;
    EXPECT_EQ(undoGameMove(*p), 0);
    EXPECT_GE(p->turnStartTime, double(nowMs()) - 1000.0);
}

// The bughouse make leaves the marks to the game record: promotion marks the piece, the
// mark follows it, a capture clears it, and no hand fills.
TEST(GameRecord, BughousePromotedMarksFollowThePiece) {
    SavedEngine saved;
    auto p = positionFromDiagram("r5k1/4P3/8/8/8/8/8/4K3 w - -", Rules::BUGHOUSE);
    playLine(*p, "e7e8q");
    EXPECT_EQ(p->promoted, squareMask[sq("e8")]);
    // The king steps out of the new queen's check along the eighth rank, then the queen moves to
    // e5. The mark must leave e8 and appear on e5, with no other bit set.
    playLine(*p, "g8g7 e8e5");
    EXPECT_EQ(p->promoted, squareMask[sq("e5")]);
    playLine(*p, "g7g8 e5a5");
    EXPECT_EQ(p->promoted, squareMask[sq("a5")]);
    playLine(*p, "a8a5");
    // The rook on a8 takes the marked queen on a5. The mark must go with the captured piece and
    // not pass to the rook now standing there.
    EXPECT_EQ(p->promoted, 0u);
    for (Colour c = WHITE; c <= BLACK; ++c)
        for (PieceType t = PAWN; t <= QUEEN; ++t) EXPECT_EQ(p->holdings[c][t], 0);
    EXPECT_EQ(checkConsistency(*p), "");
}

// Taking bughouse moves back gives every mark back as it stood before the move.
TEST(GameRecord, BughouseTakeBacksRestoreThePromotedMarks) {
    SavedEngine saved;
    auto p = positionFromDiagram("r5k1/4P3/8/8/8/8/8/4K3 w - -", Rules::BUGHOUSE);
    const char* const line[] = {"e7e8q", "g8g7", "e8e5", "g7g8", "e5a5", "a8a5"};
    // Entry i holds the marks after i moves, so entry 0 is the position before the first one and
    // six moves give seven entries.
    std::vector<Bitboard> marks = {p->promoted};
    for (const char* move : line) {
        playLine(*p, move);
        marks.push_back(p->promoted);
    }
    // Counting down from 6 to 1, the take-back of line[i - 1] must bring back marks[i - 1].
    // Stopping at 1 also keeps the unsigned index from wrapping.
    for (size_t i = marks.size() - 1; i > 0; --i) {
        SCOPED_TRACE(line[i - 1]);
        // Fatal, because after a refused take-back the remaining steps would be compared with the
        // wrong entries.
        ASSERT_EQ(undoGameMove(*p), 0);
        EXPECT_EQ(p->promoted, marks[i - 1]);
        EXPECT_EQ(checkConsistency(*p), "");
    }
}

TEST(GameRecord, GameLengthLimitRefusesFurtherMoves) {
    SavedEngine saved;
    auto p = startPosition();
    // After these four knight moves every piece is back on its first square with White to move, so
    // the cycle supplies legal moves for a game of any length.
    const char* shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    int played = 0;
    while (p->ply < MAX_GAME_PLY) {
        ASSERT_EQ(playGameMove(*p, parseTestMove(*p, shuffle[played % 4]), 0), 0) << "ply " << p->ply;
        ++played;
    }
    // The ply starts at 1, so the limit is reached after one move fewer than its value.
    EXPECT_EQ(played, MAX_GAME_PLY - 1);
    EXPECT_EQ(playGameMove(*p, parseTestMove(*p, shuffle[played % 4]), 0), -1);
    EXPECT_EQ(p->ply, MAX_GAME_PLY);
    // Room is left for a full search line on top of the longest game.
    EXPECT_LE(MAX_GAME_PLY + 2 * 48, MAX_PLY);
}

TEST(GameRecord, SetHoldingsKeepsKeyAndMaterialInStep) {
    SavedEngine saved;
    auto p = startPosition();
    struct Step {
        Colour colour;
        PieceType type;
        int32_t count, expectedCount;
    };
    // The steps raise a count, lower it, empty a hand and set a zero to zero. Each starts from the
    // counts the earlier ones left, so their order matters.
    const Step steps[] = {
        {WHITE, KNIGHT, 3, 3}, {BLACK, QUEEN, 2, 2}, {WHITE, KNIGHT, 1, 1}, {BLACK, PAWN, 16, 16},
        {BLACK, PAWN, 40, 16},  // a faulty report is clamped
        {WHITE, ROOK, 0, 0},    {BLACK, QUEEN, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.colour << " " << s.type << " " << s.count);
        const int32_t material = p->material, before = p->holdings[s.colour][s.type];
        p->setHoldings(s.colour, s.type, s.count);
        EXPECT_EQ(p->holdings[s.colour][s.type], s.expectedCount);
        // Only the difference counts: White's knights going from 3 to 1 change the material by
        // minus two knights. The clamped report of 40 pawns finds 16 already there and must change
        // nothing.
        const int32_t change = (s.expectedCount - before) * pieceValues.pieceValue[s.type];
        EXPECT_EQ(p->material, material + (s.colour == WHITE ? change : -change));
        EXPECT_EQ(p->hashKey, keyByEdits(*p));
    }
}

TEST(GameRecord, EvalBreakdownShowsEveryTermFromTheEngineSide) {
    SavedEngine saved;
    useClassicEvalWeights();
    auto p = positionFromDiagram("rnb1kbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR[Q] w KQkq -");
    char text[EVAL_BREAKDOWN_SIZE];
    for (Colour side : {WHITE, BLACK}) {
        p->setEngineColour(side);
        evalBreakdown(*p, text);
        // The terms are built from White's point of view and turned round for a black engine, so
        // both passes expect the same sizes with opposite signs.
        const int s = side == WHITE ? 1 : -1;
        char expected[EVAL_BREAKDOWN_SIZE];
        // Danger to White's king counts against White, hence the extra minus, and each king's
        // danger is scaled by the hand factor of the side attacking it.
        std::snprintf(expected, sizeof expected, "(M: %+i D: %+i C: %+i KW: %+i KB: %+i )", s * 780,
                      s * p->pieceSquareSum, s * boardControl(*p), -s * handFactor(*p, BLACK) * kingDanger(*p, WHITE),
                      s * kingDanger(*p, BLACK) * handFactor(*p, WHITE));
        EXPECT_STREQ(text, expected);
    }
    // White's queens on the board and in hand against none: +780 for a white engine.
    p->setEngineColour(WHITE);
    evalBreakdown(*p, text);
    EXPECT_EQ(std::string(text).substr(0, 8), "(M: +780");
    auto start = startPosition();
    evalBreakdown(*start, text);
    // Material and piece placement cancel out in the symmetric start position. The text is cut
    // after them, so the later terms are left open.
    EXPECT_EQ(std::string(text).substr(0, 15), "(M: +0 D: +0 C:");
    auto mated = startPosition();
    // With the side to move mated, the whole text is a single mark and no terms are listed.
    playLine(*mated, "f2f3 e7e5 g2g4 d8h4");
    evalBreakdown(*mated, text);
    EXPECT_STREQ(text, "#");
}
