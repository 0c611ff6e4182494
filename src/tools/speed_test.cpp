// The replayed game gives the benchmarks realistic positions: each walks back through the
// game and forward again, so every position of it is measured.

#include "tools/speed_test.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "eval/eval.h"
#include "io/clock.h"
#include "io/output.h"
#include "movegen/generate.h"
#include "position/position.h"
#include "tools/game_file.h"

namespace {

// One per ply of the longest game the position's history holds.
constexpr int MAX_STORED_MOVES = MAX_PLY - 1;

Move storedMoves[MAX_STORED_MOVES];
int storedCount = 0;
MoveList generated;

// Called through volatile pointers, so that the optimiser cannot hoist a call on an
// unchanged position out of the timing loop.
int32_t (*volatile evaluate)(const Position&) = eval;
int (*volatile generate)(const Position&, Move*) = generateQuiet;
volatile int64_t sink;

// Plays board A of the file on the game position and keeps its moves.
void storeGame(FILE* file) {
    char text[TOKEN_SIZE];
    storedCount = 0;
    while (storedCount < MAX_STORED_MOVES) {
        if (readNextMove(file, 'A', text) == -1) {
            sendText("  EOF \n\n");
            return;
        }
        if (strcmp(text, "OVER") == 0) return;
        if (gamePosition.sideToMove == WHITE) sendMoveNumber();
        const Move move = playFileMove(text);
        if (!isMove(move)) return;
        storedMoves[storedCount++] = move;
        sendText(text);
        sendText(" ");
    }
}

void sendResult(int64_t count, const char* label, int64_t start, const char* rateLabel) {
    const int64_t rate = ratePerSecond(count, nowMs() - start);
    char text[160];
    snprintf(text, sizeof text, "%" PRId64 " %s at %" PRId64 " %s per second. \n", count, label, rate, rateLabel);
    sendText(text);
}

void benchmarkMakeUnmake() {
    sendText("\n\n Game stored, starting makeUnmake speed test ... \n");
    const int64_t start = nowMs();
    for (int32_t round = 0; round < SPEED_ROUNDS; ++round) {
        for (int i = 0; i < storedCount; ++i) gamePosition.unmakeMove();
        for (int i = 0; i < storedCount; ++i) gamePosition.makeMove(storedMoves[i]);
    }
    sendResult(int64_t(storedCount) * SPEED_ROUNDS, "make/unmake", start, "make/unmake");
}

// Runs the work SPEED_ROUNDS times on every position of the game, walking back and forth.
template <typename Work>
void walkGame(Work work) {
    for (int i = storedCount - 1; i >= 0; --i) {
        gamePosition.unmakeMove();
        for (int32_t round = 0; round < SPEED_ROUNDS; ++round) work();
    }
    for (int i = 0; i < storedCount; ++i) {
        gamePosition.makeMove(storedMoves[i]);
        for (int32_t round = 0; round < SPEED_ROUNDS; ++round) work();
    }
}

void benchmarkEval() {
    sendText("\n\n starting eval() speed test ... \n");
    const int64_t start = nowMs();
    walkGame([] { sink = evaluate(gamePosition); });
    sendResult(int64_t(storedCount) * 2 * SPEED_ROUNDS, "eval()", start, "eval");
}

void benchmarkMoveGen() {
    sendText("\n\n starting MoveGen speed test ... \n");
    const int64_t start = nowMs();
    walkGame([] { sink = generate(gamePosition, generated.moves); });
    sendResult(int64_t(storedCount) * 2 * SPEED_ROUNDS, "MoveGen", start, "MoveGen");
}

}  // namespace

int64_t ratePerSecond(int64_t count, int64_t elapsedMs) {
    return count / (elapsedMs > 0 ? elapsedMs : 1) * 1000;
}

int runSpeedTest(int argc, char* argv[]) {
    if (argc != 3) {
        sendText("Usage:\n");
        sendText("quorvanel speedtest <input file>");
        return 1;
    }
    FILE* file = fopen(argv[2], "rt");
    // Buffered standard output, not the logged channel; flushed so the order holds.
    if (!file) {
        printf("failed to open file %s for speedtest\n", argv[2]);
        fflush(stdout);
        return 1;
    }
    printf("starting speedtest on file %s\n", argv[2]);
    fflush(stdout);
    storeGame(file);
    benchmarkMakeUnmake();
    benchmarkEval();
    benchmarkMoveGen();
    fclose(file);
    return 0;
}
