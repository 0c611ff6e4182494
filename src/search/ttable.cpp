#include "search/ttable.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "driver/console.h"

TTEntry* ttTable[2];
TTEntry* learnTable[2];
uint64_t ttEntries;
uint64_t ttMask;
uint64_t learnMask;
int32_t ttAge;
int64_t ttHits;
int64_t ttWrites;
int32_t decisivePly;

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
    for (int c = 0; c < 2; ++c) learnTable[c] = static_cast<TTEntry*>(std::calloc(LEARN_ENTRIES, sizeof(TTEntry)));
    for (int c = 0; c < 2; ++c) ttTable[c] = static_cast<TTEntry*>(std::calloc(entries, sizeof(TTEntry)));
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
    return 0;
}

// Wiping the check fields and back-dating the age makes every entry stale and unmatched.
void ttClear() {
    const uint8_t oldAge = uint8_t(ttAge == 0 ? 7 : ttAge - 1);
    for (int c = 0; c < 2; ++c) {
        if (!ttTable[c]) continue;
        for (uint64_t i = 0; i < ttEntries; ++i) {
            TTEntry& e = ttTable[c][i];
            e.keyCheck = 0;
            e.keyCheckHigh = 0;
            e.flags = uint8_t((e.flags & 0x0F) | (oldAge << 4));
        }
    }
}
