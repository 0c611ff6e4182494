/*
 * Recomputes the derived parts of a Position by slow, direct means and reports where the stored
 * values differ. The board array and colour sets are the starting point: attacks are walked square
 * by square, sums are added up afresh, and the hash key is reached by editing a start position
 * into the one under test. Differences are gathered as text, one line each, so an empty string
 * means agreement. A second comparison sets two positions side by side, for instance before a move
 * and after it is taken back.
 */
#include "support/consistency.h"

#include <cstring>
#include <sstream>

#include "position/hash_keys.h"
#include "position/piece_square.h"
#include "position/piece_values.h"
#include "position/tables.h"

namespace {

Bitboard bit(int s) { return Bitboard(1) << s; }

bool onBoard(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

// Follows each step from s until the edge or the first piece. The blocker's square is included
// whatever its colour, so a piece also attacks the friends it defends. Without slide each step is
// taken once, as for knights, kings and pawns.
Bitboard walk(const Position& p, int s, const int (*steps)[2], int count, bool slide) {
    Bitboard result = 0;
    for (int i = 0; i < count; ++i) {
        int f = fileOf(s) + steps[i][0], r = rankOf(s) + steps[i][1];
        while (onBoard(f, r)) {
            result |= bit(makeSquare(f, r));
            if (!slide || p.board[makeSquare(f, r)] != EMPTY) break;
            f += steps[i][0];
            r += steps[i][1];
        }
    }
    return result;
}

// An empty square reads as WHITE, so callers look at the board first.
Colour colourAt(const Position& p, int s) { return (p.occupiedBy[BLACK] & bit(s)) ? BLACK : WHITE; }

// Found and expected must have one common type, which is why the attack counts are cast to int by
// the caller.
template <typename T>
void expectEqual(std::ostringstream& out, const char* what, int index, T found, T expected) {
    if (found != expected) out << what << "[" << index << "] is " << found << ", expected " << expected << "\n";
}

} // namespace

Bitboard naiveAttacks(const Position& p, int s) {
    static const int straight[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    static const int diagonal[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    static const int all[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    static const int jumps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    switch (p.board[s]) {
    case PAWN: {
        // Only the two capture squares count: a white pawn on e4 attacks d5 and f5, a black one d3
        // and f3. The square straight ahead is not attacked.
        const int dr = colourAt(p, s) == WHITE ? 1 : -1;
        const int steps[2][2] = {{-1, dr}, {1, dr}};
        return walk(p, s, steps, 2, false);
    }
    case ROOK: return walk(p, s, straight, 4, true);
    case KNIGHT: return walk(p, s, jumps, 8, false);
    case BISHOP: return walk(p, s, diagonal, 4, true);
    case QUEEN: return walk(p, s, all, 8, true);
    case KING: return walk(p, s, all, 8, false);
    default: return 0;
    }
}

// Seen from White: a white piece adds its value and a black one subtracts it, on the board and in
// hand alike. An extra white knight gives plus one knight value wherever it is held.
int32_t boardAndHandMaterial(const Position& p) {
    int32_t m = 0;
    for (int s = 0; s < 64; ++s)
        if (p.board[s]) m += (colourAt(p, s) == WHITE ? 1 : -1) * pieceValues.pieceValue[p.board[s]];
    for (PieceType t = PAWN; t <= KING; ++t)
        m += (p.holdings[WHITE][t] - p.holdings[BLACK][t]) * pieceValues.pieceValue[t];
    return m;
}

// Builds the key through the position's own editing calls instead of the moves that led to p, so a
// key that drifted during make or unmake shows up as a difference. The static position is reset on
// entry and shared by all calls, so two calls must not overlap.
uint64_t keyByEdits(const Position& p) {
    // Static: a Position is too large for the stack of a deep caller.
    static Position edited;
    edited.resetToStart();
    for (Colour c = WHITE; c <= BLACK; ++c)
        for (int s = 0; s < 64; ++s) {
            const PieceType was = (edited.occupiedBy[c] & bit(s)) ? edited.board[s] : EMPTY;
            const PieceType now = (p.occupiedBy[c] & bit(s)) ? p.board[s] : EMPTY;
            // All removals come before any placement. With a white rook on d8, a single merged
            // loop would reach White first and put the rook down while the start position's black
            // queen still stood there.
            if (was != now && was != EMPTY) edited.removePiece(c, was, s, true, false);
        }
    for (Colour c = WHITE; c <= BLACK; ++c)
        for (int s = 0; s < 64; ++s) {
            const PieceType now = (p.occupiedBy[c] & bit(s)) ? p.board[s] : EMPTY;
            // Whatever colour c still has on s after the first pass already matches p, so only the
            // squares it lacks are filled.
            if (now != EMPTY && !(edited.occupiedBy[c] & bit(s))) edited.putPiece(c, now, s, true, false);
        }
    for (Colour c = WHITE; c <= BLACK; ++c)
        for (PieceType t = PAWN; t <= KING; ++t)
            for (int k = 1; k <= p.holdings[c][t] && k <= MAX_HAND_KEY_COUNT; ++k) edited.addToHoldings(c, t, true);
    for (Colour c = WHITE; c <= BLACK; ++c)
        for (int side = 0; side < 2; ++side) edited.setCastlingRight(c, side, p.castlingRights[c][side], true);
    // A double step leaves its square the way a move does.
    edited.hashEnPassant(NO_SQUARE);
    edited.hashEnPassant(p.enPassantSquare);
    return edited.hashKey;
}

// Carries on after a mismatch, so one call reports several related errors together. The material
// and key checks run only when the options ask for them.
std::string checkConsistency(const Position& p, const CheckOptions& options) {
    std::ostringstream out;
    if (p.occupiedBy[WHITE] & p.occupiedBy[BLACK]) out << "a square is occupied by both colours\n";
    const Bitboard occupied = p.occupiedBy[WHITE] | p.occupiedBy[BLACK];
    Bitboard types[7] = {}, rot90 = 0, a1h8 = 0, a8h1 = 0;
    int kings[2] = {0, 0}, kingAt[2] = {-1, -1};
    int32_t psq = 0;
    for (int s = 0; s < 64; ++s) {
        const PieceType t = p.board[s];
        // A value outside the piece range is reported and skipped, because it would index past
        // types and pieceSquare below.
        if (t < EMPTY || t > KING) { out << "board[" << s << "] holds " << t << "\n"; continue; }
        if ((t != EMPTY) != ((occupied & bit(s)) != 0)) out << "board and colours disagree on square " << s << "\n";
        if (t == EMPTY) continue;
        const Colour c = colourAt(p, s);
        // Empty squares never get this far, so types[EMPTY] stays zero and piecesOfType[EMPTY] is
        // expected to be zero too.
        types[t] |= bit(s);
        rot90 |= bit(transposeSquare(s));
        a1h8 |= bit(a1h8Bit[s]);
        a8h1 |= bit(a8h1Bit[s]);
        psq += (c == WHITE ? 1 : -1) * pieceSquare[c][t][s];
        // With two kings kingAt keeps the later square, so kingSquare is compared only when the
        // count is exactly one.
        if (t == KING) { kings[c]++; kingAt[c] = s; }
    }
    for (PieceType t = EMPTY; t <= KING; ++t) expectEqual(out, "piecesOfType", t, p.piecesOfType[t], types[t]);
    expectEqual(out, "occupiedRot90", 0, p.occupiedRot90, rot90);
    expectEqual(out, "occupiedA1H8", 0, p.occupiedA1H8, a1h8);
    expectEqual(out, "occupiedA8H1", 0, p.occupiedA8H1, a8h1);
    for (Colour c = WHITE; c <= BLACK; ++c) {
        if (kings[c] != 1) out << "colour " << c << " has " << kings[c] << " kings\n";
        else expectEqual(out, "kingSquare", c, p.kingSquare[c], kingAt[c]);
    }
    int16_t counts[2][64] = {};
    for (int s = 0; s < 64; ++s) {
        if (p.board[s] == EMPTY) continue;
        // Clearing the lowest set bit each round visits every attacked square once: 1100 becomes
        // 1000, then 0. Each attacker adds one to its own colour's count.
        for (Bitboard a = naiveAttacks(p, s); a; a &= a - 1) counts[colourAt(p, s)][__builtin_ctzll(a)]++;
    }
    for (Colour c = WHITE; c <= BLACK; ++c)
        for (int s = 0; s < 64; ++s) expectEqual(out, c == WHITE ? "attackCount[white]" : "attackCount[black]", s,
                                                 int(p.attackCount[c][s]), int(counts[c][s]));
    expectEqual(out, "pieceSquareSum", 0, p.pieceSquareSum, psq);
    if (p.promoted & ~occupied) out << "a promoted mark stands on an empty square\n";
    for (Colour c = WHITE; c <= BLACK; ++c)
        for (PieceType t = EMPTY; t <= KING; ++t) {
            const int n = p.holdings[c][t];
            // Only pawn to queen can be held in hand; the slots for EMPTY and KING must be zero.
            const bool allowed = t >= PAWN && t <= QUEEN ? n >= 0 && n <= MAX_HAND_KEY_COUNT : n == 0;
            if (!allowed) out << "holdings[" << c << "][" << t << "] is " << n << "\n";
        }
    // The range tests stand before the shift, since shifting by a negative or too large square is
    // undefined. The square itself must be empty, as the pawn has passed over it.
    if (p.enPassantSquare != NO_SQUARE && (p.enPassantSquare < 0 || p.enPassantSquare > 63 ||
                                           (occupied & bit(p.enPassantSquare))))
        out << "bad en-passant square " << p.enPassantSquare << "\n";
    if (options.material) {
        // A caller that knows better supplies the figure, as for crazyhouse captures, where board
        // plus hand counts a captured piece twice.
        const int32_t expected = options.useExpectedMaterial ? options.expectedMaterial : boardAndHandMaterial(p);
        expectEqual(out, "material", 0, p.material, expected);
    }
    if (options.key) expectEqual(out, "hashKey", 0, p.hashKey, keyByEdits(p));
    return out.str();
}

// Must see the position before the move, while the victim is still on the board. The result is
// signed from White's view: a black capture of a knight gives minus one knight value. Drops, quiet
// moves and other rules give zero.
int32_t captureHandGain(const Position& before, Move m) {
    if (isDrop(m) || before.rules != Rules::CRAZYHOUSE) return 0;
    const int to = moveTo(m);
    PieceType captured = before.board[to];
    // En passant is the one capture whose target square is empty, so the victim has to be named
    // here.
    if (!captured && movedPiece(m) == PAWN && to == before.enPassantSquare) captured = PAWN;
    if (!captured) return 0;
    // A promoted piece goes into the hand as a pawn: capturing a promoted queen gains a pawn's
    // value, not a queen's.
    const PieceType gained = (before.promoted & squareMask[to]) ? PAWN : captured;
    return (before.sideToMove == WHITE ? 1 : -1) * pieceValues.pieceValue[gained];
}

// Names each differing field instead of comparing the objects whole, so entries beyond the current
// ply may differ unreported.
std::string compareForReaders(const Position& a, const Position& b) {
    std::ostringstream out;
    auto field = [&](const char* name, bool same) {
        if (!same) out << name << " differs\n";
    };
    auto bytesEqual = [](const void* x, const void* y, size_t n) { return std::memcmp(x, y, n) == 0; };
    field("board", bytesEqual(a.board, b.board, sizeof a.board));
    field("occupiedBy", bytesEqual(a.occupiedBy, b.occupiedBy, sizeof a.occupiedBy));
    field("occupiedRot90", a.occupiedRot90 == b.occupiedRot90);
    field("occupiedA1H8", a.occupiedA1H8 == b.occupiedA1H8);
    field("occupiedA8H1", a.occupiedA8H1 == b.occupiedA8H1);
    field("piecesOfType", bytesEqual(a.piecesOfType, b.piecesOfType, sizeof a.piecesOfType));
    field("kingSquare", bytesEqual(a.kingSquare, b.kingSquare, sizeof a.kingSquare));
    field("attackCount", bytesEqual(a.attackCount, b.attackCount, sizeof a.attackCount));
    field("holdings", bytesEqual(a.holdings, b.holdings, sizeof a.holdings));
    field("clock", bytesEqual(a.clock, b.clock, sizeof a.clock));
    field("turnStartTime", a.turnStartTime == b.turnStartTime);
    field("engineColour", a.engineColour == b.engineColour);
    field("sideToMove", a.sideToMove == b.sideToMove);
    field("castlingRights", bytesEqual(a.castlingRights, b.castlingRights, sizeof a.castlingRights));
    field("enPassantSquare", a.enPassantSquare == b.enPassantSquare);
    field("promoted", a.promoted == b.promoted);
    field("ply", a.ply == b.ply);
    field("hashKey", a.hashKey == b.hashKey);
    field("rules", a.rules == b.rules);
    field("material", a.material == b.material);
    field("pieceSquareSum", a.pieceSquareSum == b.pieceSquareSum);
    // With unequal plies the per-ply arrays have no common length to compare, so the report ends
    // here.
    if (a.ply != b.ply) return out.str();
    for (int i = 0; i <= a.ply && i < MAX_PLY; ++i) {
        // The current ply has its own check and attack data but no move made from it yet, so moves
        // stop one entry earlier. At ply 3, moves 0 to 2 are compared and the other arrays 0 to 3.
        if (i < a.ply && a.moves[i] != b.moves[i]) out << "moves[" << i << "] differs\n";
        if (a.newlyAttacked[i] != b.newlyAttacked[i]) out << "newlyAttacked[" << i << "] differs\n";
        if (a.inCheck[i] != b.inCheck[i]) out << "inCheck[" << i << "] differs\n";
        if (a.bestCaptureGain[i] != b.bestCaptureGain[i]) out << "bestCaptureGain[" << i << "] differs\n";
    }
    // Records 0 and a.ply are left out: at ply 3 only records 1 and 2 are compared.
    for (int i = 1; i < a.ply; ++i) {
        const UndoRecord &x = a.undoRecords[i], &y = b.undoRecords[i];
        const bool same = bytesEqual(x.savedAttackCount, y.savedAttackCount, sizeof x.savedAttackCount) &&
                          x.captured == y.captured && bytesEqual(x.savedCastling, y.savedCastling, 4) &&
                          x.savedEnPassant == y.savedEnPassant && x.savedHash == y.savedHash &&
                          x.capturedWasPromoted == y.capturedWasPromoted;
        if (!same) out << "undoRecords[" << i << "] differs\n";
    }
    return out.str();
}
