#pragma once
// The phrases of chess-server partners, read as what the engine can do about them.

enum class PartnerPhrase {
    UNKNOWN,
    GREETING,       // hi, hello, greetings ...
    SIT,            // sit, wait, hold, "you should sit"
    GO,             // go, move, "you can go"
    PARTNER_SITS,   // sitting, frozen, dead, mated, "I sit", "I am mated"
    PARTNER_MOVES,  // "I'm moving", "I go": the partner's sitting is over
    FLAG,
    CANCEL,
    ABORT,
    ACKNOWLEDGED,   // a bare "ok": nothing to do, nothing to answer
    CLOCK_REPORT,   // "time 1234", "otim 567": the engine keeps no partner clocks
};

// Reads a partner's message: words compared in any letter case and without trailing
// punctuation, an "ok" or "please" in front skipped.
PartnerPhrase readPartnerPhrase(const char* message);

// The word as phrases compare it: lower case, trailing punctuation dropped, at most size - 1
// characters.
void phraseWord(const char* word, char* out, int size);
