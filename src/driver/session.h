#pragma once
// What the front end keeps about the session: its own modes, the personality registry and
// the bughouse partner.

#include <cstdint>

#include "io/output.h"

constexpr int MAX_PERSONALITIES = 10;

struct Session {
    int32_t gameEndAnnounced;
    int32_t ponderAllowed;
    int32_t ownBookOff;  // the user unticked the book in xboard's dialog
    char personalityNames[MAX_PERSONALITIES][TEXT_SIZE];
    int32_t personalityCount;
    int32_t partnerPresent;
    char partnerName[TEXT_SIZE];
    // "new" came and no variant yet: the interface plays something else.
    int32_t variantAwaited;
    int32_t variantHintSent;
};

extern Session session;
