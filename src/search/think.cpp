#include "search/think.h"

#include "movegen/legality.h"
#include "position/position.h"

// Until the root search exists the engine answers with its first legal move, so that
// whole games can already be followed.
void think(Move& move) {
    static MoveList legal;
    move = legalMoves(gamePosition, legal.moves) > 0 ? legal.moves[0] : NO_MOVE;
}
