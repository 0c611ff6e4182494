#include "driver/memory_commands.h"

#include "io/output.h"
#include "search/game_modes.h"
#include "search/learn.h"
#include "search/ttable.h"
#include "search/table_memory.h"

namespace {

// The engine must never be left without tables: a failed size gives way to the minimum.
void allocateOrFallBack(int64_t megabytes) {
    // A negative size reads as a huge one, which the allocation refuses.
    if (allocateTables(uint64_t(megabytes * BYTES_PER_MEGABYTE)) != 0) allocateTables(MIN_TABLE_BYTES);
}

}  // namespace

void hashCommand(const CommandWords& words) { allocateOrFallBack(readNumber(words.word[1])); }

// The interface's limit covers the whole engine; 6 MB of it are not tables.
void memoryCommand(const CommandWords& words) {
    constexpr int64_t OTHER_MEGABYTES = 6, MIN_MEGABYTES = 16;
    int64_t megabytes = int64_t(readNumber(words.word[1])) - OTHER_MEGABYTES;
    if (megabytes < MIN_MEGABYTES) {
        sendText("requested hash size too small, using default\n");
        megabytes = MIN_MEGABYTES;
    }
    allocateOrFallBack(megabytes);
}

// Once on, the tables hold the file and what was learned since; reading the file again
// would throw the new lessons away.
void learnCommand(const CommandWords&) {
    if (!gameModes.learningOn) loadLearnFile();
    gameModes.learningOn = 1;
    sendText("Learning is on.\n");
}
