// The bughouse sitting state seen through the protocol: the partner's "sit" and what ends
// it, the engine's own requests to its partner, and what it says when it is lost.
// Engines that must wait run side by side, so that the waits overlap.

#include <algorithm>
#include <chrono>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/engine_session.h"

namespace {

using Clock = std::chrono::steady_clock;

long long msSince(Clock::time_point then) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - then).count();
}

// Reads up to the engine's next move, but gives up after ms (with the room of a busy
// machine) even if the engine keeps talking, as one that searches again and again would.
bool readMove(EngineProcess& engine, Lines& seen, int ms = REPLY_TIMEOUT_MS) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(room(ms));
    for (std::string line;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || !readEngineLine(engine, int(left), line)) return false;
        seen.push_back(line);
        if (startsWith(line, "move ")) return true;
    }
}

// What the engine said up to the deadline; at least what is already waiting in the pipe.
Lines saidUntil(EngineProcess& engine, Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return quietFor(engine, int(std::max<long long>(left, 100)));
}

Lines partnerTells(const Lines& lines) {
    Lines tells;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(tells), lineStarting("tellics ptell "));
    return tells;
}

Lines searchSummaries(const Lines& lines) {
    Lines found;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(found), lineStarting("Found move: "));
    return found;
}

// The course of a think in order: "searched" for each search summary, every server
// command as it is, and "move" for the move played.
Lines landmarks(const Lines& lines) {
    Lines marks;
    for (const std::string& line : lines) {
        if (startsWith(line, "Found move: ")) marks.push_back("searched");
        else if (startsWith(line, "move ")) marks.push_back("move");
        else if (startsWith(line, "tellics ")) marks.push_back(line);
    }
    return marks;
}

// The first line with more than blanks: a new game ends its greeting with a lone blank,
// and the search summary begins with empty lines.
std::string firstSaid(const Lines& lines) {
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.find_first_not_of(' ') != std::string::npos; });
    return line == lines.end() ? "" : *line;
}

bool hasMove(const Lines& lines) { return std::any_of(lines.begin(), lines.end(), lineStarting("move ")); }

// "Found move: g1f1 -1131 fply: 13 ..."
int summaryScore(const std::string& line) { return std::stoi(words(line).at(3)); }

// The number after label in the first line that holds it, or -1.
long long numberAfter(const Lines& lines, const std::string& label) {
    for (const std::string& line : lines) {
        const size_t at = line.find(label);
        if (at != std::string::npos) return std::stoll(line.substr(at + label.size()));
    }
    return -1;
}

const std::string WAITING = "tellics ptell sit (my opponent is waiting for something)";
const std::string WATCH_OUR_TIME = "tellics ptell go (watch our time)";

// White, played by the engine, castled on g1 behind f2, g2 and h2 and without its queen.
// A black bishop on d1 guards e2 and a knight on c2 guards e1; the knight dropped last on
// e2 gives check, and both ways out lose to a rook or queen dropped next to the king:
// Kf1 to e1, Kh1 to g1. Black's hand is set after this.
const std::string DOOMED_KING =
    "variant bughouse\nforce\nholding [] [BNN]\ne2e4\nB@h5\nf1c4\nh5d1\ng1h3\na7a6\ne1g1\na6a5\nf1e1\n"
    "N@b4\ne1e3\nb4c2\ne3a3\nh7h6\nh3g5\nh6h5\nc4b3\nN@e2\n";
const std::set<std::string> KING_STEPS = {"move g1f1", "move g1h1"};

// Clocks in centiseconds: "time" is the engine's own, whatever colour "go" hands it.
void startDoomed(EngineProcess& engine, const std::string& blackHand, int ownCs = 60000, int opponentCs = 30000,
                 const std::vector<std::string>& options = {}) {
    ASSERT_TRUE(start(engine, options));
    ASSERT_TRUE(sendToEngine(engine, DOOMED_KING + "holding [] [" + blackHand + "]\ntime " + std::to_string(ownCs) +
                                         "\notim " + std::to_string(opponentCs) + "\ngo\n"));
}

const std::string NO_TIME_TO_SIT = "tellics ptell go (my clock is too low to sit)";

}  // namespace

TEST(SittingProtocol, PartnersSitKeepsTheSearchPastItsTimeUntilTheSittingEnds) {
    const struct {
        const char* name;
        std::string message;
        bool endsSitting;
        Lines reply;
    } cases[] = {
        {"the partner's go", "ptell go\n", true, {}},
        {"a move told by the partner", "ptell e7e5\n", true, {}},
        {"move now", "?\n", true, {}},
        {"the partner sits itself", "ptell sitting\n", true, {}},
        {"the partner cancels", "ptell cancel\n", true, {}},
        // Answered, but the engine sits on until "?".
        {"a greeting", "ptell hi\n", false, {"tellics ptell hi!"}},
    };
    constexpr size_t COUNT = std::size(cases);
    EngineProcess engines[COUNT];
    // Clocks of 200 s give about 1.1 s for the move; a slow build or a busy machine gets
    // longer clocks, so that the sit still arrives well within the allotment.
    const int slow = std::max(1, room(1000) / 1000);
    const std::string clocks = "time " + std::to_string(20000 * slow) + "\notim " + std::to_string(20000 * slow);
    for (EngineProcess& engine : engines) {
        ASSERT_TRUE(start(engine));
        ASSERT_TRUE(sendToEngine(engine, "variant bughouse\n" + clocks + "\ngo\n"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto sat = Clock::now();
    for (EngineProcess& engine : engines) ASSERT_TRUE(sendToEngine(engine, "ptell sit\n"));
    for (size_t i = 0; i < COUNT; ++i) {
        SCOPED_TRACE(cases[i].name);
        Lines seen;
        ASSERT_TRUE(readUntil(engines[i], lineStarting("tellics "), seen));
        EXPECT_EQ(seen.back(), "tellics ptell sitting");
        EXPECT_FALSE(hasMove(seen));
    }
    // Nearly three allotments later the engines still think.
    const auto ended = sat + std::chrono::milliseconds(3000 * slow);
    for (size_t i = 0; i < COUNT; ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(saidUntil(engines[i], ended), Lines{});
    }
    for (size_t i = 0; i < COUNT; ++i) ASSERT_TRUE(sendToEngine(engines[i], cases[i].message));
    const auto told = Clock::now();
    for (size_t i = 0; i < COUNT; ++i) {
        SCOPED_TRACE(cases[i].name);
        Lines seen;
        if (!cases[i].endsSitting) {
            seen = saidUntil(engines[i], told + std::chrono::milliseconds(3000));
            EXPECT_EQ(partnerTells(seen), cases[i].reply);
            EXPECT_FALSE(hasMove(seen)) << "still sitting";
            ASSERT_TRUE(sendToEngine(engines[i], "?\n"));
            seen.clear();
        }
        ASSERT_TRUE(readMove(engines[i], seen, 5000)) << "the sitting went on";
        EXPECT_EQ(landmarks(seen), (Lines{"searched", "move"}));
        EXPECT_LT(numberAfter(seen, "Time Alloc: "), 2000 * slow) << "the time alone would have stopped the search";
        EXPECT_GE(numberAfter(seen, "Clock Ticks Used (in Thousands): "), 2500 * slow) << "one search ran all along";
    }
    for (EngineProcess& engine : engines) quit(engine);
}

// Two engines play black and then wait for white's second move; the partner of one of
// them sits already.
TEST(SittingProtocol, AnOpponentStallingForTenSecondsMakesTheEngineAskItsPartnerToSitOnce) {
    EngineProcess asking, quiet;
    ASSERT_TRUE(start(asking, {"-sd", "2"}));
    ASSERT_TRUE(start(quiet, {"-sd", "2"}));
    // The partner's go keeps expected pieces out of the search, so that the reply is a
    // move on the board whatever the search would think of them.
    ASSERT_TRUE(sendToEngine(asking, "variant bughouse\nptell go\ne2e4\n"));
    ASSERT_TRUE(sendToEngine(quiet, "variant bughouse\nptell sitting\ne2e4\n"));
    Lines seen;
    ASSERT_TRUE(readMove(asking, seen));
    const auto askingMoved = Clock::now();
    EXPECT_EQ(landmarks(seen), (Lines{"searched", "move"}));
    seen.clear();
    ASSERT_TRUE(readMove(quiet, seen));
    const auto quietMoved = Clock::now();
    EXPECT_EQ(landmarks(seen), (Lines{"searched", "move"}));

    seen.clear();
    ASSERT_TRUE(readUntil(asking, lineStarting("tellics "), seen, 20000));
    EXPECT_GE(msSince(askingMoved), 9500) << "asked before ten seconds had passed";
    EXPECT_EQ(seen, Lines{WAITING});
    EXPECT_EQ(quietFor(asking, 1500), Lines{}) << "asked once";
    EXPECT_EQ(saidUntil(quiet, quietMoved + std::chrono::milliseconds(11500)), Lines{})
        << "a sitting partner is not asked to sit";

    // When the opponent moves at last, the engine that asked calls the sitting off.
    ASSERT_TRUE(sendToEngine(asking, "ptell go\nd2d4\n"));
    ASSERT_TRUE(sendToEngine(quiet, "d2d4\n"));
    seen.clear();
    ASSERT_TRUE(readMove(asking, seen));
    EXPECT_EQ(landmarks(seen), (Lines{"searched", "tellics ptell go (I am ok)", "move"}));
    seen.clear();
    ASSERT_TRUE(readMove(quiet, seen));
    EXPECT_EQ(landmarks(seen), (Lines{"searched", "move"}));
    quit(asking);
    quit(quiet);
}

// The engine plays both sides, one "go" per move, with a depth limit that keeps each think short.
TEST(SittingProtocol, APartnerSittingOnItsOwnForSixThinksIsToldToWatchTheTime) {
    const struct {
        const char* name;
        std::vector<std::string> before;  // sent before think i + 1, with "go"
        std::set<int> warned;             // the thinks that end with the warning
    } cases[] = {
        {"sitting all along", {"ptell sitting\n"}, {6, 12}},
        // A think without the partner sitting starts the count again; its go keeps
        // expected pieces out of that search.
        {"a think without it in between",
         {"ptell sitting\n", "", "", "ptell cancel\nptell go\n", "ptell sitting\n"},
         {10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineProcess engine;
        ASSERT_TRUE(start(engine, {"-sd", "2"}));
        ASSERT_TRUE(sendToEngine(engine, "variant bughouse\nforce\n"));
        for (int think = 1; think <= 13; ++think) {
            SCOPED_TRACE("think " + std::to_string(think));
            const std::string before = size_t(think) <= c.before.size() ? c.before[think - 1] : "";
            ASSERT_TRUE(sendToEngine(engine, before + "go\n"));
            Lines seen;
            ASSERT_TRUE(readMove(engine, seen));
            if (c.warned.count(think))
                EXPECT_EQ(landmarks(seen), (Lines{"searched", WATCH_OUR_TIME, "move"}));
            else
                EXPECT_EQ(landmarks(seen), (Lines{"searched", "move"}));
        }
        quit(engine);
    }
}

TEST(SittingProtocol, InTroubleOnlyWithExpectedPiecesTheEngineAsksForASitAndCallsItOff) {
    EngineProcess engine;
    // With no piece in black's hand, only the rook the search expects from the other
    // board mates; without it white is merely lost on material.
    ASSERT_NO_FATAL_FAILURE(startDoomed(engine, ""));
    Lines seen;
    ASSERT_TRUE(readMove(engine, seen));
    EXPECT_TRUE(startsWith(firstSaid(seen), "Found move: ")) << "the set-up was refused: " << firstSaid(seen);
    // The second search leaves the expected pieces out, as the partner now sits.
    EXPECT_EQ(landmarks(seen), (Lines{"searched", "tellics ptell sit (I am in trouble)", "searched",
                                      "tellics ptell go (I am ok)", "move"}));
    const Lines found = searchSummaries(seen);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_GE(summaryScore(found[0]), -29909) << found[0];
    EXPECT_LE(summaryScore(found[0]), -20000) << found[0];
    EXPECT_GT(summaryScore(found[1]), -20000) << found[1];
    EXPECT_TRUE(KING_STEPS.count(seen.back())) << seen.back();
    quit(engine);
}

TEST(SittingProtocol, AMatedEngineSitsUntilItsPartnerLetsItMove) {
    const struct {
        const char* name;
        std::string message;
    } cases[] = {
        {"the partner's go", "ptell go\n"},
        {"the partner sits itself", "ptell sitting\n"},
        {"move now", "?\n"},
    };
    constexpr size_t COUNT = std::size(cases);
    EngineProcess engines[COUNT];
    // A queen in black's hand mates at once on either king step, expected pieces or not.
    for (EngineProcess& engine : engines) ASSERT_NO_FATAL_FAILURE(startDoomed(engine, "Q"));
    for (size_t i = 0; i < COUNT; ++i) {
        SCOPED_TRACE(cases[i].name);
        Lines seen;
        ASSERT_TRUE(readUntil(engines[i], lineStarting("tellics "), seen));
        const std::string found = firstSaid(seen);
        ASSERT_TRUE(startsWith(found, "Found move: ")) << "the set-up was refused: " << found;
        EXPECT_LE(summaryScore(found), -29910) << found;
        ASSERT_TRUE(readEngineLine(engines[i], REPLY_TIMEOUT_MS, seen.emplace_back()));
        EXPECT_EQ(landmarks(seen), (Lines{"searched", "tellics ptell sitting (I am mated)", "tellics ptell go"}));
    }
    const auto mated = Clock::now() + std::chrono::milliseconds(1500);
    for (size_t i = 0; i < COUNT; ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(saidUntil(engines[i], mated), Lines{}) << "it waits";
        ASSERT_TRUE(sendToEngine(engines[i], cases[i].message));
    }
    for (size_t i = 0; i < COUNT; ++i) {
        SCOPED_TRACE(cases[i].name);
        Lines seen;
        ASSERT_TRUE(readMove(engines[i], seen, 5000));
        EXPECT_EQ(landmarks(seen), Lines{"move"}) << "no second search";
        EXPECT_TRUE(KING_STEPS.count(seen.back())) << seen.back();
    }
    for (EngineProcess& engine : engines) quit(engine);
}

// A crazyhouse game started while a bughouse search runs: the bughouse search's answer
// belongs to no position of the new game, and the new game never sits, so the engine
// plays its first move without waiting for input.
TEST(SittingProtocol, ACrazyhouseGameStartedDuringABughouseSearchIsPlayedAtOnce) {
    EngineProcess engine;
    ASSERT_TRUE(start(engine));
    ASSERT_TRUE(sendToEngine(engine, "variant bughouse\ntime 600000\notim 600000\ne2e4\n"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(sendToEngine(engine, "variant crazyhouse\nsd 3\ngo\n"));
    Lines seen;
    EXPECT_TRUE(readMove(engine, seen, 8000)) << "no move without more input";
    EXPECT_EQ(partnerTells(seen), Lines{});
    quit(engine);
}

// The engine plays black and sits at its partner's request; each clock leaves it a known
// time to sit: down to 10 s when the opponent has as much time or more, down to the
// opponent's time below that, never below 3 s.
TEST(SittingProtocol, TheClockEndsTheSittingWhenWaitingCanNoLongerWin) {
    const struct {
        const char* name;
        int ownCs, opponentCs;
        long long sitsMs;
    } cases[] = {
        // In the order of their moves, which are read one after the other.
        {"below the absolute floor: no sitting", 250, 100, 0},
        {"below the floor with more time: down to the opponent's", 600, 500, 1000},
        {"more time, near the end: down to the absolute floor", 450, 100, 1500},
        {"as much time as the opponent: down to the floor", 1200, 1200, 2000},
        {"less time than the opponent: down to the floor", 1300, 1500, 3000},
    };
    constexpr size_t COUNT = std::size(cases);
    EngineProcess engines[COUNT];
    for (size_t i = 0; i < COUNT; ++i) {
        ASSERT_TRUE(start(engines[i]));
        ASSERT_TRUE(sendToEngine(engines[i], "variant bughouse\nptell sit\ntime " + std::to_string(cases[i].ownCs) +
                                                 "\notim " + std::to_string(cases[i].opponentCs) + "\n"));
    }
    for (EngineProcess& engine : engines) {
        Lines seen;
        ASSERT_TRUE(readUntil(engine, lineStarting("tellics ptell "), seen));
        ASSERT_EQ(seen.back(), "tellics ptell sitting");
    }
    Clock::time_point moved[COUNT];
    for (EngineProcess& engine : engines) ASSERT_TRUE(sendToEngine(engine, "e2e4\n"));
    const auto told = Clock::now();
    Lines seen[COUNT];
    for (size_t i = 0; i < COUNT; ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(readMove(engines[i], seen[i], 8000)) << "it sat on";
        moved[i] = Clock::now();
    }
    for (size_t i = 0; i < COUNT; ++i) {
        SCOPED_TRACE(cases[i].name);
        const long long sat = std::chrono::duration_cast<std::chrono::milliseconds>(moved[i] - told).count();
        EXPECT_GE(sat, cases[i].sitsMs - 100) << "gave up sitting too early";
        EXPECT_LE(sat, cases[i].sitsMs + 1500) << "sat too long";
        // The partner may be sitting for the engine's sake.
        EXPECT_EQ(landmarks(seen[i]), (Lines{NO_TIME_TO_SIT, "searched", "move"}));
    }
    for (EngineProcess& engine : engines) quit(engine);
}

// Mated, the engine sits on while it has at least its opponent's time, floors or not; with
// less it plays at once, where an engine that is not mated would sit down to the floor.
TEST(SittingProtocol, AMatedEngineSitsOnTheClockOnlyWhileItHasTheOpponentsTime) {
    const struct {
        const char* name;
        int ownCs, opponentCs;
        long long sitsMs;
        Lines said;
    } cases[] = {
        // In the order of their moves, which are read one after the other.
        {"less time than the opponent, above the floor", 2000, 3000, 0, {"searched", "move"}},
        {"as much time as the opponent", 2000, 2000, 0, {"searched", "move"}},
        {"more time than the opponent, below the floor", 650, 500, 1500,
         {"searched", "tellics ptell sitting (I am mated)", "tellics ptell go", "move"}},
    };
    constexpr size_t COUNT = std::size(cases);
    EngineProcess engines[COUNT];
    for (size_t i = 0; i < COUNT; ++i)
        // Short clocks leave too little time to see the mate; three iterations always do.
        ASSERT_NO_FATAL_FAILURE(startDoomed(engines[i], "Q", cases[i].ownCs, cases[i].opponentCs, {"-sd", "4"}));
    const auto started = Clock::now();
    for (size_t i = 0; i < COUNT; ++i) {
        SCOPED_TRACE(cases[i].name);
        Lines seen;
        ASSERT_TRUE(readMove(engines[i], seen, 6000)) << "it sat on";
        const long long sat = msSince(started);
        const std::string found = firstSaid(seen);
        ASSERT_TRUE(startsWith(found, "Found move: ")) << "the set-up was refused: " << found;
        EXPECT_LE(summaryScore(found), -29910) << found;
        EXPECT_EQ(landmarks(seen), cases[i].said);
        EXPECT_GE(sat, cases[i].sitsMs - 100) << "gave up sitting too early";
        // Three searches at once on a busy machine take their time before any sitting.
        EXPECT_LE(sat, cases[i].sitsMs + room(1500)) << "sat too long";
        EXPECT_TRUE(KING_STEPS.count(seen.back())) << seen.back();
    }
    for (EngineProcess& engine : engines) quit(engine);
}

// From an arena game: black, the engine, with a queen and a rook in hand, sees a mate in
// d4f3 only with the pieces it expects from the other board, and sits for them. The depth
// limit makes the search the same whatever the clocks.
const std::string WAITING_FOR_PIECES =
    "sd 10\nvariant bughouse\nforce\ne2e4\nholding [] []\nb8c6\nb1c3\ng8f6\nd2d3\ne7e5\nholding [] [N]\nc1d2\n"
    "holding [N] [N]\nN@b6\nholding [N] []\ng1f3\nd7d6\nN@d5\nholding [] []\nf6d5\nc3d5\nc8g4\nd5b6\ng4f3\nd1f3\n"
    "c7b6\nholding [] [N]\nd2c3\nN@e6\nholding [] []\nf3d1\nc6d4\nholding [B] [Q]\na1c1\na8c8\nB@d5\n"
    "holding [] [Q]\nc8c3\nholding [N] [QP]\nb2c3\nP@b2\nholding [N] [QN]\nc1b1\nN@f3\nholding [N] [QR]\ng2f3\n";
const std::string SITS_FOR_PIECES =
    "tellics ptell sitting (d4f3 with mate). Tell me \"sitting\" if no stuff comes for me or \"go\" to make one move .";

TEST(SittingProtocol, WaitingForAPieceEndsWhenTheClockNoLongerAllowsIt) {
    EngineProcess shortOfTime, withTime;
    ASSERT_TRUE(start(shortOfTime));
    ASSERT_TRUE(start(withTime));
    // The engine holds black throughout, so "time" is its own clock.
    ASSERT_TRUE(sendToEngine(shortOfTime, WAITING_FOR_PIECES + "time 1200\notim 1500\ngo\n"));
    ASSERT_TRUE(sendToEngine(withTime, WAITING_FOR_PIECES + "time 3000\notim 1500\ngo\n"));
    const auto started = Clock::now();
    Lines seen;
    ASSERT_TRUE(readMove(shortOfTime, seen, 8000)) << "it sat on";
    const long long sat = msSince(started);
    EXPECT_GE(sat, 1900) << "gave up sitting above 10 s";
    // Well before its flag at 12 s; the searches around the wait take longer in slow builds.
    EXPECT_LE(sat, 6000) << "sat too long";
    // The second search leaves the pieces out and finds a move on the board.
    EXPECT_EQ(landmarks(seen), (Lines{"searched", SITS_FOR_PIECES, NO_TIME_TO_SIT, "searched", "move"}));

    // With twice the opponent's time the engine still sits, until its partner lets it go.
    seen = saidUntil(withTime, started + std::chrono::milliseconds(4000));
    EXPECT_EQ(landmarks(seen), (Lines{"searched", SITS_FOR_PIECES}));
    ASSERT_TRUE(sendToEngine(withTime, "ptell go\n"));
    seen.clear();
    ASSERT_TRUE(readMove(withTime, seen, 8000));
    EXPECT_EQ(landmarks(seen), (Lines{"searched", "move"}));
    quit(shortOfTime);
    quit(withTime);
}
