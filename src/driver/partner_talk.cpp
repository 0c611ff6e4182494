#include "driver/partner_talk.h"

#include <cstring>

#include "driver/partner_phrases.h"

PartnerTalk partnerTalk{};

void forgetPartnerTalk() { partnerTalk = PartnerTalk{}; }

// Once the list is full no more apologies go out: a partner who keeps finding new words
// to say hears nothing rather than an endless stream.
bool apologyDue(const char* firstWord) {
    char word[APOLOGY_WORD_SIZE];
    phraseWord(firstWord, word, APOLOGY_WORD_SIZE);
    for (int i = 0; i < partnerTalk.apologyCount; ++i)
        if (std::strcmp(partnerTalk.apologisedFor[i], word) == 0) return false;
    if (partnerTalk.apologyCount == MAX_APOLOGIES) return false;
    std::memcpy(partnerTalk.apologisedFor[partnerTalk.apologyCount++], word, APOLOGY_WORD_SIZE);
    return true;
}
