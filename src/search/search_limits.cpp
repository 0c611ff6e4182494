/*
 * Narrows the root's moves to a requested set, compacting the list in place.
 */
#include "search/search_limits.h"

#include <algorithm>

SearchLimits searchLimits{};

int keepSearchMoves(Move* root, int n) {
    const Move* chosen = searchLimits.searchMoves;
    const Move* chosenEnd = chosen + std::clamp(searchLimits.searchMoveCount, 0, MOVE_LIST_SIZE);
    const auto wanted = [&](Move m) { return std::find(chosen, chosenEnd, m) != chosenEnd; };
    // An empty set matches nothing and so also ends here, which keeps a root with moves from being
    // left without any.
    if (std::none_of(root, root + n, wanted)) return n;
    int kept = 0;
    for (int i = 0; i < n; ++i)
        if (wanted(root[i])) root[kept++] = root[i];
    return kept;
}
