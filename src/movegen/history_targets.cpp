/*
 * Defines the shared default targets, all zero until code fills them.
 */
#include "movegen/history_targets.h"

HistoryTargets historyTargets;
