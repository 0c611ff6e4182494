// xboard's engine dialog: the option features announced with their current values, and
// "option NAME=VALUE" setting them as the commands do.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/session.h"
#include "driver/settings.h"
#include "eval/eval.h"
#include "position/piece_square.h"
#include "search/game_modes.h"
#include "search/setting_table.h"
#include "support/command_fixture.h"

namespace {

// Runs option commands in-process and reads the results back both from the printed feature lines
// and from the setting fields themselves. Settings outlive a single test, so the defaults are put
// back before and after each one.
struct OptionFeatures : InProcessEngineTest {
    void SetUp() override {
        InProcessEngineTest::SetUp();
        setDefaultSettings();
    }
    void TearDown() override {
        setDefaultSettings();
        InProcessEngineTest::TearDown();
    }
    static std::vector<std::string> featureLines() {
        std::istringstream in(run("protover 2"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The value is read straight from the field behind the name, so a test sees what is stored and
    // not what a command prints. The name must be one the setting table knows.
    static int32_t setting(const char* name) { return *settingField(name); }
};

}  // namespace

// The dialog shows what the engine now holds, after the start-up file and the command line.
TEST_F(OptionFeatures, TheAnnouncementShowsTheCurrentValuesBeforeDone) {
    // Changed before the announcement is asked for, so that default values in the feature lines
    // would be noticed. The empty output shows that setting a value prints nothing.
    ASSERT_EQ(run("qvalue 555\nnullreduct -4\noption Own book=0"), "");
    const std::vector<std::string> lines = featureLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front().find("done="), std::string::npos) << lines.front();
    EXPECT_EQ(lines.back(), "feature done=1");
    // The first line carries the other features and the last one ends the announcement; what lies
    // between must be options only.
    const std::vector<std::string> options(lines.begin() + 1, lines.end() - 1);
    EXPECT_EQ(options[0], "feature option=\"Own book -check 0\"");
    EXPECT_EQ(options[1], "feature option=\"Learning -check 0\"");
    size_t spins = 0;
    for (const SettingRow& row : settingRows()) {
        // The expected lines are built from the setting table, so a new row offered in the dialog
        // is covered without a change here.
        if (!(row.offer & OFFER_DIALOG)) continue;
        ++spins;
        const std::string spin = "feature option=\"" + std::string(row.name) + " -spin " + std::to_string(*row.field) +
                                 " " + std::to_string(row.lowest) + " " + std::to_string(row.highest) + "\"";
        EXPECT_NE(std::find(options.begin(), options.end(), spin), options.end()) << spin;
    }
    // The two extra entries are the check boxes for the book and for learning. Equal counts rule
    // out options that no row accounts for.
    EXPECT_EQ(options.size(), spins + 2);
    EXPECT_NE(std::find(options.begin(), options.end(), "feature option=\"qvalue -spin 555 -10000 10000\""), options.end());
    // Clamped into the range, as the command does.
    EXPECT_NE(std::find(options.begin(), options.end(), "feature option=\"nullreduct -spin 0 0 100\""), options.end());
}

TEST_F(OptionFeatures, AnOptionSetsItsSettingAsTheCommandDoes) {
    const struct {
        const char* line;
        const char* name;
        int32_t value;
    } cases[] = {
        {"option qvalue=900", "qvalue", 900},
        {"option qvalue=99999", "qvalue", 10000},
        {"option capext=-7", "capext", -7},
        {"option nullreduct=-3", "nullreduct", 0},
        {"option bcfactor=12x", "bcfactor", 12},
        {"option checkext=", "checkext", 0},
        // Not in the dialog, but a setting all the same.
        {"option multipv=5", "multipv", 5},
        {"option sd=4", "sd", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Without the reset, a command that did nothing could pass on a value left by the case
        // before.
        setDefaultSettings();
        EXPECT_EQ(run(c.line), "");
        EXPECT_EQ(setting(c.name), c.value);
    }
}

// A changed development factor is counted on the game position at once.
TEST_F(OptionFeatures, TheDevelopmentFactorRebuildsTheTablesAndTheGameSums) {
    run("variant crazyhouse\nforce\ne2e4\ng8f6\nd1g4");
    const int32_t before = gamePosition.pieceSquareSum;
    // A sum of zero would satisfy the tenfold check below whatever the command did.
    ASSERT_NE(before, 0);
    EXPECT_EQ(run("option defactor=30"), "");
    // File and rank count from 0, so (6, 1) is g2, and its entry must be 8 * 30 = 240 with the new
    // factor.
    EXPECT_EQ(pieceSquare[WHITE][PAWN][makeSquare(6, 1)], 8 * 30);  // g2
    // The sum is proportional to the factor, so ten times the old sum holds only while the default
    // factor is 3. A new default needs a new multiple here.
    EXPECT_EQ(gamePosition.pieceSquareSum, 10 * before);
}

TEST_F(OptionFeatures, UnknownOrMalformedOptionsChangeNothing) {
    // The printed list of settings serves as the state to compare with, so a malformed line that
    // changed some other setting would be noticed too.
    const std::string before = run("settings");
    // The lines cover an unknown name, a missing value, no argument at all, an empty name, the
    // wrong letter case, and a space in place of the equals sign.
    for (const char* line : {"option nosuch=5", "option qvalue", "option", "option =3", "option QValue=5",
                             "option qvalue 5"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(run(line), "");
        EXPECT_EQ(run("settings"), before);
        EXPECT_EQ(session.ownBookOff, 0);
    }
}

TEST_F(OptionFeatures, OwnBookAndLearningAreChecks) {
    EXPECT_EQ(run("option Own book=0"), "");
    // The session stores the opposite of what the dialog shows: the box at 0 sets the flag to 1.
    // The name contains a space, so it must be read up to the equals sign and not to the first
    // blank.
    EXPECT_EQ(session.ownBookOff, 1);
    EXPECT_EQ(run("option Own book=1"), "");
    EXPECT_EQ(session.ownBookOff, 0);
    // Switched on by hand first, because turning learning off could not be seen if it were off
    // already.
    gameModes.learningOn = 1;
    EXPECT_EQ(run("option Learning=0"), "");
    EXPECT_EQ(gameModes.learningOn, 0);
}
