#include "search/table_memory.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdint>
#include <cstdlib>

#include "io/memory_budget.h"
#include "io/output.h"
#include "search/ttable.h"

namespace {

// A bucket of entries fills one cache line only when the table starts on one. The blocks
// as allocated, for freeing; zero-filled by calloc so a huge table stays untouched.
constexpr uint64_t CACHE_LINE_BYTES = 64;
void* allocatedBlocks[2];

TTEntry* allocateTable(uint64_t entries, int c) {
    allocatedBlocks[c] = std::calloc(entries * sizeof(TTEntry) + CACHE_LINE_BYTES, 1);
    if (!allocatedBlocks[c]) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(allocatedBlocks[c]);
    const uintptr_t aligned = (start + CACHE_LINE_BYTES - 1) & ~uintptr_t(CACHE_LINE_BYTES - 1);
    return reinterpret_cast<TTEntry*>(aligned);
}

void releaseTranspositionTables() {
    for (int c = 0; c < 2; ++c) {
        std::free(allocatedBlocks[c]);
        allocatedBlocks[c] = nullptr;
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

// The tables may take what the memory budget leaves after an eighth of it, and at least
// 64 MiB, for the rest of the engine and whatever else the limit covers. Beyond it the
// allocation would succeed, untouched, and the first clearing be killed by the kernel.
bool fitsTheMemoryBudget(uint64_t tableBytes) {
    constexpr uint64_t RESERVE_BYTES = uint64_t(64) << 20;
    if (tableBytes <= MIN_TABLE_BYTES) return true;  // the engine cannot do with less
    const uint64_t budget = memoryBudget();
    const uint64_t reserve = std::max(budget / 8, RESERVE_BYTES);
    return budget > reserve && tableBytes <= budget - reserve;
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
    if (sizeBytes <= MAX_TABLE_BYTES && learnTablesMade && fitsTheMemoryBudget(entries * 32))
        for (int c = 0; c < 2; ++c) ttTable[c] = allocateTable(entries, c);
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
