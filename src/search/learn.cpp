#include "search/learn.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "io/build_tag.h"
#include "io/output.h"
#include "search/game_modes.h"
#include "search/ttable.h"

// The file holds raw entry images, which are little-endian by definition.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr int NAME_SIZE = 64;

void learnFileName(char* name) { std::snprintf(name, NAME_SIZE, "qv-%s.bin", BUILD_TAG); }

// A learned score saturates instead of wrapping, whatever a foreign file held.
int16_t addToScore(int16_t score, int32_t delta) {
    const int32_t sum = score + delta;
    return int16_t(sum > INT16_MAX ? INT16_MAX : sum < INT16_MIN ? INT16_MIN : sum);
}

bool writeLearnRecords(FILE* file) {
    for (uint64_t i = 0; i <= learnMask; ++i)
        for (int c = 0; c < 2; ++c)
            if (std::fwrite(&learnTable[c][i], sizeof(TTEntry), 1, file) != 1) return false;
    return true;
}

}  // namespace

int32_t learnProbe(const Position& p) {
    if (!gameModes.learningOn || p.rules != Rules::CRAZYHOUSE || !learnTable[p.sideToMove]) return 0;
    const TTEntry& e = learnTable[p.sideToMove][p.hashKey & learnMask];
    return entryMatches(e, p.hashKey) ? e.score / 10 : 0;
}

void loadLearnFile() {
    if (!learnTable[WHITE] || !learnTable[BLACK]) return;
    char name[NAME_SIZE];
    learnFileName(name);
    FILE* file = std::fopen(name, "rb");
    if (!file) {
        saveLearnFile();
        sendText("Created empty learn file.\n\n");
        file = std::fopen(name, "rb");
        if (!file) return;
    }
    // Read through a copy: a part of an entry at the end of a short file must not land in the table.
    TTEntry entry;
    for (uint64_t i = 0; i <= learnMask; ++i) {
        if (std::fread(&entry, sizeof entry, 1, file) != 1) break;
        learnTable[WHITE][i] = entry;
        if (std::fread(&entry, sizeof entry, 1, file) != 1) break;
        learnTable[BLACK][i] = entry;
    }
    std::fclose(file);
}

namespace {

// Writes the records, flushed to the disk; closes the file either way.
bool writeAndClose(FILE* file, int descriptor) {
    bool written = writeLearnRecords(file) && std::fflush(file) == 0 && fsync(descriptor) == 0;
    return std::fclose(file) == 0 && written;
}

// Written into a file without a name, which vanishes with the process if the save is cut
// short, and given its name only once complete: directly when there is no file yet, else
// under a temporary name renamed over the old file, which a kill between the two calls
// alone could leave behind. False only where the system makes no such files.
bool saveThroughUnnamedFile(const char* name) {
    const int descriptor = open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (descriptor < 0) return errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL;
    fchmod(descriptor, 0644);
    FILE* file = fdopen(descriptor, "wb");
    if (!file) {
        close(descriptor);
        return true;
    }
    char self[64], temporary[NAME_SIZE + 32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", descriptor);
    std::snprintf(temporary, sizeof temporary, "%s.%ld", name, long(getpid()));
    const bool written = writeLearnRecords(file) && std::fflush(file) == 0 && fsync(descriptor) == 0;
    if (written && linkat(AT_FDCWD, self, AT_FDCWD, name, AT_SYMLINK_FOLLOW) != 0 && errno == EEXIST) {
        unlink(temporary);
        if (linkat(AT_FDCWD, self, AT_FDCWD, temporary, AT_SYMLINK_FOLLOW) == 0 && std::rename(temporary, name) != 0)
            unlink(temporary);
    }
    std::fclose(file);
    return true;
}

// Written beside the old file and renamed over it, so that a kill or a full disk during the
// write leaves the previous file intact; a kill leaves the temporary file too, named by
// this process's number as the unnamed route's is, for the next start to remove.
void saveThroughTemporaryFile(const char* name) {
    char temporary[NAME_SIZE + 32];
    std::snprintf(temporary, sizeof temporary, "%s.%ld", name, long(getpid()));
    const int descriptor = open(temporary, O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    if (descriptor < 0) return;
    fchmod(descriptor, 0644);
    FILE* file = fdopen(descriptor, "wb");
    if (!file) {
        close(descriptor);
        unlink(temporary);
        return;
    }
    if (!writeAndClose(file, descriptor) || std::rename(temporary, name) != 0) unlink(temporary);
}

// The number of the process a name of the learn file's, a dot and digits belongs to; 0
// for any other name.
long saverOf(const char* file, const char* name) {
    const size_t length = strlen(name);
    if (strncmp(file, name, length) != 0 || file[length] != '.') return 0;
    const char* digits = file + length + 1;
    const size_t count = strlen(digits);
    if (count == 0 || count > 9 || strspn(digits, "0123456789") != count) return 0;
    return std::atol(digits);
}

}  // namespace

void removeStaleLearnSaves() {
    char name[NAME_SIZE];
    learnFileName(name);
    DIR* directory = opendir(".");
    if (!directory) return;
    while (const dirent* entry = readdir(directory)) {
        const long saver = saverOf(entry->d_name, name);
        // A save still running, in this process or another, keeps its file.
        if (saver > 0 && saver != long(getpid()) && kill(pid_t(saver), 0) != 0 && errno == ESRCH)
            unlink(entry->d_name);
    }
    closedir(directory);
}

// The file is replaced whole or not at all.
void saveLearnFile() {
    if (!learnTable[WHITE] || !learnTable[BLACK]) return;
    removeStaleLearnSaves();
    char name[NAME_SIZE];
    learnFileName(name);
    if (!saveThroughUnnamedFile(name)) saveThroughTemporaryFile(name);
}

void learnFromResult(Position& game, int32_t delta) {
    // The engine's own verdict during the game was the opposite: trust the lesson less.
    if ((decisivePly > 0 && delta < 0) || (decisivePly < 0 && delta > 0)) delta /= 3;
    int32_t d = std::abs(decisivePly);
    if (d == 0) d = game.ply;
    decisivePly = d;
    // Below two plies the fading divisor would be 0; 1 gives the whole lesson to the last position.
    const int32_t fade = d / 2 > 0 ? d / 2 : 1;
    const bool haveTables = learnTable[WHITE] && learnTable[BLACK];
    while (game.undoMove() == 0) {
        // As the game's own undo does, so the table ages back with the positions.
        ttAge = (ttAge + 7) % 8;
        if (!haveTables || game.ply > d || game.sideToMove == game.engineColour) continue;
        TTEntry& e = learnTable[game.sideToMove][game.hashKey & learnMask];
        e.keyCheck = keyCheckOf(game.hashKey);
        e.keyCheckHigh = keyCheckHighOf(game.hashKey);
        e.score = addToScore(e.score, delta);
        delta -= delta / fade;
    }
    if (!haveTables) return;
    // Old lessons fade by a hundredth with every game taught.
    for (int c = 0; c < 2; ++c)
        for (uint64_t i = 0; i <= learnMask; ++i) {
            int16_t& score = learnTable[c][i].score;
            score = int16_t(score - score / 100);
        }
}
