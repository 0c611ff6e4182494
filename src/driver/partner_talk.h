#pragma once
// What the engine has said to its partner in this game, so that two talkers never answer
// each other forever.

#include <cstdint>

constexpr int MAX_APOLOGIES = 16;
constexpr int APOLOGY_WORD_SIZE = 32;

struct PartnerTalk {
    int32_t greetingAnswered;
    // The first words already answered with an apology, as phraseWord reads them.
    char apologisedFor[MAX_APOLOGIES][APOLOGY_WORD_SIZE];
    int32_t apologyCount;
};

extern PartnerTalk partnerTalk;

// A new game starts the talk afresh.
void forgetPartnerTalk();

// Whether an apology for this first word is still due; notes it as given.
bool apologyDue(const char* firstWord);
