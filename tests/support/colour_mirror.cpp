/*
 * Writes the swapped position as a diagram string, placement then hands in brackets then turn, and
 * lets positionFromDiagram build the result under the same rules.
 */
#include "support/colour_mirror.h"

#include <string>

#include "support/diagram.h"

std::unique_ptr<Position> colourMirror(const Position& p) {
    const char* const letters[2] = {".PRNBQK", ".prnbqk"};
    std::string d;
    // The mirror's rank 8 is the original's rank 1, and so on, with each piece's colour swapped.
    for (int rank = 0; rank < 8; ++rank) {
        int gap = 0;
        for (int file = 0; file < 8; ++file) {
            const int s = makeSquare(file, rank);
            if (p.board[s] == EMPTY) {
                ++gap;
                continue;
            }
            if (gap) d += char('0' + gap);
            gap = 0;
            const Colour c = (p.occupiedBy[BLACK] >> s) & 1 ? BLACK : WHITE;
            // Indexing by the opposite colour swaps the case: a white rook on a1 is written first,
            // as 'r', and so lands on a8.
            d += letters[opposite(c)][p.board[s]];
        }
        // Empty squares at the end of a rank are still pending here; a wholly empty rank gives
        // '8'.
        if (gap) d += char('0' + gap);
        if (rank < 7) d += '/';
    }
    d += '[';
    for (Colour c = WHITE; c <= BLACK; ++c)
        for (PieceType t = PAWN; t <= QUEEN; ++t)
            for (int k = 0; k < p.holdings[c][t]; ++k) d += letters[opposite(c)][t];
    d += ']';
    d += p.sideToMove == WHITE ? " b" : " w";
    return positionFromDiagram(d, p.rules);
}
