// The opening book: the keys, reading and sorting the file, and the move a lookup gives.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "book/book.h"
#include "movegen/legality.h"
#include "notation/notation.h"
#include "support/data_directory.h"
#include "support/engine_fixture.h"
#include "support/stdout_capture.h"

namespace {

// A book file in a fresh DB_DIRECTORY, read the way the first lookup reads it.
class BookTest : public testing::Test {
protected:
    void SetUp() override { initEngineForTests(); }
    void TearDown() override {
        bookLines.clear();
        bookLoaded = 0;
    }

    // Writes the book and lets the next lookup read it.
    void useBook(const std::string& text) {
        data.write("noon.txt", text);
        bookLines.clear();
        bookLoaded = 0;
    }

    // The book's move after the given coordinate moves from the start, or "" for none.
    std::string lookUp(const std::string& moves) {
        auto p = startPosition();
        for (const std::string& word : splitWords(moves)) {
            const Move m = textToMove(*p, word.c_str());
            EXPECT_TRUE(isMove(m) && isLegalMove(*p, m)) << word;
            p->makeMove(m);
        }
        Move move = NO_MOVE;
        const int32_t found = bookMove(move, *p);
        EXPECT_EQ(found == 1, isMove(move)) << "result and move disagree after '" << moves << "'";
        if (!found) return "";
        char text[MOVE_TEXT_SIZE];
        moveToText(move, text);
        return text;
    }

    DataDirectory data;
    const std::filesystem::path& directory = data.path;
};

std::string movesText(int plies) {
    const char* cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    std::string text;
    for (int i = 0; i < plies; ++i) text += std::string(i ? " " : "") + cycle[i % 4];
    return text;
}

}  // namespace

TEST_F(BookTest, KeyIsTheSideToMoveAndTheGameSoFar) {
    const struct {
        std::string moves, key;
    } cases[] = {
        {"", "W"},
        {"e2e4", "B e2e4"},
        {"e2e4 d7d5 e4d5 d8d5", "W e2e4 d7d5 e4d5 d8d5"},
        {"e2e4 d7d5 e4d5 g8f6 d5d6 f6e4 d6c7 e4c3 c7d8Q", "B e2e4 d7d5 e4d5 g8f6 d5d6 f6e4 d6c7 e4c3 c7d8Q"},
        {"e2e4 d7d5 e4d5 d8d5 P@e4", "B e2e4 d7d5 e4d5 d8d5 P@e4"},
        {movesText(15), "B " + movesText(15)},
        {movesText(16), "out of book"},
        {movesText(30), "out of book"},
    };
    for (const auto& c : cases) {
        auto p = startPosition();
        for (const std::string& word : splitWords(c.moves)) {
            const Move m = textToMove(*p, word.c_str());
            ASSERT_TRUE(isLegalMove(*p, m)) << word;
            p->makeMove(m);
        }
        EXPECT_EQ(bookKey(*p), c.key) << c.moves;
    }
}

TEST_F(BookTest, LinesAreCutAtCommentsAndSortedBytewise) {
    useBook("# a book\n"
            "W e2e4 e7e5 g1f3 ; the king's pawn\r\n"
            "; nothing but a comment\n"
            "\n"
            "W d2d4 d7d5#queen's pawn\n"
            "B e2e4 e7e5\r\n"
            "w a2a3 lower case sorts after both\n"
            "Wd2d4 no blank\n");
    EXPECT_TRUE(bookLines.empty());  // read by the first lookup, not before
    EXPECT_EQ(lookUp(""), "d2d4");
    const std::vector<std::string> expected = {"B e2e4 e7e5", "W d2d4 d7d5", "W e2e4 e7e5 g1f3 ",
                                               "Wd2d4 no blank", "w a2a3 lower case sorts after both"};
    EXPECT_EQ(bookLines, expected);
}

TEST_F(BookTest, TheFirstMatchingLineGivesTheMove) {
    useBook("W e2e4 e7e5\n"
            "W d2d4 d7d5\n"
            "W e2e4 e7e5 g1f3\n"
            "B e2e4 e7e5\n"
            "B e2e4 c7c5 g1f3 b8c6\n"
            "W e2e4 c7c5 g1f3 ; open Sicilian\n"
            "B d2d4\n"
            "W e2e4 d7d5 e4d5 d8d5 P@e4\n");
    const struct {
        std::string moves, bookMove;
    } cases[] = {
        {"", "d2d4"},                       // both W lines match; d2d4 sorts first
        {"e2e4", "c7c5"},                   // "B e2e4 c7c5" sorts before "B e2e4 e7e5"
        {"e2e4 e7e5", ""},                  // the first match has no move left; later ones are not tried
        {"e2e4 c7c5", "g1f3"},              // a trailing comment and blank are cut away
        {"e2e4 c7c5 g1f3", "b8c6"},
        {"d2d4", ""},                       // the line has nothing after the key
        {"c2c4", ""},                       // no line begins with the game
        {"e2e4 d7d5 e4d5 d8d5", "P@e4"},    // white holds the captured pawn, so the drop is legal
    };
    for (const auto& c : cases) EXPECT_EQ(lookUp(c.moves), c.bookMove) << "after '" << c.moves << "'";
}

TEST_F(BookTest, MoveWordsOfFourOrFiveCharactersOnly) {
    // Black's pawn stands on g2 with the rook on h1 to take: a promotion is legal.
    const std::string line = "e2e4 d7d5 e4d5 g8f6 d5d6 f6e4 d6c7 e4c3 c7d8Q";
    const std::string reached = "e2e4 f7f5 e4f5 g7g5 f5g6 e7e6 g6h7 e8e7";  // white takes on g8, promoting
    const struct {
        std::string book, moves, bookMove;
    } cases[] = {
        {"B " + line + " e8d8\n", line, "e8d8"},
        {"W " + reached + " h7g8Q h8g8\n", reached, "h7g8Q"},       // a promotion word is passed whole
        {"W " + reached + " h7g8N\n", reached, "h7g8N"},           // at the line's end as well
        {"W " + reached + " h7g8Qx h8g8\n", reached, ""},          // six characters are no move
        {"W " + reached + " h7g8=Q\n", reached, ""},
        {"W a7a5\nW e2e4\n", "", ""},                              // readable but illegal: first line only
        {"W Q@d5\n", "", ""},                                      // a drop of a piece not in hand
        {"W e2e5 e7e5\n", "", ""},
        {"W zzzz\n", "", ""},
        {"W \n", "", ""},                                          // only the separator
    };
    for (const auto& c : cases) {
        useBook(c.book);
        EXPECT_EQ(lookUp(c.moves), c.bookMove) << c.book;
    }
}

TEST_F(BookTest, LongLinesArriveAsPieces) {
    // 511 characters make one piece; the rest of the line is a piece of its own.
    const std::string first = "W e2e4 " + std::string(504, 'x');
    ASSERT_EQ(first.size(), 511u);
    useBook(first + "B d2d4 d7d5\n");
    EXPECT_EQ(lookUp("d2d4"), "d7d5");
    EXPECT_EQ(bookLines, (std::vector<std::string>{"B d2d4 d7d5", first}));
}

TEST_F(BookTest, PastPlySixteenNoLineMatches) {
    useBook("B " + movesText(15) + " f6g8 g1f3\nW " + movesText(16) + " g1f3\n");
    EXPECT_EQ(lookUp(movesText(15)), "f6g8");
    EXPECT_EQ(lookUp(movesText(16)), "");
}

TEST_F(BookTest, AMissingBookIsReportedOnceAndNeverReadAgain) {
    std::filesystem::remove(directory / "noon.txt");
    bookLines = {"W e2e4"};
    bookLoaded = 0;
    testing::internal::CaptureStderr();
    // Cwd and HOME must not supply a book either.
    const char* home = getenv("HOME");
    const std::string oldHome = home ? home : "";
    setenv("HOME", directory.c_str(), 1);
    const std::filesystem::path oldCwd = std::filesystem::current_path();
    std::filesystem::current_path(directory);
    const std::string first = lookUp("");
    std::ofstream(directory / "noon.txt") << "W e2e4\n";
    const std::string second = lookUp("");
    std::filesystem::current_path(oldCwd);
    if (home) setenv("HOME", oldHome.c_str(), 1);
    else unsetenv("HOME");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "bookfile 'noon.txt' not found\n");
    EXPECT_EQ(first, "");
    EXPECT_EQ(second, "");
    EXPECT_TRUE(bookLines.empty());
}

// Every line of the book the project ships must be playable from the start.
TEST_F(BookTest, TheShippedBookIsLegalThroughout) {
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/data/noon.txt");
    ASSERT_TRUE(in) << "data/noon.txt";
    int lines = 0;
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find_first_of("#;\r"));
        std::vector<std::string> words = splitWords(line);
        if (words.empty()) continue;
        ++lines;
        ASSERT_TRUE(words[0] == "W" || words[0] == "B") << line;
        const Colour side = words[0] == "W" ? WHITE : BLACK;
        auto p = startPosition();
        bool played = false;
        for (size_t i = 1; i < words.size(); ++i) {
            const Move m = textToMove(*p, words[i].c_str());
            ASSERT_TRUE(isMove(m) && isLegalMove(*p, m)) << words[i] << " in " << line;
            char text[MOVE_TEXT_SIZE];
            moveToText(m, text);
            EXPECT_EQ(words[i], text) << "not in the form keys are written in: " << line;
            played |= p->sideToMove == side;
            p->makeMove(m);
        }
        EXPECT_TRUE(played) << "no move for its side: " << line;
    }
    EXPECT_GE(lines, 10);
}
