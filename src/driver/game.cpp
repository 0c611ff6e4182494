#include "driver/game.h"

#include <cstring>

#include "driver/announce.h"
#include "driver/partner_talk.h"
#include "movegen/game_move.h"
#include "movegen/legality.h"
#include "notation/fen.h"
#include "search/game_modes.h"
#include "search/ttable.h"

int32_t playGameMove(Position& p, Move m, int32_t isEngineMove) {
    if (makeGameMove(p, m) != 0) return -1;
    if (isEngineMove == 1) giveMove(m);
    if (!gameModes.analyzeMode && isMate(p)) {
        gameModes.forceMode = 1;
        announceResult(p.sideToMove == WHITE ? 1 : 0);
        gameModes.gameInProgress = 0;
    }
    p.markTurnStart();
    ttAge = (ttAge + 1) % 8;
    return 0;
}

int32_t undoGameMove(Position& p) {
    if (p.undoMove() != 0) return -1;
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
