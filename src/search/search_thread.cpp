/*
 * Makes and frees the search records, one for each thread, with the main thread's kept in a
 * static.
 */
#include "search/search_thread.h"

#include <new>

#include "search/history.h"

SearchThread* makeSearchThread(Position& position, int index) {
    // Several megabytes: never on a stack.
    auto* t = new (std::nothrow) SearchThread{};
    if (!t) return nullptr;
    t->position = &position;
    t->index = index;
    resetHistory(*t);
    return t;
}

// Null is accepted, since delete ignores it.
void freeSearchThread(SearchThread* t) { delete t; }

SearchThread& mainSearch() {
    // The static's initialiser runs once, even when several threads make the first call together.
    static SearchThread& record = *makeSearchThread(searchPosition, 0);
    return record;
}

std::atomic<bool> helpersStop{false};
