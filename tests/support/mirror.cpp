/*
 * Writes positions as diagrams and flips diagrams to the other colour. mirroredPosition chains the
 * two: position to text, text to mirrored text, and that text back to a position through
 * positionFromDiagram. Castling and en-passant fields are dropped on the way, so the mirrored
 * position has neither.
 */
#include "support/mirror.h"

#include <cctype>
#include <vector>

#include "support/diagram.h"

namespace {

char swapCase(char c) {
    // The ctype functions need a value in unsigned char range. Digits, brackets and '~' come
    // through unchanged.
    const auto u = static_cast<unsigned char>(c);
    return std::isupper(u) ? char(std::tolower(u)) : char(std::toupper(u));
}

} // namespace

std::string mirroredDiagram(const std::string& diagram) {
    const size_t space = diagram.find(' ');
    const std::string placement = diagram.substr(0, space);
    // A diagram without a side field means white to move, so its mirror has black to move.
    const std::string side = space == std::string::npos ? "w" : diagram.substr(space + 1, 1);
    const size_t bracket = placement.find('[');
    const std::string board = placement.substr(0, bracket);
    std::vector<std::string> ranks;
    for (size_t start = 0;;) {
        const size_t slash = board.find('/', start);
        // On the last rank slash is npos, and substr cuts the huge length down to the rest of the
        // text.
        ranks.push_back(board.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::string out;
    // Ranks change order but files do not: "4k3/8/8/8/8/8/4P3/4K3 w" becomes
    // "4k3/4p3/8/8/8/8/8/4K3 b".
    for (auto r = ranks.rbegin(); r != ranks.rend(); ++r) {
        if (!out.empty()) out += '/';
        for (char c : *r) out += swapCase(c);
    }
    if (bracket != std::string::npos)
        for (char c : placement.substr(bracket)) out += swapCase(c);
    return out + (side == "w" ? " b" : " w");
}

std::string diagramOf(const Position& p) {
    // Indexed by piece type, so the letters must follow the order of the PieceType values, with
    // EMPTY at 0.
    const char* letters = ".PRNBQK";
    std::string out;
    for (int rank = 7; rank >= 0; --rank) {
        int gap = 0;
        for (int file = 0; file < 8; ++file) {
            const int s = makeSquare(file, rank);
            if (p.board[s] == EMPTY) {
                ++gap;
                continue;
            }
            // A run of empty squares is written when a piece ends it, or after the loop when the
            // rank ends first.
            if (gap) out += char('0' + gap);
            gap = 0;
            const char c = letters[p.board[s]];
            out += (p.occupiedBy[BLACK] >> s) & 1 ? char(std::tolower(static_cast<unsigned char>(c))) : c;
        }
        if (gap) out += char('0' + gap);
        if (rank) out += '/';
    }
    // The brackets are written even for empty hands, which placeBoard accepts.
    out += '[';
    for (Colour c = WHITE; c <= BLACK; ++c)
        for (PieceType t = PAWN; t <= QUEEN; ++t)
            for (int k = 0; k < p.holdings[c][t]; ++k)
                out += c == WHITE ? letters[t] : char(std::tolower(static_cast<unsigned char>(letters[t])));
    out += ']';
    return out + (p.sideToMove == WHITE ? " w" : " b");
}

std::unique_ptr<Position> mirroredPosition(const Position& p) {
    return positionFromDiagram(mirroredDiagram(diagramOf(p)), p.rules);
}
