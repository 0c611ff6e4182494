/*
 * Checks the table-driven attack lookups against slow reference sets built by walking rays over
 * the board. The tests share one Position: SetUp empties it, place and lift edit it, and each edit
 * ends in syncRotated so that the rotated occupancies agree with occupiedBy. Three tests draw
 * random occupancies or pieces from fixed seeds, so a failure comes back on the next run; the
 * others use small set boards or an empty one. A test that writes occupiedBy directly must call
 * syncRotated before its next lookup.
 */
#include "position/attacks.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "movegen/square_names.h"

namespace {

using namespace square_names;

// Positions are far too large for the stack; the tests share one on the heap.
class Attacks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // This runs once, ahead of the first SetUp, whose clear() already needs the position to
        // exist.
        initTables();
        position = std::make_unique<Position>();
    }
    static void TearDownTestSuite() { position.reset(); }
    void SetUp() override { clear(); }

    static Position& p() { return *position; }

    // The rotated sets are filled from the maps, so every lookup also checks the packing.
    static void syncRotated() {
        Position& q = p();
        // The loop below only sets bits, so without this reset a lifted piece would stay behind in
        // the rotated sets and go on blocking lines.
        q.occupiedRot90 = q.occupiedA1H8 = q.occupiedA8H1 = 0;
        for (int s = 0; s < 64; ++s) {
            if (!((q.occupied() >> s) & 1)) continue;
            q.occupiedRot90 |= Bitboard(1) << transposeSquare(s);
            q.occupiedA1H8 |= Bitboard(1) << a1h8Bit[s];
            q.occupiedA8H1 |= Bitboard(1) << a8h1Bit[s];
        }
    }
    static void clear() {
        Position& q = p();
        for (int32_t& piece : q.board) piece = EMPTY;
        q.occupiedBy[WHITE] = q.occupiedBy[BLACK] = 0;
        for (Bitboard& b : q.piecesOfType) b = 0;
        syncRotated();
    }
    // The square must be empty. A second piece on it would overwrite board[s] but leave the first
    // one's colour and type bits set, and the views would disagree.
    static void place(Colour colour, PieceType type, int s) {
        p().board[s] = type;
        p().occupiedBy[colour] |= Bitboard(1) << s;
        p().piecesOfType[type] |= Bitboard(1) << s;
        syncRotated();
    }
    static void lift(int s) {
        // The mask is applied to both colours and all types, so the caller need not know what
        // stands on the square, and lifting from an empty one changes nothing.
        Bitboard keep = ~(Bitboard(1) << s);
        p().board[s] = EMPTY;
        for (Bitboard& b : p().occupiedBy) b &= keep;
        for (Bitboard& b : p().piecesOfType) b &= keep;
        syncRotated();
    }

    static std::unique_ptr<Position> position;
};
std::unique_ptr<Position> Attacks::position;

constexpr Bitboard ALL = ~Bitboard(0);

Bitboard straightWalk(int s, Bitboard occupied) {
    return rayWalk(s, 0, 1, occupied) | rayWalk(s, 0, -1, occupied) | rayWalk(s, 1, 0, occupied) |
           rayWalk(s, -1, 0, occupied);
}
Bitboard diagonalWalk(int s, Bitboard occupied) {
    return rayWalk(s, 1, 1, occupied) | rayWalk(s, -1, -1, occupied) | rayWalk(s, 1, -1, occupied) |
           rayWalk(s, -1, 1, occupied);
}

// Reference attack sets by coordinates; a walk into a full board takes one step only.
Bitboard naiveAttacks(Colour colour, PieceType type, int s, Bitboard occupied) {
    // Colour matters for pawns alone: they capture towards higher ranks for white and lower ranks
    // for black. For the other types either colour gives the same set.
    int forward = colour == WHITE ? 1 : -1;
    switch (type) {
    case PAWN: return rayWalk(s, -1, forward, ALL) | rayWalk(s, 1, forward, ALL);
    case KNIGHT: {
        Bitboard jumps = 0;
        // The two parts of a knight's jump add up to 3, so a file step of 2 goes with a rank step
        // of 1, and a file step of 1 with 3 - 1 = 2. Four file steps times two signs make the
        // eight jumps.
        for (int df : {-2, -1, 1, 2})
            for (int sign : {-1, 1}) jumps |= rayWalk(s, df, sign * (3 - std::abs(df)), ALL);
        return jumps;
    }
    case KING: return straightWalk(s, ALL) | diagonalWalk(s, ALL);
    case ROOK: return straightWalk(s, occupied);
    case BISHOP: return diagonalWalk(s, occupied);
    case QUEEN: return straightWalk(s, occupied) | diagonalWalk(s, occupied);
    default: return 0;
    }
}

// Occupancies from sparse to crowded, so both long rays and blocked ones occur.
Bitboard randomOccupancy(std::mt19937_64& rng, int round) {
    // Each further draw halves the expected number of pieces: about 32 when round % 4 is 0, then
    // 16, 8 and 4.
    Bitboard occupied = rng();
    for (int i = 0; i < round % 4; ++i) occupied &= rng();
    return occupied;
}

TEST_F(Attacks, LineLookupsMatchRayWalks) {
    std::mt19937_64 rng(20240611);
    for (int round = 0; round < 2000; ++round) {
        Bitboard occupied = randomOccupancy(rng, round), white = rng();
        // The random mask splits the occupancy into two disjoint halves whose union is the whole.
        // The board array stays empty, so these lookups have to work from the occupancies alone.
        p().occupiedBy[WHITE] = occupied & white;
        p().occupiedBy[BLACK] = occupied & ~white;
        syncRotated();
        for (int s = 0; s < 64; ++s) {
            SCOPED_TRACE(testing::Message() << "occupancy " << std::hex << occupied << std::dec << " square " << s);
            ASSERT_EQ(fileAttacksFrom(p(), s), rayWalk(s, 0, 1, occupied) | rayWalk(s, 0, -1, occupied));
            ASSERT_EQ(rankAttacksFrom(p(), s), rayWalk(s, 1, 0, occupied) | rayWalk(s, -1, 0, occupied));
            ASSERT_EQ(a1h8AttacksFrom(p(), s), rayWalk(s, 1, 1, occupied) | rayWalk(s, -1, -1, occupied));
            ASSERT_EQ(a8h1AttacksFrom(p(), s), rayWalk(s, 1, -1, occupied) | rayWalk(s, -1, 1, occupied));
            // Pawns are left out because their attacks depend on colour, which attacksFrom is not
            // given here. That is also why WHITE can be passed to the reference for both sides.
            for (PieceType type : {ROOK, KNIGHT, BISHOP, QUEEN, KING})
                ASSERT_EQ(attacksFrom(p(), type, s), naiveAttacks(WHITE, type, s, occupied)) << "type " << type;
        }
    }
}

// Random pieces of both colours, kings included, on about a third of the squares.
void scatterPieces(std::mt19937_64& rng, void (*place)(Colour, PieceType, int)) {
    // Each square is visited once, which keeps the rule that place needs an empty square.
    for (int s = 0; s < 64; ++s)
        if (rng() % 3 == 0) place(Colour(rng() % 2), PieceType(PAWN + rng() % 6), s);
}

TEST_F(Attacks, AttackersOfMatchesEveryPieceOnTheBoard) {
    std::mt19937_64 rng(7);
    for (int round = 0; round < 200; ++round) {
        clear();
        scatterPieces(rng, place);
        const Bitboard occupied = p().occupied();
        for (int s = 0; s < 64; ++s) {
            Bitboard expected = 0;
            for (int q = 0; q < 64; ++q) {
                PieceType type = p().board[q];
                // Kings are skipped on purpose: attackersOf does not report them, so a square next
                // to a king can still have an empty result.
                if (type == EMPTY || type == KING) continue;
                Colour colour = (p().occupiedBy[BLACK] >> q) & 1 ? BLACK : WHITE;
                if ((naiveAttacks(colour, type, q, occupied) >> s) & 1) expected |= Bitboard(1) << q;
            }
            ASSERT_EQ(attackersOf(p(), s), expected) << "round " << round << " square " << s;
        }
    }
}

TEST_F(Attacks, RevealedAttacksAreTheSquaresGainedThroughTheSquare) {
    std::mt19937_64 rng(11);
    for (int round = 0; round < 200; ++round) {
        clear();
        scatterPieces(rng, place);
        const Bitboard occupied = p().occupied();
        for (int s = 0; s < 64; ++s)
            for (Colour colour : {WHITE, BLACK}) {
                // A slider's gain is what it sees with s empty minus what it sees with s filled.
                // The square s itself is in both sets, as a ray includes its blocker, so it never
                // counts as gained. For an occupied s the two occupancies are equal and the gain
                // is empty.
                Bitboard expected = 0, withS = occupied | Bitboard(1) << s;
                if (!((occupied >> s) & 1))
                    for (int h = 0; h < 64; ++h) {
                        PieceType type = p().board[h];
                        if (type != ROOK && type != BISHOP && type != QUEEN) continue;
                        if (!((p().occupiedBy[colour] >> h) & 1)) continue;
                        expected |= naiveAttacks(colour, type, h, occupied) & ~naiveAttacks(colour, type, h, withS);
                    }
                ASSERT_EQ(revealedAttacks(p(), colour, s), expected)
                    << "round " << round << " square " << s << " colour " << colour;
            }
    }
}

TEST_F(Attacks, SquareDefendedOnlyByAKingHasNoAttackers) {
    place(WHITE, KING, sq("e1"));
    place(BLACK, KING, sq("e8"));
    place(WHITE, ROOK, sq("a4"));
    EXPECT_EQ(attackersOf(p(), sq("e2")), 0u);
    place(WHITE, KNIGHT, sq("c3"));
    place(BLACK, PAWN, sq("f3"));
    // The result mixes both colours: the white knight on c3 jumps to e2, and the black pawn on f3
    // captures downwards onto it.
    EXPECT_EQ(attackersOf(p(), sq("e2")), squares({"c3", "f3"}));
}

TEST_F(Attacks, VacatedSquareLetsSlidersThrough) {
    place(WHITE, ROOK, sq("a1"));
    place(WHITE, KNIGHT, sq("a3"));
    place(BLACK, PAWN, sq("a6"));
    place(WHITE, BISHOP, sq("c1"));
    place(WHITE, PAWN, sq("e3"));
    place(BLACK, QUEEN, sq("h6"));
    // A square that is still occupied reveals nothing, even with a slider aimed at it.
    EXPECT_EQ(revealedAttacks(p(), WHITE, sq("a3")), 0u);
    EXPECT_EQ(revealedAttacks(p(), WHITE, sq("e3")), 0u);

    lift(sq("a3"));
    // With a3 empty the rook on a1 runs on to a6 and includes the pawn that stops it. The bishop
    // on c1 also reaches a3, but its diagonal ends there and adds nothing.
    EXPECT_EQ(revealedAttacks(p(), WHITE, sq("a3")), squares({"a4", "a5", "a6"}));
    EXPECT_EQ(revealedAttacks(p(), BLACK, sq("a3")), 0u);

    lift(sq("e3"));
    EXPECT_EQ(revealedAttacks(p(), WHITE, sq("e3")), squares({"f4", "g5", "h6"}));
    // The black queen's diagonal h6-c1 runs through e3 as well, and stops at the bishop.
    EXPECT_EQ(revealedAttacks(p(), BLACK, sq("e3")), squares({"d2", "c1"}));
}

TEST_F(Attacks, ContactSquaresAreTheAdjacentAttackers) {
    for (int s = 0; s < 64; ++s)
        for (PieceType type : {ROOK, KNIGHT, BISHOP, QUEEN}) {
            Bitboard expected = 0;
            for (int q = 0; q < 64; ++q) {
                // Two files and two ranks are allowed so that knight jumps fit. The next condition
                // narrows the other pieces to distance 1, so a rook next to a1 can stand only on
                // a2 or b1.
                bool adjacent = std::abs(fileOf(q) - fileOf(s)) <= 2 && std::abs(rankOf(q) - rankOf(s)) <= 2;
                bool contact = type == KNIGHT || std::max(std::abs(fileOf(q) - fileOf(s)),
                                                          std::abs(rankOf(q) - rankOf(s))) == 1;
                if (adjacent && contact && ((naiveAttacks(WHITE, type, q, 0) >> s) & 1))
                    expected |= Bitboard(1) << q;
            }
            EXPECT_EQ(contactSquares(type, s), expected) << "type " << type << " square " << s;
        }
}

}  // namespace
