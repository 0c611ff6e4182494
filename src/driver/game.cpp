#include "driver/game.h"

#include <cstring>

#include "driver/announce.h"
#include "driver/partner_talk.h"
#include "movegen/game_move.h"
#include "movegen/legality.h"
#include "notation/fen.h"
#include "search/game_modes.h"
#include "search/ttable.h"

namespace {

// The game a mate on the board ended: taking that mate back resumes it as it was.
struct MateEnd {
    int32_t ply;  // after the mate; 0 when the game did not end so
    uint32_t gameIdentity;
    int32_t forceMode;
};

MateEnd mateEnd{};

}  // namespace

void forgetMateEnd() { mateEnd.ply = 0; }

int32_t playGameMove(Position& p, Move m, int32_t isEngineMove) {
    if (makeGameMove(p, m) != 0) return -1;
    if (isEngineMove == 1) giveMove(m);
    if (!gameModes.analyzeMode && isMate(p)) {
        mateEnd = MateEnd{p.ply, gameModes.gameIdentity, gameModes.forceMode};
        gameModes.forceMode = 1;
        announceResult(p.sideToMove == WHITE ? 1 : 0);
        gameModes.gameInProgress = 0;
    }
    p.markTurnStart();
    ttAge = (ttAge + 1) % 8;
    return 0;
}

int32_t undoGameMove(Position& p) {
    const bool takesBackMate = !gameModes.gameInProgress && mateEnd.ply != 0 && mateEnd.ply == p.ply &&
                               mateEnd.gameIdentity == gameModes.gameIdentity && &p == &gamePosition;
    if (p.undoMove() != 0) return -1;
    mateEnd.ply = 0;
    if (takesBackMate) {
        gameModes.gameInProgress = 1;
        gameModes.forceMode = mateEnd.forceMode;
    }
    ttAge = (ttAge + 7) % 8;
    markGameChanged();
    return 0;
}

namespace {

constexpr const char* INITIAL_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1";

}  // namespace

int32_t setUpGame(Position& p, const char* fen) {
    if (readFen(p, fen, p.rules) != 0) return -1;
    clearGameState();
    forgetPartnerTalk();
    // Interfaces send the initial array as a FEN too; the book still knows that one.
    char text[FEN_TEXT_SIZE];
    writeFen(p, text);
    gameStart.fromSetUp = strcmp(text, INITIAL_FEN) != 0;
    p.markTurnStart();
    return 0;
}
