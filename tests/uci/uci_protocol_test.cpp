// The UCI front end through the pipes: handshake, options, positions, every form of
// "go", stop, ponderhit, isready during a search, and a legal bestmove in every case.

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "movegen/legality.h"
#include "io/input.h"
#include "notation/fen.h"
#include "position/types.h"
#include "support/engine_fixture.h"
#include "support/engine_session.h"
#include "uci/uci_info.h"

namespace {

// Black's king is boxed in on h8; white drops the knight it holds on f7 and mates.
const std::string DROP_MATE = "6rk/6pp/8/8/8/8/8/K7[N] w - - 0 1";
// White to move has only Kb1: the king is in check from the queen on the long diagonal...
const std::string ONE_REPLY = "k7/8/8/8/8/8/1q6/K7[] w - - 0 1";
// ... and here, with the queen guarded, black has mated white.
const std::string MATED = "8/8/8/8/8/2k5/1q6/K7[] w - - 0 1";

using Clock = std::chrono::steady_clock;

int64_t msSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Starts the program with "uci" as its first line, as clients do; every line it says up
// to "uciok".
bool startUci(EngineProcess& engine, Lines& handshake, const std::vector<std::string>& environment = {},
              const std::vector<std::string>& arguments = {}) {
    return startEngine(engine, arguments, environment) && sendToEngine(engine, "uci\n") &&
           readUntil(engine, lineStarting("uciok"), handshake);
}

bool startUci(EngineProcess& engine) {
    Lines ignored;
    return startUci(engine, ignored);
}

// Sends the lines and reads up to the bestmove; its move word, "" when none came.
std::string bestMoveAfter(EngineProcess& engine, const std::string& lines, Lines& seen,
                          int timeoutMs = REPLY_TIMEOUT_MS) {
    seen.clear();
    if (!sendToEngine(engine, lines) || !readUntil(engine, lineStarting("bestmove"), seen, timeoutMs)) return "";
    const std::vector<std::string> w = words(seen.back());
    return w.size() >= 2 ? w[1] : "";
}

// The legal moves of a position given as in a "position fen" line, in UCI text.
std::vector<std::string> legalTexts(const std::string& fen, Rules rules = Rules::CRAZYHOUSE) {
    auto p = startPosition(rules);
    EXPECT_EQ(readFen(*p, fen.c_str(), rules), 0) << fen;
    MoveList list;
    const int n = legalMoves(*p, list.moves);
    std::vector<std::string> texts;
    for (int i = 0; i < n; ++i) {
        char text[8];
        uciMoveText(list.moves[i], text);
        texts.push_back(text);
    }
    return texts;
}

bool isLegalIn(const std::string& move, const std::string& fen) {
    const std::vector<std::string> legal = legalTexts(fen);
    return std::find(legal.begin(), legal.end(), move) != legal.end();
}

// The value after key in the last line of seen that has it, or -1.
int64_t lastValue(const Lines& seen, const std::string& key) {
    for (auto line = seen.rbegin(); line != seen.rend(); ++line) {
        const std::vector<std::string> w = words(*line);
        for (size_t i = 0; i + 1 < w.size(); ++i)
            if (w[i] == key && w[0] == "info") return std::stoll(w[i + 1]);
    }
    return -1;
}

bool anyLineStarts(const Lines& seen, const std::string& prefix) {
    return std::any_of(seen.begin(), seen.end(), [&](const std::string& l) { return startsWith(l, prefix); });
}

}  // namespace

TEST(UciProtocol, HandshakeNamesTheEngineAndListsEveryOptionThenUciok) {
    EngineProcess engine;
    Lines seen;
    ASSERT_TRUE(startUci(engine, seen));
    const Lines expected{
        "id name Quorvanel 4kR9",
        "id author the Quorvanel team",
        "option name Hash type spin default 16 min 16 max 4096",
        "option name Clear Hash type button",
        "option name Threads type spin default 1 min 1 max 256",
        "option name Ponder type check default false",
        "option name UCI_AnalyseMode type check default false",
        "option name Learning type check default false",
        "option name OwnBook type check default true",
        "option name UCI_Variant type combo default crazyhouse var crazyhouse var bughouse",
        "option name rvalue type spin default 216 min -10000 max 10000",
        "option name nvalue type spin default 154 min -10000 max 10000",
        "option name bvalue type spin default 179 min -10000 max 10000",
        "option name qvalue type spin default 337 min -10000 max 10000",
        "option name checkext type spin default 3 min -100 max 100",
        "option name capext type spin default 2 min -100 max 100",
        "option name forceext type spin default 2 min -100 max 100",
        "option name nullreduct type spin default 2 min 0 max 100",
        "option name nkfactor type spin default 3 min -1000 max 1000",
        "option name bcfactor type spin default 6 min -1000 max 1000",
        "option name defactor type spin default 3 min -1000 max 1000",
        "option name sd type spin default 0 min 0 max 32",
        "option name Move Overhead type spin default 0 min 0 max 5000",
        "option name MultiPV type spin default 1 min 1 max 64",
        "option name pvs type spin default 1 min 0 max 1",
        "option name killers type spin default 0 min 0 max 1",
        "option name lmr type spin default 4 min 0 max 100",
        "option name nullgrow type spin default 0 min 0 max 64",
        "option name rfp type spin default 150 min 0 max 10000",
        "option name lmp type spin default 3 min 0 max 1000",
        "option name qsevasion type spin default 0 min 0 max 48",
        "option name qschecks type spin default 0 min 0 max 2",
        "option name qstt type spin default 0 min 0 max 1",
        "option name seeprune type spin default 50 min 0 max 10000",
        "option name delta type spin default 0 min 0 max 10000",
        "option name histsort type spin default 1 min 0 max 1",
        "option name counter type spin default 0 min 0 max 1",
        "option name conthist type spin default 0 min 0 max 1",
        "option name lmrtable type spin default 0 min 0 max 1000",
        "option name aspiration type spin default 0 min 0 max 10000",
        "option name lmrthreat type spin default 0 min 0 max 1000",
        "option name futility type spin default 0 min 0 max 10000",
        "option name razor type spin default 0 min 0 max 10000",
        "option name nulleval type spin default 0 min 0 max 1",
        "option name nullmargin type spin default 0 min 0 max 10000",
        "option name ttbucket type spin default 0 min 0 max 4",
        "option name iir type spin default 0 min 0 max 32",
        "option name kingdrop type spin default 0 min -1000 max 1000",
        "option name kingshelter type spin default 0 min -1000 max 1000",
        "option name kingholes type spin default 8 min -1000 max 1000",
        "option name kingpsq type spin default 0 min -1000 max 1000",
        "option name mobility type spin default 0 min -1000 max 1000",
        "option name dropsquares type spin default 0 min -1000 max 1000",
        "option name farpieces type spin default 0 min -1000 max 1000",
        "option name handbonus type spin default 30 min -1000 max 1000",
        "option name tempo type spin default 40 min -1000 max 1000",
        "option name dropchecks type spin default 0 min -1000 max 1000",
        "uciok",
    };
    EXPECT_EQ(seen, expected);
    // Unknown commands are ignored with a note; the engine stays ready.
    ASSERT_TRUE(sendToEngine(engine, "xyzzy 1 2\nisready\n"));
    seen.clear();
    ASSERT_TRUE(readUntil(engine, lineStarting("readyok"), seen));
    EXPECT_EQ(seen, (Lines{"info string unknown command xyzzy", "readyok"}));
    quit(engine);
    // What is no UCI answer still goes into the log.
    const std::string log = readWholeFile(engine.directory + "/qv-4kR9.txt");
    EXPECT_NE(log.find("\n>  Quorvanel 4kR9 \n"), std::string::npos) << log;
    EXPECT_NE(log.find("> Created 16777216 byte transposition table"), std::string::npos) << log;
}

TEST(UciProtocol, AnyOtherFirstLineKeepsTheXboardInterpreter) {
    for (const std::string first : {"xboard", "isready", "ucinewgame", ""}) {
        SCOPED_TRACE(first);
        EngineProcess engine;
        ASSERT_TRUE(startEngine(engine));
        ASSERT_TRUE(sendToEngine(engine, first + "\nuci\nprotover 2\n"));
        Lines seen;
        ASSERT_TRUE(readUntil(engine, lineStarting("feature "), seen));
        // The banner and the tables come first, as they always have.
        EXPECT_EQ(seen.at(11), " Quorvanel 4kR9 ");
        EXPECT_TRUE(anyLineStarts(seen, TABLES_16));
        EXPECT_TRUE(anyLineStarts(seen, "Illegal move: uci"));
        EXPECT_FALSE(anyLineStarts(seen, "uciok"));
        EXPECT_FALSE(anyLineStarts(seen, "id name"));
        quit(engine);
    }
}

TEST(UciProtocol, OptionsAreSetByNameInAnyCaseAndBadOnesAreAnswered) {
    EngineProcess engine;
    ASSERT_TRUE(startUci(engine));
    const struct {
        std::string line;
        Lines replies;  // before readyok
    } cases[] = {
        {"setoption name HASH value 32", {"info string Created 33554432 byte transposition table and 4194304 byte learn table."}},
        {"setoption name Hash value 1", {"info string Created 16777216 byte transposition table and 4194304 byte learn table."}},
        {"setoption name Hash value lots", {"info string bad value for option Hash"}},
        {"setoption name qvalue value 900", {}},
        {"setoption name QValue value -5", {}},
        {"setoption name qvalue value 9q", {"info string bad value for option qvalue"}},
        {"setoption name Ponder value true", {}},
        {"setoption name OwnBook value maybe", {"info string bad value for option OwnBook"}},
        {"setoption name UCI_Variant value chess", {"info string bad value for option UCI_Variant"}},
        {"setoption name Move Overhead value 30", {}},
        {"setoption name multipv value 3", {}},
        {"setoption name MultiPV value three", {"info string bad value for option MultiPV"}},
        {"setoption name UCI_AnalyseMode value true", {}},
        {"setoption name UCI_AnalyseMode value yes", {"info string bad value for option UCI_AnalyseMode"}},
        {"setoption name Clear Hash", {}},
        {"setoption name Threads value 4", {}},
        {"setoption name threads value 1000", {}},
        {"setoption name Threads value four", {"info string bad value for option Threads"}},
        {"setoption name Threads value 1", {}},
        {"setoption name Move Underhead value 30", {"info string unknown option Move Underhead"}},
        {"setoption value 3", {"info string setoption needs: setoption name NAME value VALUE"}},
        {"setoption name Learning value true", {"info string Created empty learn file.", "info string learning is on"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(sendToEngine(engine, c.line + "\nisready\n"));
        Lines seen;
        ASSERT_TRUE(readUntil(engine, lineStarting("readyok"), seen));
        seen.pop_back();
        EXPECT_EQ(seen, c.replies);
    }
    quit(engine);
}

TEST(UciProtocol, PieceValuesAndTheVariantTakeEffectOnTheSetPosition) {
    EngineProcess engine;
    ASSERT_TRUE(startUci(engine));
    // White is a queen up in hand; its value is what the score shows.
    const std::string up = "position fen 4k3/8/8/8/8/8/8/4K3[Q] w - - 0 1\n";
    const auto scoreAfter = [&](const std::string& lines) {
        Lines seen;
        EXPECT_FALSE(bestMoveAfter(engine, lines + "go depth 2\n", seen).empty());
        return lastValue(seen, "cp");
    };
    const int64_t plain = scoreAfter(up);
    // The position set before the option is scored as if set up after it, with no score
    // of the old value left in the table.
    const int64_t dearer = scoreAfter("setoption name qvalue value 1390\n");
    EXPECT_GT(dearer, plain + 500);
    EXPECT_EQ(scoreAfter(up), dearer);
    // A value past the range is taken as its maximum.
    const int64_t clamped = scoreAfter("setoption name qvalue value 50000\n");
    EXPECT_GT(clamped, dearer);
    EXPECT_EQ(scoreAfter("setoption name qvalue value 10000\n"), clamped);

    // A pawn taken goes to the taker's hand in crazyhouse, to the partner in bughouse.
    const std::string drop = "position startpos moves e2e4 d7d5 e4d5 d8d5 P@e4\nisready\n";
    Lines seen;
    ASSERT_TRUE(sendToEngine(engine, drop));
    ASSERT_TRUE(readUntil(engine, lineStarting("readyok"), seen));
    EXPECT_FALSE(anyLineStarts(seen, "info string illegal move"));
    seen.clear();
    ASSERT_TRUE(sendToEngine(engine, "setoption name UCI_Variant value bughouse\n" + drop));
    ASSERT_TRUE(readUntil(engine, lineStarting("readyok"), seen));
    EXPECT_TRUE(anyLineStarts(seen, "info string illegal move, the position stops before it: P@e4"));
    quit(engine);
}

TEST(UciProtocol, PositionsFromFenInEveryFormAndFromMoves) {
    EngineProcess engine;
    ASSERT_TRUE(startUci(engine));
    const struct {
        const char* variant;
        std::string position;
    } cases[] = {
        {"crazyhouse", "fen " + DROP_MATE},
        {"crazyhouse", "fen 6rk/6pp/8/8/8/8/8/K7/N w - - 0 1"},        // hand as a ninth rank
        {"crazyhouse", "fen 6rk/6pp/8/8/8/8/8/K7[N] w - -"},           // no counters
        {"crazyhouse", "fen 6rk/6pp/8/p7/8/8/n7/K7[-] w - - 0 1 moves a1a2 a5a4"},  // the knight taken
        {"bughouse", "fen " + DROP_MATE},                               // hands from the FEN
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        Lines seen;
        const std::string setup = std::string("setoption name UCI_Variant value ") + c.variant + "\nposition " +
                                  c.position + "\ngo depth 3\n";
        EXPECT_EQ(bestMoveAfter(engine, setup, seen), "N@f7");
        EXPECT_TRUE(anyLineStarts(seen, "info depth ")) << "a search, not a guess";
        EXPECT_NE(seen[seen.size() - 2].find(" score mate 1 "), std::string::npos) << seen[seen.size() - 2];
        EXPECT_FALSE(anyLineStarts(seen, "info string"));
    }
    // A FEN of the initial array is the start position: the book answers at once.
    EngineProcess booked;
    ASSERT_TRUE(makeEngineDirectory(booked));
    ASSERT_TRUE(writeWholeFile(booked.directory + "/home/noon.txt", "W e2e4 e7e5 a2a3\n"));
    ASSERT_TRUE(startUci(booked));
    Lines seen;
    EXPECT_EQ(bestMoveAfter(booked, "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1 "
                                    "moves e2e4 e7e5\ngo wtime 60000 btime 60000\n", seen),
              "a2a3");
    EXPECT_EQ(seen, (Lines{"info depth 0 score cp 0 pv a2a3", "info string book move", "bestmove a2a3"}))
        << "no search before a book move";
    // Elsewhere the book does not know the game: a search answers.
    EXPECT_NE(bestMoveAfter(booked, "position fen 4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3[] w - - 0 1 moves e2e4 "
                                    "e7e5\ngo movetime 200\n", seen), "a2a3");
    EXPECT_TRUE(anyLineStarts(seen, "info depth "));
    EXPECT_NE(bestMoveAfter(booked, "setoption name OwnBook value false\nposition startpos moves e2e4 e7e5\n"
                                    "go movetime 200\n", seen), "a2a3");
    EXPECT_TRUE(anyLineStarts(seen, "info depth ")) << "OwnBook false leaves the book alone";
    quit(booked);
    quit(engine);
}

TEST(UciProtocol, MalformedPositionsAndIllegalMovesAreAnsweredAndLeaveALegalPosition) {
    EngineProcess engine;
    ASSERT_TRUE(startUci(engine));
    const struct {
        std::string line;
        std::string reply;
        std::string fen;  // where the engine then stands
    } cases[] = {
        {"position fen 8/8/8 w - - 0 1 moves e2e4", "info string malformed FEN: 8/8/8 w - - 0 1",
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1"},
        {"position startpos moves e2e4 e7e5 e1e3 d7d5", "info string illegal move, the position stops before it: e1e3",
         "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR[] w KQkq - 0 1"},
        // Black's castling with white to move is no move of white's.
        {"position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e8g8",
         "info string illegal move, the position stops before it: e8g8",
         "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R[] w KQkq - 4 4"},
        {"position somewhere", "info string position needs startpos or fen: somewhere",
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1"},
        {"position startpos e2e4", "info string ignored after the position: e2e4",
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Lines seen;
        const std::string move = bestMoveAfter(engine, c.line + "\ngo depth 1\n", seen);
        EXPECT_EQ(seen.front(), c.reply);
        EXPECT_TRUE(isLegalIn(move, c.fen)) << move;
    }
    quit(engine);
}

TEST(UciProtocol, AWholeGameOnOnePositionLineLongerThanXboardLines) {
    EngineProcess engine;
    ASSERT_TRUE(startUci(engine));
    // 40 rounds of knight shuffles: 160 plies, over 800 characters.
    std::string line = "position startpos moves";
    for (int i = 0; i < 40; ++i) line += " g1f3 g8f6 f3g1 f6g8";
    line += " e2e4";
    ASSERT_GT(line.size(), 800u);
    Lines seen;
    const std::string move = bestMoveAfter(engine, line + "\ngo depth 2\n", seen);
    EXPECT_FALSE(anyLineStarts(seen, "info string"));
    EXPECT_TRUE(isLegalIn(move, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR[] b KQkq - 0 1")) << move;
    EXPECT_TRUE(move[1] >= '7' || move[1] == '@') << "black answers: " << move;
    quit(engine);
}

TEST(UciProtocol, AGameOfThousandsOfPliesIsSetUpWhole) {
    EngineProcess engine;
    ASSERT_TRUE(startUci(engine));
    std::string line = "position startpos moves";
    for (int i = 0; i < 500; ++i) line += " g1f3 g8f6 f3g1 f6g8";
    line += " e2e4";
    Lines seen;
    const std::string move = bestMoveAfter(engine, line + "\ngo depth 2\n", seen);
    EXPECT_FALSE(anyLineStarts(seen, "info string")) << seen.front();
    EXPECT_TRUE(isLegalIn(move, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR[] b KQkq - 0 1")) << move;
    quit(engine);
}

// A position that cannot be held whole is refused, and no move is answered for a part of it.
TEST(UciProtocol, APositionBeyondTheLimitsIsRefusedAndAnsweredWithNoMove) {
    std::string tooManyPlies = "position startpos moves";
    for (int i = 0; i < MAX_GAME_PLY / 4 + 1; ++i) tooManyPlies += " g1f3 g8f6 f3g1 f6g8";
    // Cut where the reader stops, the line would still be a position: the one after g1f3.
    std::string tooLong = "position startpos moves g1f3" + std::string(INPUT_LINE_SIZE, ' ') + "g8f6";
    const struct {
        std::string line;
        std::string reply;
    } cases[] = {
        {tooManyPlies, "info string the game is too long"},
        {tooLong, "info string the line is too long"},
    };
    EngineProcess engine;
    ASSERT_TRUE(startUci(engine));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        Lines seen;
        EXPECT_EQ(bestMoveAfter(engine, c.line + "\ngo depth 1\n", seen), "(none)");
        EXPECT_TRUE(anyLineStarts(seen, c.reply)) << seen.front();
        // The next position is taken as usual.
        const std::string move = bestMoveAfter(engine, "position startpos moves e2e4\ngo depth 1\n", seen);
        EXPECT_TRUE(isLegalIn(move, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR[] b KQkq - 0 1")) << move;
    }
    quit(engine);
}

TEST(UciProtocol, EveryGoFormEndsWithALegalBestmoveWithinItsLimit) {
    const std::string fen = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R[] w KQkq - 2 3";
    const struct {
        std::string go;
        int64_t minMs, maxMs;  // wall time from go to bestmove
    } cases[] = {
        {"go wtime 2000 btime 2000", 0, 1500},
        {"go wtime 2000 btime 2000 winc 500 binc 500", 0, 1500},
        {"go wtime 3000 btime 60000 movestogo 1", 0, 2000},
        {"go btime 30000 wtime 1", 0, 1000},  // a clock all but gone
        {"go movetime 300", 250, 1500},
        {"go movetime 100", 80, 1000},
        {"go wtime 20 btime 20", 0, 1000},
        {"go wtime 15 btime 15 winc 10 binc 10", 0, 1000},
        {"go depth 4", 0, 5000},
        {"go nodes 20000", 0, 5000},
        {"go mate 1", 0, 5000},
        {"go depth 3 searchmoves a2a3 h2h3", 0, 5000},
    };
    EngineProcess engine;
    ASSERT_TRUE(startUci(engine));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.go);
        Lines seen;
        const auto started = Clock::now();
        const std::string move = bestMoveAfter(engine, "position fen " + fen + "\n" + c.go + "\n", seen);
        const int64_t ms = msSince(started);
        EXPECT_TRUE(isLegalIn(move, fen)) << move;
        EXPECT_GE(ms, c.minMs);
        EXPECT_LE(ms, c.maxMs);
        EXPECT_TRUE(anyLineStarts(seen, "info depth ")) << "each search reports";
        if (c.go == "go depth 4") {
            EXPECT_EQ(lastValue(seen, "depth"), 4);
        }
        if (c.go == "go nodes 20000") {
            EXPECT_GE(lastValue(seen, "nodes"), 20000);
            EXPECT_LE(lastValue(seen, "nodes"), 30000);
        }
        if (c.go.find("searchmoves") != std::string::npos) {
            EXPECT_TRUE(move == "a2a3" || move == "h2h3") << move;
        }
    }
    quit(engine);
}

// A limit of zero or below asks for the least search there is, which ends by itself.
TEST(UciProtocol, LimitsOfZeroOrBelowSearchOneIteration) {
    const std::string fen = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R[] w KQkq - 2 3";
    EngineProcess engine;
    ASSERT_TRUE(startUci(engine));
    for (const char* go : {"go depth 0", "go depth -1", "go nodes 0", "go nodes -1", "go mate 0", "go mate -1",
                           "go depth -5 nodes -5 mate -5"}) {
        SCOPED_TRACE(go);
        Lines seen;
        const std::string move = bestMoveAfter(engine, "position fen " + fen + "\n" + go + "\n", seen);
        if (move.empty()) {
            ADD_FAILURE() << "searched until told to stop";
            ASSERT_TRUE(sendToEngine(engine, "stop\n") && readUntil(engine, lineStarting("bestmove"), seen));
            continue;
        }
        EXPECT_TRUE(isLegalIn(move, fen)) << move;
        EXPECT_EQ(lastValue(seen, "depth"), 1);
    }
    quit(engine);
}

TEST(UciProtocol, InfoLinesCarryEveryFieldFromTheMoversView) {
    EngineProcess engine;
    ASSERT_TRUE(startUci(engine));
    Lines seen;
    // Black to move, a queen up in hand: the score is black's, positive.
    ASSERT_FALSE(bestMoveAfter(engine, "position fen 4k3/8/8/8/8/8/8/4K3[q] b - - 0 1\ngo depth 3\n", seen).empty());
    const std::vector<std::string> w = words(seen[seen.size() - 2]);
    const std::vector<std::string> keys{"info", "depth", "seldepth", "score", "cp", "nodes", "nps", "time", "hashfull", "pv"};
    ASSERT_GE(w.size(), 15u) << seen[seen.size() - 2];
    for (size_t k = 0, i = 0; k < keys.size(); ++k) {
        while (i < w.size() && w[i] != keys[k]) ++i;
        EXPECT_LT(i, w.size()) << "missing or out of order: " << keys[k];
    }
    EXPECT_GT(lastValue(seen, "cp"), 300);
    EXPECT_GE(lastValue(seen, "seldepth"), lastValue(seen, "depth"));
    quit(engine);
}

// Mates counted in moves from the mover's side, negative when mated.
TEST(UciProtocol, MateScoresCountMoves) {
    const struct {
        std::string fen;
        int64_t mate;
    } cases[] = {
        {DROP_MATE, 1},
        {"k7/7p/1K6/8/8/8/8/8[Q] b - - 0 1", -1},  // whatever black plays, a queen dropped mates
    };
    EngineProcess engine;
    ASSERT_TRUE(startUci(engine));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        Lines seen;
        ASSERT_FALSE(bestMoveAfter(engine, "position fen " + c.fen + "\ngo depth 4\n", seen).empty());
        const Lines::const_reverse_iterator last =
            std::find_if(seen.rbegin(), seen.rend(), [](const std::string& l) { return startsWith(l, "info depth"); });
        ASSERT_NE(last, seen.rend());
        EXPECT_NE(last->find(" score mate " + std::to_string(c.mate) + " "), std::string::npos) << *last;
    }
    quit(engine);
}

// The book answers only a request that lets the engine choose its time, and says so in
// lines that clients read; any other request is searched.
TEST(UciProtocol, TheBookAnswersTimedRequestsOnlyAndSaysSo) {
    const struct {
        std::string go;
        bool book;
    } cases[] = {
        {"go movetime 200", true},
        {"go wtime 10000 btime 10000 winc 100 binc 100", true},
        {"go depth 3", false},
        {"go nodes 3000", false},
        {"go mate 2", false},
        {"go wtime 10000 btime 10000 depth 3", false},
        {"go movetime 200 searchmoves e2e4 d2d4", false},
        {"go infinite", false},
        {"go ponder wtime 10000 btime 10000", false},
    };
    EngineProcess engine;
    ASSERT_TRUE(makeEngineDirectory(engine));
    ASSERT_TRUE(writeWholeFile(engine.directory + "/noon.txt", "W a2a3 e7e5\n"));
    Lines handshake;
    ASSERT_TRUE(startUci(engine, handshake, {"DB_DIRECTORY=" + engine.directory}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.go);
        Lines seen;
        ASSERT_TRUE(sendToEngine(engine, "ucinewgame\nposition startpos\n" + c.go + "\n"));
        if (c.go == "go infinite" || startsWith(c.go, "go ponder")) {
            // Waits for its stop: a search shows itself first.
            ASSERT_TRUE(readUntil(engine, lineStarting("info depth 2 "), seen));
            ASSERT_TRUE(sendToEngine(engine, "stop\n"));
        }
        ASSERT_TRUE(readUntil(engine, lineStarting("bestmove"), seen));
        if (c.book) {
            EXPECT_EQ(seen, (Lines{"info depth 0 score cp 0 pv a2a3", "info string book move", "bestmove a2a3"}));
        } else {
            EXPECT_FALSE(anyLineStarts(seen, "info string book"));
            EXPECT_GE(lastValue(seen, "depth"), 1);
            EXPECT_TRUE(anyLineStarts(seen, "info depth ")) << "a search reports";
        }
    }
    quit(engine);
}

// One finished depth of a search that reports several lines: its lines in order.
struct LineBlock {
    int64_t depth = 0;
    std::vector<int64_t> scores;  // centipawns, mates beyond any of them
    std::vector<std::string> moves;  // the first of each line
};

std::vector<LineBlock> lineBlocks(const Lines& seen) {
    std::vector<LineBlock> blocks;
    for (const std::string& line : seen) {
        if (!startsWith(line, "info multipv ")) continue;
        const std::vector<std::string> w = words(line);
        const auto at = [&](const std::string& key) { return std::find(w.begin(), w.end(), key) - w.begin(); };
        const size_t depth = size_t(at("depth")), score = size_t(at("score")), pv = size_t(at("pv"));
        if (pv + 1 >= w.size() || score + 2 >= w.size() || depth + 1 >= w.size()) {
            ADD_FAILURE() << "incomplete: " << line;
            continue;
        }
        const int64_t value = std::stoll(w[score + 2]);
        if (w[2] == "1") blocks.push_back(LineBlock{std::stoll(w[depth + 1]), {}, {}});
        else if (blocks.empty() || std::to_string(blocks.back().moves.size() + 1) != w[2] ||
                 blocks.back().depth != std::stoll(w[depth + 1]))
            ADD_FAILURE() << "out of order: " << line;
        if (blocks.empty()) continue;
        blocks.back().scores.push_back(w[score + 1] == "mate" ? (value > 0 ? 100000 - value : -100000 - value) : value);
        blocks.back().moves.push_back(w[pv + 1]);
    }
    return blocks;
}

// Several lines: at every finished depth the best moves, numbered from the best, each with
// an exact score; fewer when there are fewer moves. A search that tested the later moves
// against the best alone would give them all its score.
TEST(UciProtocol, SeveralLinesAreTheBestMovesEachWithItsOwnScore) {
    const struct {
        std::string fen;
        int asked;
        size_t lines;
        std::vector<std::string> first;  // the leading moves of the last depth, in order
    } cases[] = {
        // The pawn takes the queen or the rook; anything else loses it.
        {"6k1/8/8/3q1r2/4P3/8/8/6K1[] w - - 0 1", 3, 3, {"e4d5", "e4f5"}},
        {"k7/8/8/8/8/8/8/K7[] w - - 0 1", 5, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        EngineProcess engine;
        Lines handshake, seen;
        ASSERT_TRUE(startUci(engine, handshake, {}, {"-multipv", std::to_string(c.asked)}));
        const std::string best = bestMoveAfter(engine, "position fen " + c.fen + "\ngo depth 4\n", seen);
        std::vector<LineBlock> blocks = lineBlocks(seen);
        // The line the search settled on may follow, alone.
        if (blocks.size() > 1 && blocks.back().moves.size() == 1) blocks.pop_back();
        ASSERT_FALSE(blocks.empty());
        EXPECT_EQ(blocks.back().depth, 4);
        EXPECT_EQ(blocks.back().moves.front(), best);
        for (const LineBlock& b : blocks) {
            SCOPED_TRACE(b.depth);
            EXPECT_EQ(b.moves.size(), c.lines);
            EXPECT_TRUE(std::is_sorted(b.scores.rbegin(), b.scores.rend()));
            for (const std::string& move : b.moves) EXPECT_TRUE(isLegalIn(move, c.fen)) << move;
            EXPECT_EQ(std::set<std::string>(b.moves.begin(), b.moves.end()).size(), b.moves.size());
        }
        const LineBlock& last = blocks.back();
        ASSERT_GE(last.moves.size(), c.first.size());
        for (size_t i = 0; i < c.first.size(); ++i) {
            EXPECT_EQ(last.moves[i], c.first[i]);
            EXPECT_GT(last.scores[i], last.scores[i + 1]) << "line " << i + 1 << " has a score of its own";
        }
        quit(engine);
        if (c.first.empty()) continue;
        // The second line's score is what its move scores as the best of a search without
        // the first: exact, not a bound. One line asked for: no numbers, as before.
        EngineProcess single;
        ASSERT_TRUE(startUci(single));
        const std::string without = "go depth 4 searchmoves " + last.moves[1] + " " + last.moves[2] + "\n";
        EXPECT_EQ(bestMoveAfter(single, "position fen " + c.fen + "\n" + without, seen), last.moves[1]);
        EXPECT_FALSE(anyLineStarts(seen, "info multipv"));
        EXPECT_TRUE(anyLineStarts(seen, "info depth 4 "));
        EXPECT_EQ(lastValue(seen, "cp"), last.scores[1]);
        quit(single);
    }
}

TEST(UciProtocol, OneLegalMoveNoLegalMoveAndAnInstantStopStillAnswer) {
    EngineProcess engine;
    ASSERT_TRUE(startUci(engine));
    Lines seen;
    auto started = Clock::now();
    EXPECT_EQ(bestMoveAfter(engine, "position fen " + ONE_REPLY + "\ngo wtime 60000 btime 60000\n", seen), "a1b2");
    EXPECT_LE(msSince(started), 1000);
    EXPECT_EQ(bestMoveAfter(engine, "position fen " + MATED + "\ngo wtime 60000 btime 60000\n", seen), "(none)");
    EXPECT_EQ(bestMoveAfter(engine, "position fen " + MATED + "\ngo infinite\nstop\n", seen), "(none)");
    // A stop on the heels of go: the search has barely begun, yet the move is legal.
    for (int i = 0; i < 5; ++i) {
        const std::string move = bestMoveAfter(engine, "position startpos moves e2e4\ngo infinite\nstop\n", seen);
        EXPECT_TRUE(isLegalIn(move, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR[] b KQkq - 0 1")) << move;
    }
    // A stop with no search running says nothing, and a late one does not cut the next search.
    ASSERT_TRUE(sendToEngine(engine, "stop\nisready\n"));
    seen.clear();
    ASSERT_TRUE(readUntil(engine, lineStarting("readyok"), seen));
    EXPECT_EQ(seen, Lines{"readyok"});
    EXPECT_FALSE(bestMoveAfter(engine, "go depth 5\n", seen).empty());
    EXPECT_EQ(lastValue(seen, "depth"), 5);
    quit(engine);
}

TEST(UciProtocol, InfiniteWaitsForStopAndIsreadyIsAnsweredDuringTheSearch) {
    EngineProcess engine;
    ASSERT_TRUE(startUci(engine));
    ASSERT_TRUE(sendToEngine(engine, "position startpos moves e2e4 e7e5\ngo infinite\n"));
    Lines seen = quietFor(engine, 600);
    EXPECT_FALSE(anyLineStarts(seen, "bestmove"));
    EXPECT_TRUE(anyLineStarts(seen, "info depth "));
    for (int i = 0; i < 3; ++i) {
        const auto asked = Clock::now();
        ASSERT_TRUE(sendToEngine(engine, "isready\n"));
        seen.clear();
        ASSERT_TRUE(readUntil(engine, lineStarting("readyok"), seen, 2000));
        EXPECT_LE(msSince(asked), 500);
        EXPECT_FALSE(anyLineStarts(seen, "bestmove"));
    }
    // A position and a go sent meanwhile wait for the running search's answer.
    const std::string move = bestMoveAfter(engine, "position startpos moves d2d4\ngo depth 2\nstop\n", seen);
    EXPECT_TRUE(isLegalIn(move, "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR[] w KQkq - 0 1")) << move;
    const std::string next = bestMoveAfter(engine, "", seen);
    EXPECT_TRUE(isLegalIn(next, "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR[] b KQkq - 0 1")) << next;
    quit(engine);
}

TEST(UciProtocol, PonderWaitsForPonderhitThenKeepsTheClock) {
    EngineProcess engine;
    ASSERT_TRUE(startUci(engine));
    ASSERT_TRUE(sendToEngine(engine, "setoption name Ponder value true\nposition startpos moves e2e4 e7e5\n"
                                     "go ponder wtime 3000 btime 3000\n"));
    Lines seen = quietFor(engine, 700);
    EXPECT_FALSE(anyLineStarts(seen, "bestmove")) << "no answer before the ponderhit";
    const auto hit = Clock::now();
    const std::string move = bestMoveAfter(engine, "ponderhit\n", seen, 3000);
    EXPECT_LE(msSince(hit), 1000) << "3 s on the clock allow a short search";
    EXPECT_TRUE(isLegalIn(move, "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR[] w KQkq - 0 1")) << move;
    // A miss: the ponder search is stopped and answered, then the real move is searched.
    ASSERT_TRUE(sendToEngine(engine, "position startpos moves e2e4 e7e5 g1f3 b8c6\ngo ponder wtime 3000 btime 3000\n"));
    EXPECT_FALSE(anyLineStarts(quietFor(engine, 300), "bestmove"));
    const std::string stopped = bestMoveAfter(engine, "stop\n", seen, 2000);
    EXPECT_TRUE(isLegalIn(stopped, "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R[] w KQkq - 2 3")) << stopped;
    // A search that ends by itself while pondering still waits: a mate in one is found at once.
    ASSERT_TRUE(sendToEngine(engine, "position fen " + DROP_MATE + "\ngo ponder wtime 3000 btime 3000\n"));
    EXPECT_FALSE(anyLineStarts(quietFor(engine, 400), "bestmove"));
    EXPECT_EQ(bestMoveAfter(engine, "ponderhit\n", seen, 2000), "N@f7");
    quit(engine);
}

TEST(UciProtocol, NewGameAndQuitDuringASearch) {
    EngineProcess engine;
    ASSERT_TRUE(startUci(engine));
    Lines seen;
    EXPECT_FALSE(bestMoveAfter(engine, "ucinewgame\nposition startpos\ngo depth 3\n", seen).empty());
    ASSERT_TRUE(sendToEngine(engine, "go infinite\n"));
    quietFor(engine, 200);
    ASSERT_TRUE(sendToEngine(engine, "quit\n"));
    ASSERT_TRUE(waitForEngineExit(engine, REPLY_TIMEOUT_MS));
    EXPECT_TRUE(WIFEXITED(engine.status) && WEXITSTATUS(engine.status) == 0);
    EXPECT_EQ(engineErrors(engine), "");
}

TEST(UciProtocol, EvaltermsReportsTheSetPositionAsTheConsoleDoes) {
    EngineProcess engine;
    ASSERT_TRUE(startUci(engine));
    Lines seen;
    ASSERT_TRUE(sendToEngine(engine, "position fen 4k3/8/8/8/8/8/8/R3K3[Nq] b - - 0 1\nsetoption name bcfactor "
                                     "value 4\nevalterms\nisready\n"));
    ASSERT_TRUE(readUntil(engine, lineStarting("readyok"), seen));
    // Lines that are not UCI's own come as info strings.
    const auto value = [&](const std::string& key) {
        const std::string prefix = "info string " + key;
        for (const std::string& line : seen)
            if (startsWith(line, prefix)) return line.substr(prefix.size());
        return std::string("missing");
    };
    // The rook sweeps c1 and d1 and its own king's e1 (a1 is not counted): 3 for white.
    EXPECT_EQ(value("term bcfactor "), "4 3");
    EXPECT_EQ(value("term rvalue "), "216 0");  // read from a set-up position: half a capture
    EXPECT_EQ(value("quiet "), "1");
    EXPECT_NE(value("eval "), "missing");
    EXPECT_NE(value("fixed "), "missing");
    quit(engine);
}
