// The server's holdings report, e.g. "[QRP] [NB]": white's hand in the first bracket group,
// black's in the second. The group, not the letter case, says whose piece it is.

#include "notation/holdings.h"

#include "notation/notation.h"

bool parseHoldings(const char* text, Position& p) {
    int32_t counts[2][7] = {};
    const char* c = text;
    for (Colour side = WHITE; side <= BLACK; ++side) {
        while (*c && *c != '[') ++c;
        if (!*c) return false;
        for (++c; *c != ']'; ++c) {
            const PieceType type = charToPiece(*c);
            // Kings, blanks and the end of the text alike mean the report is garbled.
            if (type == EMPTY || type == KING) return false;
            // setHoldings clamps to this anyway; stopping here keeps a long text from overflowing.
            if (counts[side][type] < MAX_HAND_COUNT) ++counts[side][type];
        }
        ++c;
    }
    for (Colour side = WHITE; side <= BLACK; ++side)
        for (PieceType type = PAWN; type <= QUEEN; ++type) p.setHoldings(side, type, counts[side][type]);
    return true;
}
