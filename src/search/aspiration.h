#pragma once
// The root's first move searched in a window around the previous iteration's score,
// widened on the side it fails, open on that side once the window grows too wide.

#include <cstdint>

struct Window {
    int32_t low;   // -INFINITE_SCORE when open below
    int32_t high;  // INFINITE_SCORE when open above
    int32_t half;  // the width the next widening starts from
};

// The first window around previous; open on both sides when the setting is 0 or the score
// is a mate's, where the loser's step of ten per move makes a narrow window unsound.
Window firstWindow(int32_t previous);
// The window after score fell on or outside one of w's bounds.
Window widenWindow(Window w, int32_t score);
