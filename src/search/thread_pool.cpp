/*
 * Keeps helper threads parked between searches and wakes them by raising a generation number under
 * the pool's mutex. Starting a search fits the number of helpers, copies the search position to
 * each one and only then raises the generation; stopping sets a shared flag and waits until the
 * running count is back at zero. The helper list itself is changed outside the mutex, so no other
 * thread may walk it during a resize.
 */
#include "search/thread_pool.h"

#include <algorithm>
#include <cstdlib>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "position/position.h"
#include "search/reductions.h"
#include "search/root.h"
#include "search/search_params.h"
#include "search/search_thread.h"

namespace {

constexpr int MAX_SEARCH_THREADS = 256;

struct Helper {
    SearchThread* record;
    Position* position;
    std::thread thread;
    bool quit = false;
};

// Parked helpers wait on `wake` for the next generation; the last one to finish its
// search tells `parked`.
struct Pool {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable parked;
    uint64_t generation = 0;
    int running = 0;
    int helperIterations = 0;
    std::vector<Helper*> helpers;
};
// Never destroyed: parked threads still wait on it when the program exits.
Pool& pool = *new Pool;
std::mutex& poolMutex = pool.mutex;
std::condition_variable& wake = pool.wake;
std::condition_variable& parked = pool.parked;
uint64_t& generation = pool.generation;
int& running = pool.running;
int& helperIterations = pool.helperIterations;
std::vector<Helper*>& helpers = pool.helpers;

// A helper made at generation 7 gets 7 as seen, so it sleeps until 8 instead of taking an earlier
// search for a new one.
void helperLoop(Helper* h, uint64_t seen) {
    std::unique_lock lock(poolMutex);
    for (;;) {
        wake.wait(lock, [&] { return h->quit || generation != seen; });
        if (h->quit) return;
        seen = generation;
        const int iterations = helperIterations;
        // The search runs unlocked, or the helpers would search one after another; the count below
        // needs the lock again.
        lock.unlock();
        searchAsHelper(*h->record, iterations);
        lock.lock();
        if (--running == 0) parked.notify_all();
    }
}

void addHelper() {
    auto* h = new Helper;
    h->position = &allocatePosition();
    h->record = makeSearchThread(*h->position, int(helpers.size()) + 1);
    if (!h->record) {
        delete h;
        return;
    }
    helpers.push_back(h);
    std::lock_guard lock(poolMutex);
    h->thread = std::thread(helperLoop, h, generation);
}

void removeHelper() {
    Helper* h = helpers.back();
    helpers.pop_back();
    {
        std::lock_guard lock(poolMutex);
        // Set under the mutex, so that the helper cannot test the condition, miss the change and
        // then sleep through the notification.
        h->quit = true;
    }
    wake.notify_all();
    // The thread uses the record and the position until it ends, so both are released only after
    // the join.
    h->thread.join();
    freeSearchThread(h->record);
    h->position->~Position();
    std::free(h->position);
    delete h;
}

}  // namespace

// At least 1 even for a zero or negative setting, which keeps the helper count from going below
// zero.
int searchThreadCount() { return std::clamp(searchParams.cores, 1, MAX_SEARCH_THREADS); }

void fitSearchThreads() {
    stopHelpers();
    const size_t wanted = size_t(searchThreadCount() - 1);
    while (helpers.size() > wanted) removeHelper();
    while (helpers.size() < wanted) {
        const size_t before = helpers.size();
        addHelper();
        if (helpers.size() == before) break;  // no memory for another: search with fewer
    }
}

void forEachSearchThread(void (*f)(SearchThread&)) {
    // A command that clears the records may come while the helpers search.
    stopHelpers();
    f(mainSearch());
    for (Helper* h : helpers) f(*h->record);
}

void startHelpers(int maxIterations) {
    prepareReductions();
    fitSearchThreads();
    if (helpers.empty()) return;
    // Counts are zeroed here, not by the helper, so that a report of the main thread's
    // first iteration never adds the last search's.
    for (Helper* h : helpers) {
        copyPosition(*h->position, searchPosition);
        SearchThread& t = *h->record;
        t.searches = t.quiesces = t.ttHits = t.ttWrites = 0;
    }
    // Fitting the threads has left the flag set; it must be cleared before the wake, or the new
    // search would be told to stop.
    helpersStop.store(false);
    {
        std::lock_guard lock(poolMutex);
        helperIterations = maxIterations;
        // Counted here and not by the helpers as they wake, so that a stop right after the start
        // also waits for those not yet awake.
        running = int(helpers.size());
        ++generation;
    }
    wake.notify_all();
}

void stopHelpers() {
    helpersStop.store(true);
    std::unique_lock lock(poolMutex);
    // Returns at once when no helper is running.
    parked.wait(lock, [] { return running == 0; });
}

int64_t nodesOfAllThreads() {
    const SearchThread& m = mainSearch();
    int64_t nodes = m.searches + m.quiesces;
    for (const Helper* h : helpers) nodes += h->record->searches + h->record->quiesces;
    return nodes;
}

int64_t tableWritesOfAllThreads() {
    int64_t writes = mainSearch().ttWrites;
    for (const Helper* h : helpers) writes += h->record->ttWrites;
    return writes;
}
