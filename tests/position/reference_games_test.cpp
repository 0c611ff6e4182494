// The move sequences of the perft reference files are real games checked by another engine;
// replaying them exercises make and unmake on positions nobody wrote by hand.

#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "support/checked_play.h"
#include "support/consistency.h"
#include "support/engine_fixture.h"

namespace {

struct ReferenceGame {
    std::string variant, moves, holdings;
};

// One game per position id; the lines of a position differ only in depth.
std::map<std::string, ReferenceGame> readReferenceGames(const std::string& path) {
    std::map<std::string, ReferenceGame> games;
    // A file that cannot be opened fails the first read, so the result is an empty map and the
    // caller's size check reports it.
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id, variant, moves, holdings;
        std::getline(fields, id, '\t');
        std::getline(fields, variant, '\t');
        std::getline(fields, moves, '\t');
        std::getline(fields, holdings, '\t');
        // The part of the id before -d is the key: abc-d1 and abc-d4 both land on abc, and the
        // later line overwrites the earlier one. Without -d, find gives npos and the whole id is
        // kept.
        games[id.substr(0, id.find("-d"))] = {variant, moves, holdings};
    }
    return games;
}

int handCount(const std::string& group, char letter) {
    int n = 0;
    // Setting bit 0x20 folds ASCII capitals to lower case, so letter must be passed in lower case;
    // brackets and spaces never match a letter.
    for (char c : group) n += (c | 0x20) == letter;
    return n;
}

void replayChecked(const ReferenceGame& game, const std::string& id) {
    const bool bughouse = game.variant == "bughouse";
    auto p = startPosition(bughouse ? Rules::BUGHOUSE : Rules::CRAZYHOUSE);
    int32_t capturedIntoHand = 0;
    for (const std::string& word : splitWords(game.moves)) {
        const Move m = parseTestMove(*p, word);
        ASSERT_TRUE(isMove(m)) << id << " " << word;
        playChecked(*p, m, capturedIntoHand, id + " " + word);
        // A fatal assertion inside playChecked leaves only that function, so the replay has to
        // stop itself here.
        if (::testing::Test::HasFatalFailure()) return;
    }
    if (!bughouse) return;
    const size_t split = game.holdings.find("] [");
    ASSERT_NE(split, std::string::npos) << id;
    // For "[PN] [q]" the split is at 3: white gets "[PN" and black gets "] [q]", whose leading
    // brackets count as nothing.
    const std::string white = game.holdings.substr(0, split), black = game.holdings.substr(split);
    for (PieceType t = PAWN; t <= QUEEN; ++t) {
        // Indexed by piece type, so the letters must follow the enum's numeric order; the blank
        // fills index 0.
        const char letter = " prnbq"[t];
        p->setHoldings(WHITE, t, handCount(white, letter));
        p->setHoldings(BLACK, t, handCount(black, letter));
    }
    EXPECT_EQ(checkConsistency(*p), "") << id << " with holdings " << game.holdings;
}

} // namespace

TEST(ReferenceGames, EveryGameReplaysConsistently) {
    for (const char* file : {"/crazyhouse.tsv", "/bughouse.tsv"}) {
        const auto games = readReferenceGames(std::string(QV_PERFT_DIR) + file);
        ASSERT_GT(games.size(), 30u) << "reference file missing: " << QV_PERFT_DIR << file;
        for (const auto& [id, game] : games) {
            replayChecked(game, id);
            ASSERT_FALSE(HasFatalFailure());
        }
    }
}
