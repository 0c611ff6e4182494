// Move text: the coordinate form out; coordinate, drop, castling and algebraic forms in.
// Text comes straight from the interface, the partner or a file, so every reader stops at
// the terminating NUL whatever the text holds.

#include "notation/notation.h"

#include <cstring>

#include "io/output.h"
#include "movegen/legality.h"

namespace {

bool isFileLetter(char c) { return c >= 'a' && c <= 'h'; }
bool isRankDigit(char c) { return c >= '1' && c <= '8'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char toLower(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }

char* writeSquare(char* out, int square) {
    *out++ = char('a' + fileOf(square));
    *out++ = char('1' + rankOf(square));
    return out;
}

bool beginsWith(const char* text, const char* word) { return strncmp(text, word, strlen(word)) == 0; }

// The text's NUL never equals a word letter, so the loop stops there.
bool beginsWithAnyCase(const char* text, const char* word) {
    for (; *word; ++text, ++word)
        if (toLower(*text) != *word) return false;
    return true;
}

// Reads from the end of the text, the way move text is written: checks, promotion, target,
// then whatever disambiguates it, then the piece. failed carries the last value held.
Move readAlgebraic(Position& p, const char* text, Move failed) {
    const int length = int(strlen(text));
    if (length < 2) return failed | NO_MOVE;
    int i = length - 1;
    while (text[i] == '+' || text[i] == '#')
        if (--i == 0) return failed | NO_MOVE;

    PieceType promotion = EMPTY;
    if (text[i - 1] == '=') {
        promotion = charToPiece(text[i]);
        if (promotion == EMPTY) return failed | NO_MOVE;
        i -= 2;
    }

    bool pawnOnly = false;
    int toRank = -1;
    if (i >= 0 && text[i] >= '0' && text[i] <= '9') {
        if (!isRankDigit(text[i])) return failed | NO_MOVE;
        toRank = text[i--] - '1';
    } else {
        pawnOnly = true;  // only a pawn capture may leave out the rank (ed)
    }
    if (i < 0 || !isFileLetter(text[i])) return failed | NO_MOVE;
    const int toFile = text[i] - 'a';

    MoveList legal;
    const int count = legalMoves(p, legal.moves);

    if (i == 0) {
        if (toRank < 0) return failed | NO_MOVE;
        const int to = makeSquare(toFile, toRank);
        if (p.board[to] != EMPTY) return failed | NO_MOVE;
        for (int k = 0; k < count; ++k) {
            const Move m = legal.moves[k];
            if (isPawnMove(m) && !isDrop(m) && moveTo(m) == to && promotionOf(m) == promotion) return m;
        }
        return failed | NO_MOVE;
    }

    --i;
    if (text[i] == 'x' || text[i] == 'X') {
        if (toRank < 0) return failed | NO_MOVE;
        const int to = makeSquare(toFile, toRank);
        if (p.board[to] == EMPTY) {
            if (to != p.enPassantSquare) return failed | NO_MOVE;
            pawnOnly = true;
        }
        if (--i < 0) return failed | NO_MOVE;
    }

    int fromRank = -1, fromFile = -1;
    if (isRankDigit(text[i])) {
        if (i == 0) return failed | NO_MOVE;
        fromRank = text[i--] - '1';
    }
    if (i >= 0 && isFileLetter(text[i])) fromFile = text[i--] - 'a';

    PieceType piece = PAWN;
    if (i == 0 && !pawnOnly) {
        piece = charToPiece(text[0]);
        if (piece == EMPTY) return failed | NO_MOVE;
    } else if (i >= 0) {
        return failed | NO_MOVE;
    }

    int matches = 0;
    Move found = failed;
    for (int k = 0; k < count; ++k) {
        const Move m = legal.moves[k];
        const int from = moveFrom(m), to = moveTo(m);
        if (fileOf(to) != toFile || (toRank >= 0 && rankOf(to) != toRank)) continue;
        if (isDrop(m) || (fromRank >= 0 && rankOf(from) != fromRank)) continue;
        if (fromFile >= 0 && fileOf(from) != fromFile) continue;
        if (promotionOf(m) != promotion || movedPiece(m) != piece) continue;
        found = m;
        ++matches;
    }
    return matches == 1 ? found : found | NO_MOVE;
}

} // namespace

void moveToText(Move move, char* text) {
    const int from = moveFrom(move), to = moveTo(move);
    char* out = text;
    if (from == DROP_FROM) {
        *out++ = pieceToChar(movedPiece(move));
        *out++ = '@';
        out = writeSquare(out, to);
    } else if (from < 64 && to < 64) {
        out = writeSquare(out, from);
        out = writeSquare(out, to);
        const PieceType promotion = promotionOf(move);
        if (promotion >= ROOK && promotion <= QUEEN) *out++ = pieceToChar(promotion);
    }
    *out = '\0';
}

char pieceToChar(PieceType type) {
    static constexpr char letters[7] = {' ', 'P', 'R', 'N', 'B', 'Q', 'K'};
    if (type >= PAWN && type <= KING) return letters[type];
    sendText("Bad piece in pieceToChar()\n");
    return ' ';
}

PieceType charToPiece(char c) {
    switch (toLower(c)) {
    case 'p': return PAWN;
    case 'r': return ROOK;
    case 'n': return KNIGHT;
    case 'b': return BISHOP;
    case 'q': return QUEEN;
    case 'k': return KING;
    default: return EMPTY;
    }
}

Move parseCoordinateMove(const Position& p, const char* text) {
    // The king test keeps e1g1 by a rook (or on an empty e1) an ordinary board move. A
    // king-square text names that king: given for the side not to move it must stay that
    // king's move, which the legality test refuses, never become the mover's castling.
    const bool kingOnE1 = p.board[SQ_E1] == KING, kingOnE8 = p.board[SQ_E8] == KING;
    const bool white = p.sideToMove == WHITE;
    if (kingOnE1 && beginsWithAnyCase(text, "e1c1")) return makeMoveWord(SQ_E1, SQ_C1, KING);
    if (kingOnE8 && beginsWithAnyCase(text, "e8c8")) return makeMoveWord(SQ_E8, SQ_C8, KING);
    if (kingOnE1 && beginsWithAnyCase(text, "e1g1")) return makeMoveWord(SQ_E1, SQ_G1, KING);
    if (kingOnE8 && beginsWithAnyCase(text, "e8g8")) return makeMoveWord(SQ_E8, SQ_G8, KING);
    if (beginsWith(text, "0-0-0") || beginsWith(text, "o-o-o") || beginsWith(text, "O-O-O"))
        return white ? makeMoveWord(SQ_E1, SQ_C1, KING) : makeMoveWord(SQ_E8, SQ_C8, KING);
    if (beginsWith(text, "0-0") || beginsWith(text, "o-o") || beginsWith(text, "O-O"))
        return white ? makeMoveWord(SQ_E1, SQ_G1, KING) : makeMoveWord(SQ_E8, SQ_G8, KING);

    // The first six characters, NUL-padded, so a short text is never read beyond its end.
    char c[6] = {};
    for (int i = 0; i < 6 && text[i]; ++i) c[i] = text[i];

    if (!isFileLetter(c[2]) || !isRankDigit(c[3])) return NO_MOVE;
    const int to = makeSquare(c[2] - 'a', c[3] - '1');
    if (c[1] == '@') {
        const PieceType piece = charToPiece(c[0]);
        return piece == EMPTY ? NO_MOVE : makeDrop(piece, to);
    }
    if (!isFileLetter(c[0]) || !isRankDigit(c[1])) return NO_MOVE;
    const int from = makeSquare(c[0] - 'a', c[1] - '1');
    PieceType promotion = EMPTY;
    if (isLetter(c[4]) || c[4] == '=') {
        promotion = charToPiece(c[4] == '=' ? c[5] : c[4]);
        if (promotion == EMPTY) return NO_MOVE;
    }
    return makeMoveWord(from, to, p.board[from], promotion);
}

Move textToMove(Position& p, const char* text) {
    const Move m = parseCoordinateMove(p, text);
    if (isMove(m)) return m;
    return readAlgebraic(p, text, m);
}
