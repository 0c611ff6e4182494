/*
 * Defines the one shared set of mode flags, zero at start-up.
 */
#include "search/game_modes.h"

GameModes gameModes{};
