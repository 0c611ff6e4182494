// The FEN reader and writer. Text comes straight from the interface, so the reader checks
// everything before it touches the position and stops at the NUL whatever the text holds.

#include "notation/fen.h"

#include <cstdio>
#include <initializer_list>

#include "notation/notation.h"
#include "position/attacks.h"

namespace {

// What the text says, before anything is placed.
struct FenFields {
    int8_t colourAt[64];    // -1 for an empty square
    PieceType typeAt[64];
    Bitboard promoted;
    int32_t hands[2][7];
    Colour side;
    uint8_t castling[2][2];
    int32_t enPassant;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
const char* skipBlanks(const char* c) {
    while (isBlank(*c)) ++c;
    return c;
}
bool endsWord(char c) { return c == '\0' || isBlank(c); }

PieceType pieceOfLetter(char c, Colour& colour) {
    const PieceType type = charToPiece(c);
    colour = c >= 'a' && c <= 'z' ? BLACK : WHITE;
    return type;
}

// Eight ranks from the eighth down; the text is left after the last square.
bool readBoard(const char*& c, FenFields& f) {
    for (int s = 0; s < 64; ++s) f.colourAt[s] = -1, f.typeAt[s] = EMPTY;
    f.promoted = 0;
    for (int rank = 7; rank >= 0; --rank) {
        int file = 0;
        for (; *c && *c != '/' && !isBlank(*c) && *c != '['; ++c) {
            if (*c >= '1' && *c <= '8') {
                file += *c - '0';
                if (file > 8) return false;
                continue;
            }
            Colour colour;
            const PieceType type = pieceOfLetter(*c, colour);
            if (type == EMPTY || file > 7) return false;
            const int s = makeSquare(file++, rank);
            f.colourAt[s] = int8_t(colour);
            f.typeAt[s] = type;
            if (c[1] == '~') {
                // Only a piece a pawn can become carries the mark.
                if (type == PAWN || type == KING) return false;
                f.promoted |= Bitboard(1) << s;
                ++c;
            }
        }
        if (file != 8) return false;
        if (rank > 0) {
            if (*c != '/') return false;
            ++c;
        }
    }
    return true;
}

// Letters up to the given end; '-' stands for an empty hand.
bool readHandLetters(const char*& c, FenFields& f, char end) {
    for (; *c != end && !(end == ' ' && endsWord(*c)); ++c) {
        if (*c == '-') continue;
        Colour colour;
        const PieceType type = pieceOfLetter(*c, colour);
        if (type == EMPTY || type == KING) return false;
        if (++f.hands[colour][type] > MAX_HAND_COUNT) return false;
    }
    if (end != ' ') ++c;
    return true;
}

bool readHands(const char*& c, FenFields& f) {
    for (auto& hand : f.hands)
        for (int32_t& n : hand) n = 0;
    if (*c == '[') return readHandLetters(++c, f, ']');
    if (*c == '/') return readHandLetters(++c, f, ' ');
    return true;
}

// KQkq, or the rooks' files (Shredder and X-FEN); a right whose king and rook are not on
// their squares cannot be used, so it is dropped as the moves would have dropped it.
bool readCastling(const char* word, FenFields& f) {
    for (auto& side : f.castling) side[QUEEN_SIDE] = side[KING_SIDE] = 0;
    if (word[0] == '-' && endsWord(word[1])) return true;
    for (const char* c = word; !endsWord(*c); ++c) {
        const Colour colour = *c >= 'a' && *c <= 'z' ? BLACK : WHITE;
        const char lower = char(*c | 0x20);
        int side;
        if (lower == 'k' || lower == 'h') side = KING_SIDE;
        else if (lower == 'q' || lower == 'a') side = QUEEN_SIDE;
        else if (lower >= 'b' && lower <= 'g') continue;  // an inner rook: no such castling here
        else return false;
        const int rank = colour == WHITE ? 0 : 7;
        const int king = makeSquare(4, rank), rook = makeSquare(side == KING_SIDE ? 7 : 0, rank);
        const bool home = f.typeAt[king] == KING && f.colourAt[king] == colour && f.typeAt[rook] == ROOK &&
                          f.colourAt[rook] == colour;
        if (home) f.castling[colour][side] = 1;
    }
    return true;
}

// Kept only where a double step just passed, as the moves would have left it.
bool readEnPassant(const char* word, FenFields& f) {
    f.enPassant = NO_SQUARE;
    if (word[0] == '-' && endsWord(word[1])) return true;
    if (word[0] < 'a' || word[0] > 'h' || word[1] < '1' || word[1] > '8' || !endsWord(word[2])) return false;
    const int s = makeSquare(word[0] - 'a', word[1] - '1');
    const Colour mover = opposite(f.side);
    const int step = mover == WHITE ? 1 : -1;
    const bool passed = rankOf(s) == (mover == WHITE ? 2 : 5) && f.colourAt[s] < 0 && f.colourAt[s - step] < 0 &&
                        f.typeAt[s + step] == PAWN && f.colourAt[s + step] == mover;
    if (passed) f.enPassant = s;
    return true;
}

bool isNumber(const char* word) {
    if (endsWord(*word)) return false;
    for (; !endsWord(*word); ++word)
        if (*word < '0' || *word > '9') return false;
    return true;
}

const char* nextWord(const char* c) {
    while (!endsWord(*c)) ++c;
    return skipBlanks(c);
}

bool readFields(const char* fen, FenFields& f) {
    const char* c = skipBlanks(fen);
    if (!readBoard(c, f) || !readHands(c, f)) return false;
    if (!isBlank(*c)) return false;
    c = skipBlanks(c);
    if ((*c != 'w' && *c != 'b') || !endsWord(c[1])) return false;
    f.side = *c == 'w' ? WHITE : BLACK;
    c = nextWord(c);
    // Interfaces may leave out everything after the side to move.
    if (!readCastling(*c ? c : "-", f)) return false;
    if (*c) c = nextWord(c);
    if (!readEnPassant(*c ? c : "-", f)) return false;
    if (*c) c = nextWord(c);
    for (int counter = 0; counter < 2 && *c; ++counter, c = nextWord(c))
        if (!isNumber(c)) return false;
    return *c == '\0';
}

bool plausible(const FenFields& f) {
    int kings[2] = {0, 0};
    for (int s = 0; s < 64; ++s) {
        if (f.typeAt[s] == KING) ++kings[f.colourAt[s]];
        if (f.typeAt[s] == PAWN && (rankOf(s) == 0 || rankOf(s) == 7)) return false;
    }
    return kings[WHITE] == 1 && kings[BLACK] == 1;
}

// Both views in place; the counts, sums and key follow from them.
void place(Position& p, const FenFields& f, Rules rules) {
    for (int s = 0; s < 64; ++s) p.board[s] = EMPTY;
    p.occupiedBy[WHITE] = p.occupiedBy[BLACK] = 0;
    p.occupiedRot90 = p.occupiedA1H8 = p.occupiedA8H1 = 0;
    for (Bitboard& b : p.piecesOfType) b = 0;
    p.material = p.pieceSquareSum = 0;
    for (int s = 0; s < 64; ++s) {
        if (f.colourAt[s] < 0) continue;
        p.putPiece(f.colourAt[s], f.typeAt[s], s, false, false);
        if (f.typeAt[s] == KING) p.kingSquare[f.colourAt[s]] = s;
    }
    p.countAttacks();
    for (Colour c = WHITE; c <= BLACK; ++c)
        for (PieceType t = EMPTY; t <= KING; ++t) p.holdings[c][t] = f.hands[c][t];
    for (Colour c = WHITE; c <= BLACK; ++c)
        for (int side = 0; side < 2; ++side) p.castlingRights[c][side] = f.castling[c][side];
    p.promoted = f.promoted;
    p.sideToMove = f.side;
    p.enPassantSquare = f.enPassant;
    p.rules = rules;
    p.ply = 1;
    p.newlyAttacked[1] = 0;
    p.hashKey = p.keyFromFields();

    p.recountSums();
}

// Scratch space for the set-up, so that a refused position leaves the caller's untouched.
Position& building = allocatePosition();

}  // namespace

int32_t readFen(Position& p, const char* fen, Rules rules) {
    FenFields f;
    if (!readFields(fen, f) || !plausible(f)) return -1;
    copyPosition(building, p);
    place(building, f, rules);
    // The side that has just moved cannot have left its king attacked.
    if (isInCheck(building, opposite(f.side))) return -1;
    copyPosition(p, building);
    return 0;
}

void writeFen(const Position& p, char* text) {
    char* out = text;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const int s = makeSquare(file, rank);
            if (p.board[s] == EMPTY) {
                ++empty;
                continue;
            }
            if (empty) *out++ = char('0' + empty), empty = 0;
            const char letter = pieceToChar(p.board[s]);
            *out++ = (p.occupiedBy[BLACK] >> s) & 1 ? char(letter | 0x20) : letter;
            if ((p.promoted >> s) & 1) *out++ = '~';
        }
        if (empty) *out++ = char('0' + empty);
        *out++ = rank ? '/' : '[';
    }
    for (Colour c = WHITE; c <= BLACK; ++c)
        for (PieceType t = QUEEN; t >= PAWN; --t)
            for (int n = 0; n < p.holdings[c][t] && n < MAX_HAND_COUNT; ++n)
                *out++ = c == WHITE ? pieceToChar(t) : char(pieceToChar(t) | 0x20);
    *out++ = ']';
    *out++ = ' ';
    *out++ = p.sideToMove == WHITE ? 'w' : 'b';
    *out++ = ' ';
    const char* rightLetters = "QKqk";
    char* rights = out;
    for (int i : {1, 0, 3, 2})
        if (p.castlingRights[i / 2][i % 2]) *out++ = rightLetters[i];
    if (out == rights) *out++ = '-';
    *out++ = ' ';
    if (p.enPassantSquare == NO_SQUARE) {
        *out++ = '-';
    } else {
        *out++ = char('a' + fileOf(p.enPassantSquare));
        *out++ = char('1' + rankOf(p.enPassantSquare));
    }
    std::snprintf(out, 6, " 0 1");
}
