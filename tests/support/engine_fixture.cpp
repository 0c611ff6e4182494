/*
 * Prepares the engine's global tables and weights once per test program and builds positions and
 * moves from them. startPosition runs the set-up itself, so a test can ask for a position without
 * any earlier call. The weight functions change globals shared by later tests in the same program,
 * and they undo nothing. The text helpers turn coordinate moves into move words by looking up the
 * moving piece on a given board.
 */
#include "support/engine_fixture.h"

#include <sstream>

#include "driver/game.h"
#include "driver/settings.h"
#include "driver/startup.h"
#include "eval/eval_settings.h"
#include "eval/eval_terms.h"
#include "position/piece_square.h"
#include "position/piece_values.h"
#include "position/tables.h"

void initEngineForTests() {
    // The flag also means that a later change of evalWeights.defactor does not reach the
    // piece-square tables through this function.
    static bool done = false;
    if (done) return;
    setDefaultSettings();
    installFrontEnd();
    initTables();
    buildPieceSquareTables(evalWeights.defactor);
    done = true;
}

void useClassicEvalWeights() {
    // The one-time set-up must come first: otherwise the first startPosition would run it after
    // the values below are in place.
    initEngineForTests();
    pieceValues.pieceValue[ROOK] = 200;
    pieceValues.pieceValue[KNIGHT] = 192;
    pieceValues.pieceValue[BISHOP] = 195;
    pieceValues.pieceValue[QUEEN] = 390;
    evalWeights.nkfactor = 5;
    evalWeights.bcfactor = 5;
    withoutDropChessTerms();
}

void withoutDropChessTerms() {
    // The term table points at the live weights, so writing through it changes what the evaluation
    // reads.
    for (const EvalTerm& term : evalTerms())
        if (!term.classic) *term.weight = 0;
}

std::unique_ptr<Position> startPosition(Rules rules) {
    initEngineForTests();
    auto p = std::make_unique<Position>();
    startNewGame(*p);
    // Set after startNewGame, so the caller's rules are the ones that stand.
    p->rules = rules;
    return p;
}

namespace {

int squareFromText(char file, char rank) {
    // Failure is -1 because 0 is a real square, a1.
    if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return -1;
    return makeSquare(file - 'a', rank - '1');
}

} // namespace

PieceType pieceFromLetter(char c) {
    switch (c) {
    case 'P': case 'p': return PAWN;
    case 'R': case 'r': return ROOK;
    case 'N': case 'n': return KNIGHT;
    case 'B': case 'b': return BISHOP;
    case 'Q': case 'q': return QUEEN;
    case 'K': case 'k': return KING;
    default: return EMPTY;
    }
}

Move parseTestMove(const Position& p, const std::string& text) {
    if (text.size() == 4 && text[1] == '@') {
        const PieceType piece = pieceFromLetter(text[0]);
        const int to = squareFromText(text[2], text[3]);
        // EMPTY is zero, so an unknown letter fails this test.
        return piece && to >= 0 ? makeDrop(piece, to) : NO_MOVE;
    }
    if (text.size() != 4 && text.size() != 5) return NO_MOVE;
    const int from = squareFromText(text[0], text[1]), to = squareFromText(text[2], text[3]);
    if (from < 0 || to < 0 || p.board[from] == EMPTY) return NO_MOVE;
    const PieceType promo = text.size() == 5 ? pieceFromLetter(text[4]) : EMPTY;
    if (text.size() == 5 && (promo == EMPTY || promo == PAWN || promo == KING)) return NO_MOVE;
    // The piece in the word comes from the board, so a move from an empty square cannot be built
    // and gives NO_MOVE above.
    return makeMoveWord(from, to, p.board[from], promo);
}

std::vector<std::string> splitWords(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::vector<Move> parseTestMoves(const Position& p, const std::string& line) {
    std::vector<Move> out;
    for (const std::string& w : splitWords(line)) out.push_back(parseTestMove(p, w));
    return out;
}
