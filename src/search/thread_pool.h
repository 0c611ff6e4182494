#pragma once
// The helper threads of a Lazy SMP search: each searches the main thread's root on a copy
// of its position with a record of its own, sharing only the transposition table, so
// that the main thread finds more of its tree already searched.

#include <cstdint>

struct SearchThread;

// The threads a search uses, the main one included: searchParams.cores, from the next search.
int searchThreadCount();
// Makes or ends helpers until there are searchParams.cores threads; between searches only.
void fitSearchThreads();
// Calls f on the main record and on every helper's.
void forEachSearchThread(void (*f)(SearchThread&));

// Helpers start on the main thread's position as it is now, up to maxIterations.
void startHelpers(int maxIterations);
// Tells the helpers to stop and waits until each is parked again.
void stopHelpers();
// Nodes (searches and quiesces) of every thread in the current search.
int64_t nodesOfAllThreads();
// Table entries of an older game move that the threads took over in the current search.
int64_t tableWritesOfAllThreads();
