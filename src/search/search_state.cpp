#include "search/search_state.h"

MoveList plyMoves[SEARCH_PLIES];
Move pvMoves[SEARCH_PLIES][SEARCH_PLIES];
int32_t pvLength[SEARCH_PLIES];
int64_t searches;
int64_t quiesces;
int32_t currentIteration;
