#include "movegen/history_targets.h"

Bitboard historyTargets[7][2][2];
