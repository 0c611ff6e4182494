// A learn file: loaded with learning on, a few moves searched against what it holds, a
// result taught, and the tables saved and loaded again, which must give them back whole.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/sandbox.h"
#include "io/build_tag.h"
#include "search/game_modes.h"
#include "search/learn.h"
#include "search/ttable.h"

namespace {

const std::string FILE_NAME = std::string("qv-") + BUILD_TAG + ".bin";

// learnMask is one less than the number of entries per colour, so each of the two tables is
// learnMask + 1 entries long.
void clearLearnTables() {
    for (int c = 0; c < 2; ++c) std::memset(learnTable[c], 0, (learnMask + 1) * sizeof(TTEntry));
}

// Copies the tables, WHITE's entries first and then BLACK's, into one vector of 2 * (learnMask +
// 1) entries, which keeps its contents when the tables are cleared.
std::vector<TTEntry> learnTables() {
    std::vector<TTEntry> entries(learnTable[WHITE], learnTable[WHITE] + learnMask + 1);
    entries.insert(entries.end(), learnTable[BLACK], learnTable[BLACK] + learnMask + 1);
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enterSandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startSandboxGame(Rules::CRAZYHOUSE);
    clearLearnTables();
    writeSandboxFile(FILE_NAME, data, size);
    // Set after startSandboxGame, whose restoring of the start records would otherwise undo it.
    gameModes.learningOn = 1;
    {
        const InSandboxDirectory here;
        loadLearnFile();
    }
    playScript({"e2e4", "d2d4", "g1f3"});
    // An input of odd length teaches 120, one of even length -120, so both signs are reached.
    learnFromResult(gamePosition, size % 2 ? 120 : -120);
    requireConsistentGame("teaching the result");
    if (gamePosition.ply != 1) requireNoFaults("teaching left the game short of its start\n", "teaching");
    const std::vector<TTEntry> taught = learnTables();
    {
        const InSandboxDirectory here;
        saveLearnFile();
        // Without this the entries still in memory would pass the comparison even if the load
        // brought nothing back.
        clearLearnTables();
        loadLearnFile();
    }
    if (std::memcmp(taught.data(), learnTables().data(), taught.size() * sizeof(TTEntry)) != 0)
        requireNoFaults("the saved tables load otherwise\n", "saving and loading");
    return 0;
}
