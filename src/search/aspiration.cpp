#include "search/aspiration.h"

#include <cstdlib>

#include "search/scores.h"
#include "search/search_params.h"

namespace {

constexpr Window OPEN = {-INFINITE_SCORE, INFINITE_SCORE, 0};
// Past this a re-search in a window costs about what an open one does.
constexpr int32_t WIDEST_HALF = 1000;

}  // namespace

Window firstWindow(int32_t previous) {
    if (searchParams.aspiration == 0 || isMateScore(previous) || previous <= -INFINITE_SCORE) return OPEN;
    // A score far from level moves more between iterations.
    const int32_t half = searchParams.aspiration + std::abs(previous) / 256;
    return {previous - half, previous + half, half};
}

Window widenWindow(Window w, int32_t score) {
    w.half += w.half / 2;
    const bool open = w.half > WIDEST_HALF || isMateScore(score);
    if (score <= w.low) w.low = open ? -INFINITE_SCORE : score - w.half;
    if (score >= w.high) w.high = open ? INFINITE_SCORE : score + w.half;
    return w;
}
