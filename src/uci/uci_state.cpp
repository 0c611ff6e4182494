/*
 * Defines the one shared UCI state as it stands before the first line arrives: nothing pending or
 * searching, the book on, and crazyhouse from the initial array.
 */
#include "uci/uci_state.h"

UciState uciState{.goPending = 0,
                  .searching = 0,
                  .stopRequested = 0,
                  .pondering = 0,
                  .go = {},
                  .infoDepth = 1,
                  .ownBook = 1,
                  .analyseMode = 0,
                  .ponderOption = 0,
                  .fromStartPosition = 1,
                  .gameStarting = 1,
                  .gameLength = 0,
                  .rules = Rules::CRAZYHOUSE,
                  .positionRefused = 0};
