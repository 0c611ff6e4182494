/*
 * Ranks quiet moves by how often they, or the same move after the same recent moves, have cut off
 * before. A cut goes through recordQuietCut into the thread's tables, and quietScore sums those
 * entries again at later nodes. For each node startPicking must run before pickNext, which hands
 * out list indices and leaves the list itself untouched. The position passed in must stand before
 * the move concerned, because its side to move and its last moves index the tables.
 */
#include "search/quiet_order.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "search/search_params.h"
#include "search/search_thread.h"

namespace {

inline int origin(Move m) { return isDrop(m) ? 64 + movedPiece(m) : moveFrom(m); }

// The move made `back` plies before p, or NO_MOVE before the game's start or for a null move.
inline Move earlierMove(const Position& p, int back) { return p.ply >= back ? p.moves[p.ply - back] : NO_MOVE; }

// Record is SearchThread, const or not, so that the entry is as writable as the record.
template <typename Record>
inline auto continuationEntry(Record& t, const Position& p, int back, Move m) -> decltype(&t.continuationHistory[0][0][0][0][0][0]) {
    const Move e = earlierMove(p, back);
    if (!isMove(e)) return nullptr;
    // One move back is the opponent's, two back the mover's own; the side is that of m in both.
    return &t.continuationHistory[back - 1][p.sideToMove][movedPiece(e)][moveTo(e)][movedPiece(m)][moveTo(m)];
}

// Most nodes cut after a few moves: pick those by a scan, sort only what is left after.
constexpr int PICKS_BEFORE_SORTING = 3;
constexpr int64_t INDEX_SPAN = 1 << 16;

}  // namespace

void clearQuietOrder(SearchThread& t) {
    std::memset(t.butterflyHistory, 0, sizeof t.butterflyHistory);
    std::memset(t.continuationHistory, 0, sizeof t.continuationHistory);
    for (auto& side : t.counterMoves)
        for (auto& piece : side)
            for (Move& m : piece) m = NO_MOVE;
}

// The cap is reached at depth 32, eight plies.
int32_t historyBonus(int32_t depth) { return std::min(2 * depth * depth, 2048); }

void applyGravity(int16_t& entry, int32_t bonus) {
    const int32_t h = entry;
    // From 8192 a bonus of 2048 adds 2048 - 1024 = 1024, from 16384 nothing. The entry fits its 16
    // bits only while the bonus itself stays within HISTORY_LIMIT.
    entry = int16_t(h + bonus - h * std::abs(bonus) / HISTORY_LIMIT);
}

int32_t quietScore(const SearchThread& t, const Position& p, Move m) {
    int32_t s = t.butterflyHistory[p.sideToMove][origin(m)][moveTo(m)];
    if (searchParams.conthist != 0)
        for (int back = 1; back <= 2; ++back)
            if (const int16_t* e = continuationEntry(t, p, back, m)) s += *e;
    return s;
}

Move counterMoveIn(const SearchThread& t, const Position& p) {
    const Move e = earlierMove(p, 1);
    return isMove(e) ? t.counterMoves[p.sideToMove][movedPiece(e)][moveTo(e)] : NO_MOVE;
}

void recordQuietCut(SearchThread& t, const Position& p, Move cut, int32_t depth, const Move* tried, int count) {
    const int32_t bonus = historyBonus(depth);
    auto reward = [&](Move m, int32_t b) {
        if (searchParams.histsort != 0) applyGravity(t.butterflyHistory[p.sideToMove][origin(m)][moveTo(m)], b);
        if (searchParams.conthist != 0)
            for (int back = 1; back <= 2; ++back)
                if (int16_t* e = continuationEntry(t, p, back, m)) applyGravity(*e, b);
    };
    reward(cut, bonus);
    // Skipping the cut move keeps the malus from undoing its reward.
    for (int i = 0; i < count; ++i)
        if (tried[i] != cut) reward(tried[i], -bonus);
    const Move e = earlierMove(p, 1);
    if (searchParams.counter != 0 && isMove(e)) t.counterMoves[p.sideToMove][movedPiece(e)][moveTo(e)] = cut;
}

void startPicking(QuietPicker& picker, const SearchThread& t, const Position& p, const Move* list, int count) {
    // Score -5 at index 2 gives -5 * 65536 + 65533, whose low 16 bits yield 2 again, negative
    // score or not.
    for (int i = 0; i < count; ++i)
        picker.keys[i] = int64_t(quietScore(t, p, list[i])) * INDEX_SPAN + (INDEX_SPAN - 1 - i);
    picker.count = count;
    picker.next = 0;
}

int pickNext(QuietPicker& picker) {
    int64_t* keys = picker.keys;
    const int i = picker.next;
    if (i >= picker.count) return -1;
    if (i < PICKS_BEFORE_SORTING) {
        std::swap(keys[i], *std::max_element(keys + i, keys + picker.count));
    } else if (i == PICKS_BEFORE_SORTING) {
        // Runs once, at the fourth pick; later calls read on through the sorted rest.
        std::sort(keys + i, keys + picker.count, [](int64_t a, int64_t b) { return a > b; });
    }
    ++picker.next;
    return int(INDEX_SPAN - 1 - (keys[i] & (INDEX_SPAN - 1)));
}
