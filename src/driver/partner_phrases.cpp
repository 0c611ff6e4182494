/*
 * Reads a chat message by its first telling word. The message is cut into a few normalised words,
 * one "ok" and politeness in front are stepped over, and the next word picks the phrase. After "I"
 * or "you" the decision passes to aboutItself or toTheEngine, which skip filler words before they
 * look. Nothing is kept between calls, so the same message gives the same answer.
 */
#include "driver/partner_phrases.h"

#include <cctype>
#include <cstring>
#include <initializer_list>

namespace {

constexpr int PHRASE_WORDS = 6;
constexpr int WORD_SIZE = 32;

struct Words {
    char word[PHRASE_WORDS][WORD_SIZE];
    int count;
};

// strchr also finds the string's own terminator, hence the separate test for NUL.
bool isTrailingPunctuation(char c) { return std::strchr(".,!?;:", c) != nullptr && c != '\0'; }

void splitPhrase(const char* message, Words& words) {
    words.count = 0;
    // isspace is undefined for negative values, which a plain char can hold for non-ASCII text.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(message);
    while (words.count < PHRASE_WORDS) {
        while (*p && std::isspace(*p)) ++p;
        if (!*p) break;
        char raw[WORD_SIZE];
        int n = 0;
        // Runs to the end of the word even when raw is full, so the excess is dropped and does not
        // turn up as a further word.
        for (; *p && !std::isspace(*p); ++p)
            if (n < WORD_SIZE - 1) raw[n++] = char(*p);
        raw[n] = '\0';
        // Written into the next free slot, which counts only once the word proves non-empty;
        // otherwise the following word overwrites it.
        phraseWord(raw, words.word[words.count], WORD_SIZE);
        // A word of punctuation alone ("Ok ,") is no word.
        if (words.word[words.count][0] != '\0') ++words.count;
    }
}

bool isOneOf(const char* word, std::initializer_list<const char*> choices) {
    for (const char* c : choices)
        if (std::strcmp(word, c) == 0) return true;
    return false;
}

// One optional sign and then at least one digit: "-" alone and "12.5" fail. "1234." passes, since
// its full stop is gone by now.
bool isNumber(const char* word) {
    if (*word == '-' || *word == '+') ++word;
    if (!*word) return false;
    for (; *word; ++word)
        if (!std::isdigit(static_cast<unsigned char>(*word))) return false;
    return true;
}

// One word that says it all: the first of a message, or the one after "I am" or "you can".
PartnerPhrase commandWord(const char* w) {
    if (isOneOf(w, {"sit", "wait", "hold"})) return PartnerPhrase::SIT;
    if (isOneOf(w, {"go", "move"})) return PartnerPhrase::GO;
    return PartnerPhrase::UNKNOWN;
}

bool saysSitting(const char* w) { return isOneOf(w, {"sitting", "frozen", "dead", "mated"}); }

// After "I": "I sit", "I am sitting", "I'm dead", "I am forcedly mated", "I'm moving".
PartnerPhrase aboutItself(const Words& words, int at) {
    while (at < words.count && isOneOf(words.word[at], {"am", "will", "now", "forcedly", "already", "also"})) ++at;
    if (at == words.count) return PartnerPhrase::UNKNOWN;
    const char* w = words.word[at];
    // Here "sit" tells of the partner's own sitting; as the first word of a message it is a
    // command to the engine.
    if (isOneOf(w, {"sit", "sitting", "frozen", "dead", "mated"})) return PartnerPhrase::PARTNER_SITS;
    if (isOneOf(w, {"go", "going", "move", "moving"})) return PartnerPhrase::PARTNER_MOVES;
    return PartnerPhrase::UNKNOWN;
}

// After "you": "you can go", "you may move", "you should sit".
PartnerPhrase toTheEngine(const Words& words, int at) {
    while (at < words.count && isOneOf(words.word[at], {"can", "may", "should", "must", "now", "please"})) ++at;
    // With nothing after the fillers, as in "you can", there is no word to read at this index.
    return at == words.count ? PartnerPhrase::UNKNOWN : commandWord(words.word[at]);
}

}  // namespace

// Cuts to size first and strips punctuation second, so "Mated!!" gives "mated" and "..." gives an
// empty word. The size must be at least 1 to hold the terminator.
void phraseWord(const char* word, char* out, int size) {
    int n = 0;
    for (; word[n] && n < size - 1; ++n) out[n] = char(std::tolower(static_cast<unsigned char>(word[n])));
    while (n > 0 && isTrailingPunctuation(out[n - 1])) --n;
    out[n] = '\0';
}

PartnerPhrase readPartnerPhrase(const char* message) {
    Words words;
    splitPhrase(message, words);
    int at = 0;
    if (at < words.count && isOneOf(words.word[at], {"ok", "okay"})) {
        // Only a lone "ok" is an acknowledgement; "ok sit" goes on and is read as "sit".
        if (words.count == 1) return PartnerPhrase::ACKNOWLEDGED;
        ++at;
    }
    while (at < words.count && isOneOf(words.word[at], {"please", "pls", "plz"})) ++at;
    // Reached by an empty message and by mere politeness such as "ok please".
    if (at == words.count) return PartnerPhrase::UNKNOWN;
    const char* first = words.word[at];
    if (const PartnerPhrase command = commandWord(first); command != PartnerPhrase::UNKNOWN) return command;
    if (saysSitting(first)) return PartnerPhrase::PARTNER_SITS;
    if (isOneOf(first, {"flag"})) return PartnerPhrase::FLAG;
    if (isOneOf(first, {"cancel"})) return PartnerPhrase::CANCEL;
    if (isOneOf(first, {"abort"})) return PartnerPhrase::ABORT;
    if (isOneOf(first, {"hi", "hello", "hiya", "hey", "greetings", "howdy"})) return PartnerPhrase::GREETING;
    // The number is required: "time 1234" is a clock report, while "time to go" stays UNKNOWN.
    if (isOneOf(first, {"time", "otim"}) && at + 1 < words.count && isNumber(words.word[at + 1]))
        return PartnerPhrase::CLOCK_REPORT;
    if (isOneOf(first, {"i", "i'm", "im", "i'll"})) return aboutItself(words, at + 1);
    if (isOneOf(first, {"you", "u"})) return toTheEngine(words, at + 1);
    return PartnerPhrase::UNKNOWN;
}
