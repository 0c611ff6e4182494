// The xboard protocol seen from outside: scripted exchanges with the program on
// pipes, its output compared line by line.

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/process.h"
#include "support/search_report.h"

namespace {

using Lines = std::vector<std::string>;

constexpr int REPLY_TIMEOUT_MS = 5000;
const std::string SYNC = "sync";
const std::string SYNC_REPLY = "Illegal move: sync";
// Stands for whichever move the engine chose; the line's format is still checked.
const std::string ENGINE_MOVE = "move <engine's choice>";

// The options of xboard's engine dialog come after the other features, before the end.
const Lines FEATURES = {
    "feature ping=1 setboard=1 draw=0 sigint=0 analyze=1 memory=1 smp=1 myname=\"Quorvanel\" "
    "variants=\"crazyhouse,bughouse\"",
    "feature option=\"Own book -check 1\"",
    "feature option=\"Learning -check 0\"",
    "feature option=\"rvalue -spin 216 -10000 10000\"",
    "feature option=\"nvalue -spin 154 -10000 10000\"",
    "feature option=\"bvalue -spin 179 -10000 10000\"",
    "feature option=\"qvalue -spin 337 -10000 10000\"",
    "feature option=\"checkext -spin 3 -100 100\"",
    "feature option=\"capext -spin 2 -100 100\"",
    "feature option=\"forceext -spin 2 -100 100\"",
    "feature option=\"nullreduct -spin 2 0 100\"",
    "feature option=\"nkfactor -spin 3 -1000 1000\"",
    "feature option=\"bcfactor -spin 6 -1000 1000\"",
    "feature option=\"defactor -spin 3 -1000 1000\"",
    "feature option=\"pvs -spin 1 0 1\"",
    "feature option=\"killers -spin 0 0 1\"",
    "feature option=\"lmr -spin 4 0 100\"",
    "feature option=\"nullgrow -spin 0 0 64\"",
    "feature option=\"rfp -spin 150 0 10000\"",
    "feature option=\"lmp -spin 3 0 1000\"",
    "feature option=\"qsevasion -spin 0 0 48\"",
    "feature option=\"qschecks -spin 0 0 2\"",
    "feature option=\"qstt -spin 0 0 1\"",
    "feature option=\"seeprune -spin 50 0 10000\"",
    "feature option=\"delta -spin 0 0 10000\"",
    "feature option=\"histsort -spin 1 0 1\"",
    "feature option=\"counter -spin 0 0 1\"",
    "feature option=\"conthist -spin 0 0 1\"",
    "feature option=\"lmrtable -spin 0 0 1000\"",
    "feature option=\"aspiration -spin 0 0 10000\"",
    "feature option=\"lmrthreat -spin 0 0 1000\"",
    "feature option=\"futility -spin 0 0 10000\"",
    "feature option=\"razor -spin 0 0 10000\"",
    "feature option=\"nulleval -spin 0 0 1\"",
    "feature option=\"nullmargin -spin 0 0 10000\"",
    "feature option=\"ttbucket -spin 0 0 4\"",
    "feature option=\"iir -spin 0 0 32\"",
    "feature option=\"kingdrop -spin 0 -1000 1000\"",
    "feature option=\"kingshelter -spin 0 -1000 1000\"",
    "feature option=\"kingholes -spin 8 -1000 1000\"",
    "feature option=\"kingpsq -spin 0 -1000 1000\"",
    "feature option=\"mobility -spin 0 -1000 1000\"",
    "feature option=\"dropsquares -spin 0 -1000 1000\"",
    "feature option=\"farpieces -spin 0 -1000 1000\"",
    "feature option=\"handbonus -spin 30 -1000 1000\"",
    "feature option=\"tempo -spin 40 -1000 1000\"",
    "feature option=\"dropchecks -spin 0 -1000 1000\"",
    "feature done=1",
};
const std::string HELLO = "tellics kibitz Hello from Quorvanel 4kR9 ";
const Lines GAME_END = {"tellics gameend1", "tellics gameend2", "tellics gameend3", "tellics gameend4"};
const std::string TABLES_16 = "Created 16777216 byte transposition table and 4194304 byte learn table.";
const std::string TABLES_32 = "Created 33554432 byte transposition table and 4194304 byte learn table.";
const std::string NO_MEMORY = "Not enough memory to make the transposition tables";
const std::string LEARN_FILE = "qv-4kR9.bin";
constexpr size_t LEARN_FILE_BYTES = 4194304;

Lines thenGameEnd(Lines lines) {
    lines.insert(lines.end(), GAME_END.begin(), GAME_END.end());
    return lines;
}

// Without pondering and with a shallow search, the engine answers at once and then waits.
const std::vector<std::string> QUICK_ENGINE = {"-easy", "-sd", "2"};

// An empty first line keeps the xboard interpreter and lets the banner out.
bool startPastBanner(EngineProcess& engine) {
    if (!startEngine(engine, QUICK_ENGINE) || !sendToEngine(engine, "\n")) return false;
    std::string line;
    return readLineStartingWith(engine, TABLES_16, REPLY_TIMEOUT_MS, line) && line == TABLES_16 &&
           readEngineLine(engine, REPLY_TIMEOUT_MS, line) && line.empty();
}

bool isSquareText(const std::string& text, size_t at) {
    return at + 1 < text.size() && text[at] >= 'a' && text[at] <= 'h' && text[at + 1] >= '1' && text[at + 1] <= '8';
}

// "move e2e4", "move e7e8q" or "move P@e4".
bool isEngineMoveLine(const std::string& line) {
    if (line.rfind("move ", 0) != 0) return false;
    const std::string move = line.substr(5);
    if (move.size() == 4 && move[1] == '@') return std::string("PRNBQ").find(move[0]) != std::string::npos && isSquareText(move, 2);
    if (move.size() != 4 && move.size() != 5) return false;
    if (!isSquareText(move, 0) || !isSquareText(move, 2)) return false;
    return move.size() == 4 || std::string("qrbn").find(move[4]) != std::string::npos;
}

// Everything printed in answer to text (one or more lines, sent in one write) and
// by the main-loop pass after it, without the search's reports. When a move of the
// engine is expected, it is awaited first, since the engine searches for it. The first
// sync reply follows the answers. The second sync must be taken by a later input poll
// than the first, so that the pass in between has run: it goes out a little after the
// first reply, when the poll that sent that reply has long returned.
Lines exchange(EngineProcess& engine, const std::string& text, bool awaitMove = false) {
    Lines output;
    if (!sendToEngine(engine, text + "\n")) return {"<engine gone>"};
    for (std::string line; awaitMove && (output.empty() || output.back() != ENGINE_MOVE);) {
        if (!readEngineLine(engine, REPLY_TIMEOUT_MS, line)) {
            output.push_back("<no move>");
            return output;
        }
        output.push_back(isEngineMoveLine(line) ? ENGINE_MOVE : line);
    }
    for (int round = 0; round < 2; ++round) {
        if (round > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!sendToEngine(engine, SYNC + "\n")) {
            output.push_back("<engine gone>");
            return output;
        }
        for (std::string line; line != SYNC_REPLY;) {
            if (!readEngineLine(engine, REPLY_TIMEOUT_MS, line)) {
                output.push_back("<no reply>");
                return output;
            }
            if (line != SYNC_REPLY) output.push_back(isEngineMoveLine(line) ? ENGINE_MOVE : line);
        }
    }
    return withoutSearchReports(output);
}

// "quit" says nothing more and ends the process normally.
void quitCleanly(EngineProcess& engine) {
    ASSERT_TRUE(sendToEngine(engine, "quit\n"));
    Lines rest;
    EXPECT_TRUE(readAllOutput(engine, REPLY_TIMEOUT_MS, rest));
    EXPECT_EQ(rest, Lines{});
    ASSERT_TRUE(waitForEngineExit(engine, REPLY_TIMEOUT_MS));
    ASSERT_TRUE(WIFEXITED(engine.status));
    EXPECT_EQ(WEXITSTATUS(engine.status), 0);
    EXPECT_EQ(engineErrors(engine), "");
}

struct Step {
    std::string send;
    Lines expected;
};
using Script = std::vector<Step>;

void runSteps(EngineProcess& engine, const Script& script) {
    for (const Step& step : script) {
        SCOPED_TRACE("sent \"" + step.send + "\"");
        const bool awaitMove =
            std::find(step.expected.begin(), step.expected.end(), ENGINE_MOVE) != step.expected.end();
        EXPECT_EQ(exchange(engine, step.send, awaitMove), step.expected);
    }
}

void runScript(const Script& script) {
    EngineProcess engine;
    ASSERT_TRUE(startPastBanner(engine));
    runSteps(engine, script);
    quitCleanly(engine);
}

struct NamedScript {
    const char* name;
    Script script;
};

void runScripts(const std::vector<NamedScript>& cases) {
    for (const NamedScript& c : cases) {
        SCOPED_TRACE(c.name);
        runScript(c.script);
    }
}

TEST(ProtocolGame, HandshakeAnnouncesFeaturesAndGameEndOnce) {
    runScript({
        {"xboard", GAME_END},
        {"protover 2", FEATURES},
        {"protover 1", FEATURES},
        {"xboard", {}},
    });
}

TEST(ProtocolGame, OnlyVariantOrResetStartsAGame) {
    runScripts({
        {"xboard, variant crazyhouse", {{"xboard", GAME_END}, {"variant crazyhouse", {HELLO}}, {"e2e4", {ENGINE_MOVE}}}},
        {"xboard, variant bughouse", {{"xboard", GAME_END}, {"variant bughouse", {HELLO}}, {"e2e4", {ENGINE_MOVE}}}},
        {"xboard, reset", {{"xboard", GAME_END}, {"reset", {HELLO}}, {"e2e4", {ENGINE_MOVE}}}},
        {"without xboard the greeting is a blank", {{"variant crazyhouse", {" "}}, {"e2e4", {ENGINE_MOVE}}}},
        {"new and go start nothing",
         {{"new", {}}, {"e2e4", {"Illegal move: e2e4"}}, {"go", {}}, {"e2e4", {"Illegal move: e2e4"}},
          {"reset", {" "}}, {"e2e4", {ENGINE_MOVE}}}},
        {"a new game restarts from the initial array",
         {{"variant crazyhouse", {" "}}, {"e2e4", {ENGINE_MOVE}}, {"variant crazyhouse", {" "}},
          {"e2e4", {ENGINE_MOVE}}}},
    });
}

TEST(ProtocolGame, MovesAreAcceptedOrRefusedWithTheWholeLine) {
    runScript({
        {"e2e4", {"Illegal move: e2e4"}},  // no game yet
        {"variant crazyhouse", {" "}},
        {"e2e5", {"Illegal move: e2e5"}},
        {"Q@e4", {"Illegal move: Q@e4"}},  // nothing in hand
        {"e7e5", {"Illegal move: e7e5"}},  // black's move on white's turn
        {"no such move", {"Illegal move: no such move"}},
        {"Result 1-0", {"Illegal move: Result 1-0"}},
        {"e2e4", {ENGINE_MOVE}},
    });
}

TEST(ProtocolGame, SidesFollowWhiteBlackAndGo) {
    runScripts({
        {"a move for the engine's side",
         {{"variant crazyhouse", {" "}},
          {"force", {}},
          // One write, so that the engine cannot move between the two lines.
          {"go\ne2e4", {"It is not your move", ENGINE_MOVE}},
          {"e7e5", {ENGINE_MOVE}},  // legal after any first move of white
          {"resign", {"1-0 {Black Resigns}"}}}},
        {"black to move, engine white",
         {{"variant crazyhouse", {" "}},
          {"black", {}},
          {"e2e4", {"Illegal move: e2e4"}},
          {"e7e5", {ENGINE_MOVE}},
          {"resign", {"1-0 {Black Resigns}"}}}},
        {"white to move, engine black",
         {{"variant crazyhouse", {" "}},
          {"force", {}},
          {"e2e4", {}},
          {"white", {}},
          {"go", {ENGINE_MOVE}},  // the engine plays the side to move: white once more
          {"resign", {"1-0 {Black Resigns}"}}}},
    });
}

TEST(ProtocolGame, UndoAndRemoveTakeMovesBack) {
    runScripts({
        {"in force mode",
         {{"variant crazyhouse", {" "}},
          {"force", {}},
          {"undo", {"Cannot undo move"}},
          {"remove", {"Cannot remove last move"}},
          {"e2e4", {}},
          {"remove", {"Cannot remove last move"}},
          {"e7e5", {}},
          {"g1f3", {}},
          {"undo", {}},
          {"g1f3", {}},  // legal again only if the knight went back
          {"remove", {}},
          {"e7e5", {}},  // black to move again, its pawn back on e7
          {"g1f3", {}},
          {"undo\nundo\nundo", {}},
          {"undo", {"Cannot undo move"}},
          {"e2e4", {}},
          {"go", {ENGINE_MOVE}},
          {"resign", {"0-1 {White Resigns}"}}}},
        {"in play",
         {{"variant crazyhouse", {" "}},
          {"e2e4", {ENGINE_MOVE}},
          {"undo", {ENGINE_MOVE}},  // the engine's turn again
          {"remove", {}},
          {"e2e4", {ENGINE_MOVE}}}},  // the pawn is back on e2
    });
}

TEST(ProtocolGame, ResultAndResignEndTheGame) {
    runScripts({
        {"xboard: the game-end lines once per game",
         {{"xboard", GAME_END},
          {"variant crazyhouse", {HELLO}},
          {"e2e4", {ENGINE_MOVE}},
          {"result 1-0 {White mates}", GAME_END},
          {"e2e4", {"Illegal move: e2e4"}},
          {"result 1-0", {}},
          {"reset", {HELLO}},
          {"resultfoo", GAME_END},
          {"e2e4", {"Illegal move: e2e4"}},
          {"variant bughouse", {HELLO}},
          {"resign", thenGameEnd({"0-1 {White Resigns}"})},
          {"e2e4", {"Illegal move: e2e4"}},
          {"variant crazyhouse", {HELLO}},
          {"black", {}},
          {"e7e5", {ENGINE_MOVE}},
          {"resign", thenGameEnd({"1-0 {Black Resigns}"})}}},
        {"without xboard only the result line",
         {{"variant crazyhouse", {" "}},
          {"resign", {"0-1 {White Resigns}"}},
          {"e2e4", {"Illegal move: e2e4"}},
          {"reset", {" "}},
          {"result 0-1 {Black wins}", {}},
          {"e2e4", {"Illegal move: e2e4"}}}},
    });
}

TEST(ProtocolGame, MatingMoveEndsTheGame) {
    struct Case {
        const char* moves;
        const char* mate;
        const char* result;
        const char* after;
    };
    const Case cases[] = {
        {"f2f3\ne7e5\ng2g4", "d8h4", "0-1 {Black Mates}", "e2e4"},
        {"e2e4\ne7e5\nf1c4\nb8c6\nd1h5\ng8f6", "h5f7", "1-0 {White Mates}", "a7a6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mate);
        runScript({
            {"xboard", GAME_END},
            {"variant crazyhouse", {HELLO}},
            {"force", {}},
            {c.moves, {}},
            {c.mate, thenGameEnd({c.result})},
            {c.after, {std::string("Illegal move: ") + c.after}},
            {"go", {}},
        });
    }
}

TEST(ProtocolGame, OnlyCrazyhouseCapturesFillTheHand) {
    const struct {
        const char* variant;
        Lines dropReply;
    } cases[] = {{"crazyhouse", {}}, {"bughouse", {"Illegal move: P@e4"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        runScript({
            {std::string("variant ") + c.variant, {" "}},
            {"force", {}},
            {"e2e4\nd7d5\ne4d5\nd8d5", {}},
            {"P@e4", c.dropReply},
        });
    }
}

// What a GUI sends in normal play must never read as a refused move.
TEST(ProtocolGame, ProtocolCommandsAnswerAsExpected) {
    const std::string quiet =
        "beep\nrandom\nbogus\ndraw\nlevel 40 5 0\nzchall\nname someone\nset a b\niset a b\n"
        "accepted san\npost\ncomputer\nnopost\nst 10\nrejected usermove\nhint\nbk\nics freechess.org\n"
        "pause\nresume\nnew\naccept\nhard\neasy\nsd 3\nqvalue 900\ntime 6000\notim 5000\n"
        "rating 2000 1900\n.\n";
    runScript({
        {quiet, {}},
        {"ping 5", {"pong 5"}},
        {"tellics kibitz hello there", {"", "tellics kibitz"}},
        {"variant crazyhouse", {" "}},
        // Its "new" ends the game: the next one starts with its variant.
        {quiet + "variant crazyhouse", {" "}},
        {"e2e4", {ENGINE_MOVE}},
    });
}

TEST(ProtocolGame, TableSizeCommandsReportTheirTables) {
    runScript({
        {"hash 32", {TABLES_32, ""}},
        {"hash 48", {TABLES_32, ""}},  // rounded down to a power of two entries
        {"hash 16", {TABLES_16, ""}},
        {"hash 1",
         {"The transposition table size 1048576 is too small, must be at least 16777216 bytes", TABLES_16, ""}},
        {"hash -5", {NO_MEMORY, TABLES_16, ""}},
        {"memory 64", {TABLES_32, ""}},
        {"memory 22", {TABLES_16, ""}},
        {"memory 21", {"requested hash size too small, using default", TABLES_16, ""}},
        {"memory 20", {"requested hash size too small, using default", TABLES_16, ""}},
        {"memory 2000000000", {NO_MEMORY, TABLES_16, ""}},
        {"variant crazyhouse", {" "}},
        {"e2e4", {ENGINE_MOVE}},
    });
}

std::set<std::string> directoryEntries(const std::string& directory) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

const std::set<std::string> FILES_AFTER_LEARNING = {"home", "stderr.txt", "qv-4kR9.txt", LEARN_FILE};

TEST(ProtocolGame, LearnFileIsCreatedAndOnlyDecidedCrazyhouseGamesTeach) {
    EngineProcess engine;
    ASSERT_TRUE(startPastBanner(engine));
    runSteps(engine, {
                         {"learn", {"Created empty learn file.", "", "Learning is on."}},
                         {"learn", {"Learning is on."}},
                         {"variant bughouse", {" "}},
                         {"force", {}},
                         {"e2e4\ne7e5", {}},
                         {"result 0-1", {}},
                         {"variant crazyhouse", {" "}},
                         {"force", {}},
                         {"e2e4\ne7e5", {}},
                         {"result 1/2-1/2", {}},
                     });
    quitCleanly(engine);
    const std::string file = readWholeFile(engine.directory + "/" + LEARN_FILE);
    ASSERT_EQ(file.size(), LEARN_FILE_BYTES);
    EXPECT_EQ(file, std::string(LEARN_FILE_BYTES, '\0'));
    EXPECT_EQ(directoryEntries(engine.directory), FILES_AFTER_LEARNING);
}

struct LearnedEntry {
    bool whiteToMove;
    int16_t score;
    bool operator==(const LearnedEntry&) const = default;
    bool operator<(const LearnedEntry& other) const { return score < other.score; }
};

void PrintTo(const LearnedEntry& e, std::ostream* out) {
    *out << (e.whiteToMove ? "white " : "black ") << e.score;
}

// The entries of a learn file that are not all zero, by score. Each 32-byte record
// holds the white-to-move entry and then the black-to-move one.
std::vector<LearnedEntry> learnedEntries(const std::string& file) {
    constexpr size_t ENTRY_BYTES = 16, SCORE_OFFSET = 12;
    std::vector<LearnedEntry> entries;
    for (size_t at = 0; at + ENTRY_BYTES <= file.size(); at += ENTRY_BYTES) {
        if (file.compare(at, ENTRY_BYTES, std::string(ENTRY_BYTES, '\0')) == 0) continue;
        const auto low = static_cast<uint8_t>(file[at + SCORE_OFFSET]);
        const auto high = static_cast<uint8_t>(file[at + SCORE_OFFSET + 1]);
        entries.push_back({at / ENTRY_BYTES % 2 == 0, static_cast<int16_t>(low | high << 8)});
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

TEST(ProtocolGame, LearningIsKeptAcrossRestartAndReallocation) {
    std::string taught;
    std::string directory;
    {
        EngineProcess engine;
        ASSERT_TRUE(startPastBanner(engine));
        runSteps(engine, {
                             {"learn", {"Created empty learn file.", "", "Learning is on."}},
                             // A rating far below the opponent's, clamped to 500 below: 120 + 100.
                             {"rating 1500 2600", {}},
                             {"variant crazyhouse", {" "}},
                             {"force", {}},
                             {"e2e4\ne7e5\ng1f3\nb8c6", {}},
                             {"result 0-1 {White resigns}", {}},
                         });
        quitCleanly(engine);
        taught = readWholeFile(engine.directory + "/" + LEARN_FILE);
        ASSERT_EQ(taught.size(), LEARN_FILE_BYTES);
        // The lesson of 220 goes to the positions white had to move in, halving toward
        // the start of the game (d = 5 plies), and then every score loses a hundredth.
        EXPECT_EQ(learnedEntries(taught), (std::vector<LearnedEntry>{{true, 109}, {true, 218}}));
        EXPECT_EQ(directoryEntries(engine.directory), FILES_AFTER_LEARNING);
        directory = engine.directory;
        engine.directory.clear();  // kept for the second run
    }
    EngineProcess engine;
    engine.directory = directory;
    ASSERT_TRUE(startPastBanner(engine));
    // What the file held and what this run learned are both kept through new tables: the
    // second lesson of 120 goes to the initial position (d = 3 plies), which held 109, and
    // every score loses a hundredth again.
    runSteps(engine, {
                         {"learn", {"Learning is on."}},
                         {"variant crazyhouse", {" "}},
                         {"force", {}},
                         {"d2d4\nd7d5", {}},
                         {"result 0-1", {}},
                         {"hash 32", {TABLES_32, ""}},
                     });
    quitCleanly(engine);
    EXPECT_EQ(learnedEntries(readWholeFile(engine.directory + "/" + LEARN_FILE)),
              (std::vector<LearnedEntry>{{true, 216}, {true, 227}}));
    EXPECT_EQ(directoryEntries(engine.directory), FILES_AFTER_LEARNING);
}

// Partner messages and holdings reports.

const Lines GREETING = {
    "tellics ptell Hi.  Thanks for being my partner.  Tell me \"help\" for the commands I understand and "
    "please visit https://quorvanel.org/",
    "tellics set formula f4 && f1 ",
    "tellics unseek",
};
const std::string PARTNER_GONE = "tellics set formula f4 && f2";

TEST(ProtocolPartner, PartnerHandleIsGreetedOnce) {
    runScript({
        {"partner alice", GREETING},
        {"partner alice", {}},
        {"partner \abob", GREETING},
        {"partner bob", {}},  // stored without the bell
        {"partner", {PARTNER_GONE}},
        {"partner bob", GREETING},
    });
}

TEST(ProtocolPartner, PartnerMessagesAreAnswered) {
    runScript({
        {"ptell help SIT", {"tellics ptell sit means to sit, go means to stop sitting. "}},
        {"ptell help nothing", {"tellics ptell Sorry I don't have help on nothing"}},
        {"ptell foo bar", {"tellics ptell Sorry , I didn't understand foo bar"}},
        {"ptell OK,x y", {}},
        {"ptell xSorryx y", {}},
        {"ptell hi", {"tellics ptell hi!"}},
        {"ptell HELLO", {}},  // a greeting is answered once a game
        {"ptell foo baz", {}},  // and so is a first word not understood
        {"ptell flag", {"tellics flag"}},
        {"ptell ABORT", {"tellics abort"}},
        {"ptell help INTRO", {GREETING[0]}},
        {"ptell FROZEN", {}},
        {"ptell Sitting", {}},
        {"ptell cancel", {}},
        {"ptell GO", {}},
        {"ptell e7e5", {}},
        {"ptell hiya", {}},
        // During a crazyhouse game only help is understood, and the rest is ignored.
        {"variant crazyhouse", {" "}},
        {"ptell sit", {}},
        {"ptell foo bar", {}},
        {"ptell help abort", {"tellics ptell Use abort to make me offer or accept an abort request"}},
        {"e2e4", {ENGINE_MOVE}},
        {"variant bughouse", {" "}},
        {"ptell sit", {"tellics ptell sitting"}},
        // A new game talks afresh.
        {"ptell foo bar", {"tellics ptell Sorry , I didn't understand foo bar"}},
        {"ptell Hello!", {"tellics ptell hi!"}},
    });
}

TEST(ProtocolPartner, PartnerHoldsBackTheGameEndLines) {
    runScript({
        {"partner alice", GREETING},
        {"xboard", {}},
        {"variant crazyhouse", {HELLO}},
        {"resign", {"0-1 {White Resigns}"}},
        {"partner", thenGameEnd({PARTNER_GONE})},
    });
}

TEST(ProtocolPartner, HoldingReportsSetTheHandsInBughouseOnly) {
    const struct {
        const char* variant;
        const char* report;
        Lines dropReply;
    } cases[] = {
        {"bughouse", "holding [Q] []", {}},
        {"bughouse", "holding [q] []", {}},  // the group, not the letter case, names the side
        {"bughouse", "holding [] [Q]", {"Illegal move: Q@e4"}},
        {"bughouse", "holding [QK] []", {"Illegal move: Q@e4"}},
        {"bughouse", "holding [PPq] [n]", {}},
        {"bughouse", "holding [PK] []", {"Illegal move: Q@e4"}},
        {"bughouse", "holding [Q] [", {"Illegal move: Q@e4"}},
        {"bughouse", "holding [Q [n]", {"Illegal move: Q@e4"}},
        {"bughouse", "holding [Q] []\nholding [] []", {"Illegal move: Q@e4"}},
        {"crazyhouse", "holding [Q] []", {"Illegal move: Q@e4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variant) + ": " + c.report);
        runScript({
            {std::string("variant ") + c.variant, {" "}},
            {"force", {}},
            {c.report, {}},
            {"Q@e4", c.dropReply},
        });
    }
}

}  // namespace
