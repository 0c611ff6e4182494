#pragma once
// The bughouse partner's command language and the engine's answers.

#include <cstdint>

#include "position/types.h"

// Named in the greeting; a setting so that a server account can point at its own page.
extern char partnerWebPage[512];

// The "webpage" command; an empty address keeps the old one, since the greeting needs one.
void setPartnerWebPage(const char* address);

void partnerCommand(const char* handle);
// The partner's message, and its first two words for the apology.
void ptellCommand(const char* message, const char* first, const char* second);
void holdingCommand(const char* whiteGroup, const char* blackGroup);

// 1 handled with nothing more to say, 0 handled, -1 not understood.
int32_t partnerTell(const char* message, const char* first, const char* second);
void partnerHelp(const char* topic);
void takePartnerMove(Move move);
void sitDown();
