// Each position is reached from the start by a move sequence, so the list needs no
// position format; the later ones have full hands and many drops.

#include "tools/bench.h"

#include <cinttypes>
#include <cstdio>

#include "io/clock.h"
#include "io/output.h"
#include "position/position.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/think.h"
#include "search/ttable.h"
#include "search/search_thread.h"
#include "search/thread_pool.h"
#include "tools/perft.h"

namespace {

// Replays fixed move lines from the start position, searches the position at the end of each one
// to the same depth, and reports the total nodes and the speed. Each pass of the loop goes through
// the shared game position: the line is played onto it, the table is cleared, the engine is given
// the side to move, and the search then runs from there. Depth and thread count reach the search
// through the global search parameters, so they are set before the first line is played. One
// refused move ends the whole run without a total.
const char* const BENCH_LINES[] = {
    "",
    "e2e3 b7b6 b2b4 c8a6 f1a6 b8a6 B@g3 a6b4 g3c7 b4c2 d1c2 d8c7 c2c7 d7d5 c7a7 a8a7 g2g4 a7a2 a1a2",
    "f2f4 g7g6 b1a3 f8g7 f4f5 g6f5 b2b3 g7a1 e2e4 f5e4 g1h3 R@g7 c2c3 g7g5 h3g5 b7b6 h1g1 a1c3 g5f7 e8f7 d2c3 "
    "e4e3 c1e3 P@c2 e3b6 a7b6",
    "a2a3 h7h6 g2g4 h6h5 g4h5 h8h5 f1g2 P@g6 g2b7 c8b7 c2c3 h5h2 h1h2 b7a6 h2h1 a6e2 e1e2 B@d5 d1b3 d5h1 b3b8 "
    "a8b8 e2d3 b8b2 a3a4",
    "f2f3 b8a6 e1f2 a6b4 d2d3 d7d5 b1d2 b4c2 d1c2 P@b4 c2c7 d8c7 h2h4 c7c1 h4h5 c1f1 a1f1 Q@a5 g2g3 a5a2 g1h3 "
    "c8d7 Q@e6 d7e6 f1a1 a7a6 a1g1 P@h2 N@g6 f7g6 P@a3 h2g1b f2g2 e6h3 g2g1",
    "g1f3 g8f6 c2c3 h8g8 f3g1 a7a6 f2f4 b7b6 a2a4 b6b5 a4b5 a6b5 a1a8 d7d6 a8b8 P@d5 b8c8 d8c8 N@d7 e8d7 e2e4 "
    "d5e4 f1b5 d7d8 b2b3 c8b8 b3b4 b8b5 g2g4 b5b4 c3b4 f6h5 g4h5 B@b7 N@b5 d8d7 c1b2 d7e6 d1a4 R@a6 b5c7 e6f5",
    "h2h3 d7d6 h1h2 c8h3 a2a3 h3g2 h2h7 h8h7 f1g2 P@h5 b1c3 e7e5 e2e4 b8c6 e1e2 a8c8 a1b1 P@g4 P@f3 R@f4 f3g4 "
    "f4g4 c3d5 g4e4 g2e4 P@h3 R@e3 g7g6 e3h3 P@d4 h3g3 a7a6 e2f3 c8b8 e4g6 g8h6 g6h7 b8a8 h7g8 d8d7",
    "d2d4 a7a6 a2a3 g7g6 h2h3 e7e5 d4e5 f8a3 d1d7 c8d7 e1d1 d8e7 b1a3 d7h3 c1f4 e7a3 B@d8 e8d7 a1a3 d7d8 Q@c3 "
    "b7b6 c3c7 d8c7 a3h3 b6b5 B@h4 c7d7 h3g3 d7c6 P@f5 g6f5 g3g5 c6b6 g2g3 a6a5 P@d3 b6b7 g5g8 h8g8 f2f3 g8g3 "
    "h4g3 b5b4 h1h7 R@b5 P@g7 b5e5 f4e5 Q@a3 e5b8 N@c7",
    "g1h3 b7b6 b1c3 b8c6 c3a4 c6b4 f2f3 b4a2 a4b6 a7b6 a1a2 a8a2 b2b4 a2c2 e1f2 N@b5 d1c2 g7g5 c2h7 h8h7 h3g5 "
    "R@b3 R@h5 h7h5 g5f7 b3f3 f2g1 e8f7 e2f3 h5h2 h1h2 f7g6 f1b5 d7d6 P@h3 c8d7 b5d7 d8d7 g1f1 d7h3 f3f4 h3g2 "
    "f1e1 g2d2 c1d2 b6b5 Q@h6 g6f7 h6f8 f7f8 B@c6 f8f7 c6b5 f7g6 h2f2",
    "e2e4 d7d5 d1f3 e7e6 b1c3 g8f6 e4e5 b7b5 e5f6 c8d7 a1b1 d8f6 c3b5 b8a6 P@b7 f6e5 f3e2 e5e2 f1e2 a8b8 N@e5 "
    "Q@e7 Q@a4 P@c6 d2d4 b8b7 a4a6 b7b5 e5d7 e7d7 e2b5 N@d8 N@e5 N@b8 B@c8 P@b7 a6b7 c6b5 c8d7 b8d7 b7b5 B@c8 "
    "c1g5 B@a6 b5a4 f7f6 Q@f3 d8f7 e5f7 a6f1 f7h8 f1g2 R@f7 g2f3 g1f3 f8d6 R@g8 Q@f8 N@b6 f8g8 b6c8 P@d2 e1d2 "
    "R@d8 f7d7 d8d7",
    "b2b3 f7f6 c1b2 b8c6 b2f6 g7f6 h2h4 f8g7 g1f3 B@b2 P@g3 b2a1 h1h2 a1c3 b1c3 g7f8 B@d3 R@f5 d3f5 d7d5 c3d5 "
    "a7a5 b3b4 c8f5 d5e7 c6e7 b4a5 a8a5 f3g1 d8d2 e1d2 B@h3 g1h3 f5c2 d1c2 e7c6 c2c6 b7c6 a2a3 a5a3 h4h5 N@h4 "
    "g3h4 a3h3 h2h3 e8d8 d2e1 f8b4 Q@c3 b4c3 h3c3 g8h6 c3c6 Q@b1 c6c1 b1g6 c1c7 N@d5 c7h7 d5b6 e2e3 g6g8 h7h8 "
    "g8h8 B@h2 b6c8 h2g1",
    "d2d3 d7d6 c1e3 f7f6 e3a7 a8a7 h2h4 B@b3 a2b3 h7h5 a1a7 f6f5 a7b7 b8a6 e2e3 c8b7 c2c4 b7g2 R@c3 g2h1 P@c2 "
    "R@e2 f1e2 P@e5 R@d7 e8d7 e2g4 f5g4 P@c6 h1c6 d1g4 h5g4 c4c5 g7g5 b1d2 g5h4 g1f3 e5e4 f3h4 d6c5 d3e4 h8h4 "
    "c3c5 B@c8 c5a5 c6e4 d2b1 N@c4 a5a6 c4b2 e1d2 c8a6 N@b7 e4b7 P@d6 N@e5 d6e7 f8e7 B@b8 b2d1 d2d1 d8b8 d1c1 "
    "d7e8 b1d2 b7g2 f2f3 b8b3 d2b3 e5f3 b3a1 R@h1 c1b2 a6b5",
    "e2e4 d7d5 d1f3 e7e6 b1c3 g8f6 e4e5 f6d7 f1a6 f8b4 a6b5 e8g8 d2d4 d7c5 f3g4 c5e4 a1b1 b4c3 b2c3 e4c3 B@f6 "
    "N@f5 b1b3 c3b5 g2g3 b5d4 f6g7 P@g6 P@f6 P@e2 g1e2 d4c2 e1f1 B@c4 f1g2 b8d7 P@e7 P@f3 b3f3 d8e7 f3f5 P@h6 "
    "f6e7 c2e3 c1e3 f7f6 e7f8q d7f8 Q@h8 g8f7 N@b4 P@e4 e2c3 f7e8 h8f8 e8d7 R@b3 c4f1 g2f1 c7c5 f8f7 d7d8 c3d1 "
    "c8d7 g7f6 d8c7 P@d6 c7b6 b4c6 b6c6 B@d4 N@d2 e3d2 b7b5 N@a5 c6b6 N@a4 b6a6 N@f4 b5a4 f7d7 N@b4",
    "b2b3 f7f6 h2h3 d7d6 e2e3 e7e6 g1e2 e6e5 e2f4 d8d7 g2g4 b8c6 f1a6 d7g4 d1g4 b7a6 g4g7 B@f1 h1f1 c8d7 g7f8 "
    "e8f8 f4h5 d7h3 b3b4 c6b4 h5f6 b4c2 e1e2 c2e3 d2e3 h3f1 e2f1 g8f6 N@g1 f6e8 B@g8 h8g8 f1e1 g8g1 e1e2 R@c4 "
    "Q@g4 g1c1 g4c4 c1b1 a1b1 P@h5 c4a6 a8c8 b1g1 f8e7 a6c8 P@b2 c8c7 e7f6 c7h7 f6e6 P@d5 e6d5 a2a3 e8f6 h7h5 "
    "f6h5 R@f5 B@h3 f5h5 N@b4 g1c1 Q@a6 P@c4 a6c4 c1c4 b4c6 c4h4 c6a5 h5g5 b2b1q g5h5 b1a1 R@b2 a1b2 e2d1 b2d4 "
    "h4d4 d5e6 h5h7 h3g2 h7a7 g2c6 d4d6 e6d6 a7a5 c6f3 d1c2 P@c6 a5a8 f3e4 c2c1 N@f1 B@c3 f1e3 c3e5 d6e5",
    "a2a3 d7d5 g1f3 d8d7 h2h3 h7h6 h3h4 e8d8 f3g5 h6g5 b1c3 N@f5 c3d5 h8h4 d5c3 h4h1 b2b4 h1f1 e1f1 b7b6 c1b2 "
    "B@g1 R@h2 c8b7 f1g1 b8a6 h2h8 b7f3 h8h7 a8c8 d2d3 P@d6 P@b5 a6b4 h7h8 b4d3 g1h2 f3e2 d1d3 e2d3 h8g8 R@g6 "
    "h2h1 d3c2 B@a6 Q@d1 c3d1 P@f6 a3a4 d7b5 b2f6 c7c5 a4b5 g6f6 g8f8 B@e8 f8e8 d8d7 a6c8 d7e8 c8f5 f6f5 Q@e6 "
    "c2d1 a1a7 f5f2 e6f7 e8f7 a7e7 f7f6 Q@b8 f2g2 P@c3 B@a4 b8b6 a4b5 h1g2 N@c8 e7g7 f6g7 b6d8 Q@h5 d8d6 P@h7 "
    "g2g3 c8d6 R@e2 b5e2 P@g4 h5g4 g3h2 g4g2 h2g2 g7g8 c3c4 d6c4 g2g1 P@a2 g1h2 d1b3 N@h8 R@c6 B@d7 g8h8 d7c6 "
    "a2a1r c6e8 R@f7 N@a5",
    "h2h4 e7e5 d2d3 d8h4 h1h4 P@d5 h4e4 d5e4 d3e4 e8d8 d1d7 b8d7 P@a3 f8a3 b1a3 Q@h3 g2h3 d8e7 c1d2 R@b4 d2b4 "
    "e7e8 b4a5 e8e7 a5c3 h7h5 c3e5 P@g5 e5g7 e7e8 f1g2 f7f5 e4f5 c7c5 g2b7 c8b7 g7h8 c5c4 a3c4 B@h4 c4d2 h4f2 "
    "e1f2 a7a5 f2g3 a8d8 a1d1 g5g4 f5f6 P@h6 e2e3 g4h3 g3h3 e8f8 R@g6 d7f6 g6g8 f8g8 P@a6 g8h8 a6b7 f6e8 P@f7 "
    "R@f1 d2f1 d8d1 f7e8n d1f1 c2c4 f1g1 c4c5 g1e1 a2a3 h5h4 h3h4 e1g1 R@e7 g1f1 N@c2 P@d5 R@f6 f1f5 f6f5 R@g5 "
    "c2d4 g5f5 d4f5 R@c2 b7b8q c2b2 b8b2 d5d4 f5d4 h6h5 h4h5 N@c6 R@g5 a5a4 d4c6 N@c3 b2c3 B@d4 c3d4 P@e5 e8g7 "
    "h8g8 c6d8 e5d4 e3d4 g8f8 d8f7 P@c4 e7d7 f8g8 g5d5 g8g7 P@d6 g7g8",
};


// Plays a line of coordinate moves on a new crazyhouse game; false if a move is refused.
bool setUpLine(const char* line) {
    // Each line is written from the first move of a game, so whatever the previous line left on
    // the board has to go first. The empty line plays nothing and so benches the start position
    // itself.
    startPerftGame(false);
    char word[16];
    // Words are cut at spaces. Long lines are several string literals that the compiler joins, and
    // each piece but the last ends in a space; without it the last move of one piece and the first
    // of the next would run together into one word.
    for (const char* c = line; *c;) {
        while (*c == ' ') ++c;
        // At most 15 characters are taken, which leaves the last of the 16 bytes for the
        // terminator. The moves here need 5 at most, as in h2g1b; a longer word would be split and
        // its parts tried as separate moves.
        int n = 0;
        while (*c && *c != ' ' && n < 15) word[n++] = *c++;
        word[n] = '\0';
        // Spaces at the end of a line give an empty word, which is passed over rather than played.
        // On a refusal the moves before it stay played, so the position is not usable as a bench
        // position.
        if (n > 0 && !playLineMove(word)) return false;
    }
    return true;
}

}  // namespace

// The options start at argv[2], after the program name and the mode word. Returns 0 after a
// complete run, and 1 for bad arguments or a refused line.
int runBench(int argc, char* argv[]) {
    uint64_t depth = DEFAULT_BENCH_DEPTH;
    // Without a THREADS argument the configured core count is used, so the default total can
    // differ between setups.
    uint64_t threads = uint64_t(searchParams.cores);
    // parseCount checks only the upper limit and lets 0 through, hence the separate tests for
    // zero. A missing argument skips its test and keeps the default.
    if ((argc > 2 && (!parseCount(argv[2], MAX_BENCH_DEPTH, depth) || depth == 0)) ||
        (argc > 3 && (!parseCount(argv[3], MAX_BENCH_THREADS, threads) || threads == 0))) {
        sendText("Usage: quorvanel bench [DEPTH [THREADS]], DEPTH from 1 to 31, THREADS from 1 to 256\n");
        return 1;
    }
    searchParams.cores = int32_t(threads);
    // The depth limit runs iterations 1 to DEPTH and lifts the time limit.
    searchParams.searchDepthLimit = int32_t(depth) + 1;
    int64_t nodes = 0;
    // The clock covers the whole loop, so replaying the lines and clearing the table count towards
    // the time as well as the searches.
    const int64_t start = nowMs();
    for (const char* line : BENCH_LINES) {
        if (!setUpLine(line)) {
            sendText("Bench line refused: ");
            sendText(line);
            sendText("\n");
            return 1;
        }
        // A fresh table: each count depends on its own position only.
        ttClear();
        // Lines end with either side to move: the empty one leaves White to move, the second has
        // 19 moves and leaves Black. The engine's colour therefore has to be set again for each
        // position.
        gamePosition.setEngineColour(gamePosition.sideToMove);
        Move move;
        // The chosen move is neither played nor printed; only the work of finding it matters here.
        think(move);
        // Added up after every search, so the printed figure is a total over all the lines.
        nodes += nodesOfAllThreads();
    }
    const int64_t elapsed = nowMs() - start;
    // Every thread's nodes count: with helpers the total is no longer the signature.
    char text[160];
    // Multiplying before dividing keeps the precision of the integer division: 1500 nodes in 400
    // ms give 3750 per second, while dividing first would give 3000. A run shorter than a
    // millisecond counts as 1 ms, which avoids a division by zero.
    std::snprintf(text, sizeof text, "\nNodes searched: %" PRId64 "\nNodes/second: %" PRId64 "\n", nodes,
                  nodes * 1000 / (elapsed > 0 ? elapsed : 1));
    sendText(text);
    return 0;
}
