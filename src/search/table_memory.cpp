#include "search/table_memory.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "io/output.h"
#include "search/ttable.h"

namespace {

void releaseTranspositionTables() {
    for (int c = 0; c < 2; ++c) {
        std::free(ttTable[c]);
        ttTable[c] = nullptr;
    }
    ttEntries = ttMask = 0;
}

// Of fixed size, made once and kept for the life of the process: what a game taught must
// survive every later "hash" and "memory" until "quit" saves it.
bool haveLearnTables() {
    for (int c = 0; c < 2; ++c)
        if (!learnTable[c]) learnTable[c] = static_cast<TTEntry*>(std::calloc(LEARN_ENTRIES, sizeof(TTEntry)));
    if (!learnTable[0] || !learnTable[1]) return false;
    learnMask = LEARN_ENTRIES - 1;
    return true;
}

uint64_t largestPowerOfTwoAtMost(uint64_t n) {
    uint64_t p = 1;
    while (p <= n / 2) p *= 2;
    return p;
}

} // namespace

int allocateTables(uint64_t sizeBytes) {
    char text[160];
    releaseTranspositionTables();
    if (sizeBytes < MIN_TABLE_BYTES) {
        std::snprintf(text, sizeof text,
                      "The transposition table size %" PRIu64 " is too small, must be at least %" PRIu64 " bytes\n",
                      sizeBytes, MIN_TABLE_BYTES);
        sendText(text);
        sizeBytes = MIN_TABLE_BYTES;
    }
    const uint64_t entries = largestPowerOfTwoAtMost(sizeBytes / 32);
    const bool learnTablesMade = haveLearnTables();
    if (sizeBytes <= MAX_TABLE_BYTES && learnTablesMade)
        for (int c = 0; c < 2; ++c) ttTable[c] = static_cast<TTEntry*>(std::calloc(entries, sizeof(TTEntry)));
    if (!learnTable[0] || !learnTable[1] || !ttTable[0] || !ttTable[1]) {
        sendText("Not enough memory to make the transposition tables\n");
        releaseTranspositionTables();
        return -1;
    }
    ttEntries = entries;
    ttMask = entries - 1;
    std::snprintf(text, sizeof text, "Created %" PRIu64 " byte transposition table and %" PRIu64 " byte learn table.\n\n",
                  ttEntries * 32, LEARN_ENTRIES * 32);
    sendText(text);
    return 0;
}
