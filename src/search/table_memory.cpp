#include "search/table_memory.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "io/output.h"
#include "search/game_modes.h"
#include "search/learn.h"
#include "search/ttable.h"

namespace {

void releaseTables() {
    for (int c = 0; c < 2; ++c) {
        std::free(ttTable[c]);
        std::free(learnTable[c]);
        ttTable[c] = learnTable[c] = nullptr;
    }
    ttEntries = ttMask = learnMask = 0;
}

uint64_t largestPowerOfTwoAtMost(uint64_t n) {
    uint64_t p = 1;
    while (p <= n / 2) p *= 2;
    return p;
}

} // namespace

int allocateTables(uint64_t sizeBytes) {
    char text[160];
    releaseTables();
    if (sizeBytes < MIN_TABLE_BYTES) {
        std::snprintf(text, sizeof text,
                      "The transposition table size %" PRIu64 " is too small, must be at least %" PRIu64 " bytes\n",
                      sizeBytes, MIN_TABLE_BYTES);
        sendText(text);
        sizeBytes = MIN_TABLE_BYTES;
    }
    const uint64_t entries = largestPowerOfTwoAtMost(sizeBytes / 32);
    if (sizeBytes <= MAX_TABLE_BYTES) {
        for (int c = 0; c < 2; ++c)
            learnTable[c] = static_cast<TTEntry*>(std::calloc(LEARN_ENTRIES, sizeof(TTEntry)));
        for (int c = 0; c < 2; ++c) ttTable[c] = static_cast<TTEntry*>(std::calloc(entries, sizeof(TTEntry)));
    }
    if (!learnTable[0] || !learnTable[1] || !ttTable[0] || !ttTable[1]) {
        sendText("Not enough memory to make the transposition tables\n");
        releaseTables();
        return -1;
    }
    ttEntries = entries;
    ttMask = entries - 1;
    learnMask = LEARN_ENTRIES - 1;
    std::snprintf(text, sizeof text, "Created %" PRIu64 " byte transposition table and %" PRIu64 " byte learn table.\n\n",
                  ttEntries * 32, LEARN_ENTRIES * 32);
    sendText(text);
    // New learn tables are empty; without this, the next save would wipe the file.
    if (gameModes.learningOn) loadLearnFile();
    return 0;
}
