// The partner's command language: what each message sends and which flags it moves.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "driver/partner.h"
#include "driver/partner_talk.h"
#include "driver/session.h"
#include "eval/eval_settings.h"
#include "notation/notation.h"
#include "position/position.h"
#include "search/game_modes.h"
#include "search/search_control.h"
#include "search/sitting_state.h"
#include "support/command_fixture.h"

namespace {

// Stops just before the web address, because that part is a setting. Each test appends the address
// it expects and the line feed. The same text opens both the reply to "help intro" and the
// greeting of a new partner.
const std::string INTRO_START =
    "tellics ptell Hi.  Thanks for being my partner.  Tell me \"help\" for the commands I understand and "
    "please visit ";
// One text serves two topics, "sit" and "go". The space before the line feed is part of the reply,
// and the comparison is exact.
const std::string SIT_HELP = "tellics ptell sit means to sit, go means to stop sitting. \n";
const std::string SITTING_HELP =
    "tellics ptell if you tell me that you are sitting I know that no stuff comes for me or my opponent. \n";

// A bughouse game on the game position.
struct PartnerTest : InProcessEngineTest {
    // Copied while the fixture is constructed, so it holds the page as it was before the test body
    // could change it.
    std::string savedWebPage = partnerWebPage;

    void SetUp() override {
        InProcessEngineTest::SetUp();
        // The table tests need bughouse: in a crazyhouse game the partner gets no answer except to
        // help. Starting a game also clears the sitting flags and the talk left by an earlier
        // test.
        run("variant bughouse");
    }
    void TearDown() override {
        // The page is global to the process, so without this the addresses set in the last test
        // would reach later tests.
        setPartnerWebPage(savedWebPage.c_str());
        InProcessEngineTest::TearDown();
    }
    // Every sitting flag set, so that a message shows which ones it clears; the talk of the
    // game forgotten, so that greetings and apologies are due again.
    static void setAllFlags() {
        forgetPartnerTalk();
        // These start at 1 because the messages under test mostly clear them. A flag still at 1
        // afterwards was either left alone or set again, so tests that must see a flag being set
        // start from 0 instead.
        sittingState.sitting = sittingState.sitAnnounced = sittingState.askedPartnerToSit = 1;
        partnerOutlook.partnerSaidGo = partnerOutlook.partnerSitting = 1;
        // Any count other than 0 would do: it lets a test see that a message leaves the count
        // alone and that a new game clears it.
        sittingState.partnerSitMoves = 4;
        // These two start the other way round, at 0, since messages raise them.
        searchControl.stopSearch = searchControl.moveNow = 0;
    }
};

}  // namespace

// The topic must match as a whole word, whatever its case: "SIT" finds its help while "sits" does
// not. An unknown topic is quoted back in the case it was typed in.
TEST_F(PartnerTest, HelpTopicsIgnoreLetterCase) {
    const struct {
        const char* line;
        std::string reply;
    } cases[] = {
        {"ptell help INTRO", INTRO_START + "https://quorvanel.org/\n"},
        {"ptell HELP Sitting", SITTING_HELP},
        {"ptell help FROZEN", SITTING_HELP},
        {"ptell help SIT", SIT_HELP},
        {"ptell Help go", SIT_HELP},
        {"ptell help FLAG",
         "tellics ptell Use flag to tell me to flag my opponent (I usally have autoflag on, but sometimes I "
         "forget).\n"},
        {"ptell help Abort", "tellics ptell Use abort to make me offer or accept an abort request\n"},
        {"ptell help",
         "tellics ptell I understand the following commands:  sitting/frozen, sit, go/move, flag and abort. Also "
         "If you tell me a move then I'll play it. Tell me help <the command> for help on that command.\n"},
        {"ptell help MOVE", "tellics ptell Sorry I don't have help on MOVE\n"},
        {"ptell help sits", "tellics ptell Sorry I don't have help on sits\n"},
    };
    for (const auto& c : cases) {
        // Cleared for each row, or the first ptell would leave it at 1 and the later rows would
        // prove nothing.
        session.partnerPresent = 0;
        EXPECT_EQ(run(c.line), c.reply) << c.line;
        EXPECT_EQ(session.partnerPresent, 1) << "any ptell makes a partner known: " << c.line;
    }
}

TEST_F(PartnerTest, EachMessageSendsItsReplyAndMovesItsFlags) {
    // The expected flags in the order of the braces in the table. Since setAllFlags runs first,
    // {1, 1, 1, 1, 0, 0} means that the message moved nothing. "ptell GO" gives {0, 0, 1, 1, 1,
    // 0}: the engine's two sitting flags fall, the partner's stays and the search is told to stop.
    struct Flags {
        int32_t sitting, sitAnnounced, partnerSitting, partnerSaidGo, stopSearch, moveNow;
    };
    // An apology quotes the first two words with a space between them, so "time is short" comes
    // back as "time is" and a lone "time" keeps the space after it. "OK," and "Sorry" silence the
    // engine only in that letter case, even inside a longer first word such as "xxOK,yy". An
    // apology from another engine starts with "Sorry" and so gets no apology in return.
    const struct {
        const char* line;
        std::string reply;
        Flags after;
    } cases[] = {
        {"ptell SITTING", "", {0, 0, 1, 1, 0, 0}},  // the engine gives up its own sitting
        {"ptell frozen now", "", {0, 0, 1, 1, 0, 0}},
        {"ptell Sit", "tellics ptell sitting\n", {1, 1, 1, 1, 0, 0}},
        {"ptell GO", "", {0, 0, 1, 1, 1, 0}},  // and the search stops at once
        {"ptell cancel", "", {0, 0, 0, 1, 0, 0}},
        {"ptell Flag", "tellics flag\n", {1, 1, 1, 1, 0, 0}},
        {"ptell ABORT", "tellics abort\n", {1, 1, 1, 1, 0, 0}},
        {"ptell e7e5", "", {0, 0, 1, 1, 1, 1}},  // a move ends the think
        {"ptell Q@h5", "", {0, 0, 1, 1, 1, 1}},  // any readable move, legal here or not
        // Greetings in any case and with trailing punctuation.
        {"ptell hi", "tellics ptell hi!\n", {1, 1, 1, 1, 0, 0}},
        {"ptell HELLO there", "tellics ptell hi!\n", {1, 1, 1, 1, 0, 0}},
        {"ptell hiya", "tellics ptell hi!\n", {1, 1, 1, 1, 0, 0}},
        {"ptell Hi!", "tellics ptell hi!\n", {1, 1, 1, 1, 0, 0}},
        {"ptell hi!!", "tellics ptell hi!\n", {1, 1, 1, 1, 0, 0}},
        {"ptell Hi.  Thanks for being my partner.", "tellics ptell hi!\n", {1, 1, 1, 1, 0, 0}},
        {"ptell hello!", "tellics ptell hi!\n", {1, 1, 1, 1, 0, 0}},
        {"ptell Hiya,", "tellics ptell hi!\n", {1, 1, 1, 1, 0, 0}},
        {"ptell Greetings.", "tellics ptell hi!\n", {1, 1, 1, 1, 0, 0}},
        // Other words for the same requests.
        {"ptell move", "", {0, 0, 1, 1, 1, 0}},
        {"ptell Move!", "", {0, 0, 1, 1, 1, 0}},
        {"ptell you can go", "", {0, 0, 1, 1, 1, 0}},
        {"ptell Ok, go now", "", {0, 0, 1, 1, 1, 0}},
        {"ptell wait", "tellics ptell sitting\n", {1, 1, 1, 1, 0, 0}},
        {"ptell hold", "tellics ptell sitting\n", {1, 1, 1, 1, 0, 0}},
        {"ptell please sit", "tellics ptell sitting\n", {1, 1, 1, 1, 0, 0}},
        {"ptell you should sit", "tellics ptell sitting\n", {1, 1, 1, 1, 0, 0}},
        // The partner sits, or is mated and will not move.
        {"ptell I sit", "", {0, 0, 1, 1, 0, 0}},
        {"ptell Ok, I sit next move. Tell me when to go.", "", {0, 0, 1, 1, 0, 0}},
        {"ptell I am forcedly mated (dead). Tell me 'go'", "", {0, 0, 1, 1, 0, 0}},
        {"ptell dead", "", {0, 0, 1, 1, 0, 0}},
        {"ptell Mated.", "", {0, 0, 1, 1, 0, 0}},
        {"ptell I'm mated", "", {0, 0, 1, 1, 0, 0}},
        // Its sitting is over: only its own flag changes.
        {"ptell Ok, I'm moving.", "", {1, 1, 0, 1, 0, 0}},
        // Nothing to do and nothing to say.
        {"ptell ok", "", {1, 1, 1, 1, 0, 0}},
        {"ptell time 1234", "", {1, 1, 1, 1, 0, 0}},
        {"ptell OTIM -50", "", {1, 1, 1, 1, 0, 0}},
        // Near misses are not understood.
        {"ptell time", "tellics ptell Sorry , I didn't understand time \n", {1, 1, 1, 1, 0, 0}},
        {"ptell time is short", "tellics ptell Sorry , I didn't understand time is\n", {1, 1, 1, 1, 0, 0}},
        {"ptell I am not sitting", "tellics ptell Sorry , I didn't understand I am\n", {1, 1, 1, 1, 0, 0}},
        {"ptell You can trade freely.", "tellics ptell Sorry , I didn't understand You can\n", {1, 1, 1, 1, 0, 0}},
        {"ptell moves", "tellics ptell Sorry , I didn't understand moves \n", {1, 1, 1, 1, 0, 0}},
        {"ptell hilarious", "tellics ptell Sorry , I didn't understand hilarious \n", {1, 1, 1, 1, 0, 0}},
        {"ptell blah foo", "tellics ptell Sorry , I didn't understand blah foo\n", {1, 1, 1, 1, 0, 0}},
        {"ptell", "tellics ptell Sorry , I didn't understand  \n", {1, 1, 1, 1, 0, 0}},
        {"ptell OK, thanks", "", {1, 1, 1, 1, 0, 0}},
        {"ptell xxOK,yy z", "", {1, 1, 1, 1, 0, 0}},
        {"ptell ok, thanks", "tellics ptell Sorry , I didn't understand ok, thanks\n", {1, 1, 1, 1, 0, 0}},
        {"ptell Sorry again", "", {1, 1, 1, 1, 0, 0}},
        {"ptell sorry again", "tellics ptell Sorry , I didn't understand sorry again\n", {1, 1, 1, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Needed before every row, also for the talk it forgets: a second greeting in the same
        // game would get no answer.
        setAllFlags();
        // setAllFlags leaves this field alone, so it is emptied here. Otherwise the move from
        // "ptell e7e5" would still be there for the rows after it.
        sittingState.partnerMove = NO_MOVE;
        // The whole output is compared, so an empty reply means that the engine printed nothing at
        // all.
        EXPECT_EQ(run(c.line), c.reply);
        const Flags& f = c.after;
        EXPECT_EQ(sittingState.sitting, f.sitting);
        EXPECT_EQ(sittingState.sitAnnounced, f.sitAnnounced);
        EXPECT_EQ(partnerOutlook.partnerSitting, f.partnerSitting);
        EXPECT_EQ(partnerOutlook.partnerSaidGo, f.partnerSaidGo);
        EXPECT_EQ(searchControl.stopSearch, f.stopSearch);
        EXPECT_EQ(searchControl.moveNow, f.moveNow);
        EXPECT_EQ(sittingState.askedPartnerToSit, 1) << "only the engine's own advice moves it";
        EXPECT_EQ(sittingState.partnerSitMoves, 4);
        // Stays empty unless the message stored a move.
        char text[MOVE_TEXT_SIZE] = "";
        if (isMove(sittingState.partnerMove)) moveToText(sittingState.partnerMove, text);
        // In this table moveNow is 1 just for the rows that carry a move, so it also tells whether
        // text is expected. Adding 6 skips "ptell ", which turns "ptell e7e5" into "e7e5".
        EXPECT_EQ(std::string(text), f.moveNow ? std::string(c.line + 6) : "") << "the partner's move";
    }
}

TEST_F(PartnerTest, ThePartnerSaysItSitsOrMovesInItsOwnWords) {
    const struct {
        const char* line;
        int32_t partnerSitting;
    } cases[] = {
        {"ptell I sit", 1},
        {"ptell Ok, I sit next move. Tell me when to go.", 1},
        {"ptell I am forcedly mated (dead). Tell me 'go' to start moving into it.", 1},
        {"ptell DEAD", 1},
        {"ptell Ok, I'm moving.", 0},
        {"ptell i go", 0},
        {"ptell frozen", 1},
        {"ptell I am going to win", 0},  // not understood, and nothing changes
    };
    // Starting from 0 lets the first row show the flag being raised, which the table above cannot
    // do because it starts from 1.
    partnerOutlook.partnerSitting = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Cleared for each row, so that a sum of 0 below means the message raised none of the
        // three. The words "go" and "sit" occur in these lines, but here the partner speaks of
        // itself: "ptell i go" must not stop the search as "ptell go" does.
        sittingState.sitting = partnerOutlook.partnerSaidGo = searchControl.stopSearch = 0;
        run(c.line);
        EXPECT_EQ(partnerOutlook.partnerSitting, c.partnerSitting);
        EXPECT_EQ(sittingState.sitting + partnerOutlook.partnerSaidGo + searchControl.stopSearch, 0);
    }
}

// Two engines that answered every greeting, or apologised for every word, could talk forever.
TEST_F(PartnerTest, AGreetingIsAnsweredAndAFirstWordApologisedForOncePerGame) {
    const std::string sorry = "tellics ptell Sorry , I didn't understand ";
    EXPECT_EQ(run("ptell Hi."), "tellics ptell hi!\n");
    // All greetings share one answer per game, so a different greeting word does not earn a second
    // one.
    EXPECT_EQ(run("ptell hello!"), "");
    EXPECT_EQ(run("ptell hi!"), "");
    EXPECT_EQ(run("ptell foo bar"), sorry + "foo bar\n");
    EXPECT_EQ(run("ptell FOO. baz"), "") << "the same first word, in other case and punctuation";
    // Just the first word of a message is remembered. "bar" was the second word of an earlier
    // message, so it still gets its apology.
    EXPECT_EQ(run("ptell bar foo"), sorry + "bar foo\n");
    run("variant bughouse");
    EXPECT_EQ(run("ptell hiya"), "tellics ptell hi!\n") << "a new game talks afresh";
    EXPECT_EQ(run("ptell foo"), sorry + "foo \n");
    // The words remembered are few; beyond them the engine keeps quiet rather than forget.
    for (int i = 1; i < MAX_APOLOGIES; ++i) {
        // "foo" already took the first place in this game, so counting from 1 fills exactly the
        // MAX_APOLOGIES - 1 places that are left.
        const std::string word = "word" + std::to_string(i);
        EXPECT_EQ(run("ptell " + word), sorry + word + " \n");
    }
    EXPECT_EQ(run("ptell another"), "");
    // Had "another" pushed out the oldest word, "foo" would be apologised for again here.
    EXPECT_EQ(run("ptell foo"), "");
}

TEST_F(PartnerTest, SitFromIdleIsTheEnginesOnlySittingFlag) {
    // From all zeros a flag that "sit" raises becomes visible, which the table starting from ones
    // cannot show.
    sittingState.sitting = sittingState.sitAnnounced = partnerOutlook.partnerSitting = partnerOutlook.partnerSaidGo = searchControl.stopSearch = 0;
    EXPECT_EQ(run("ptell sit"), "tellics ptell sitting\n");
    EXPECT_EQ(sittingState.sitting, 1);
    // Stays 0 even though the reply has just told the partner "sitting".
    EXPECT_EQ(sittingState.sitAnnounced, 0);
    EXPECT_EQ(partnerOutlook.partnerSitting, 0);
    // A running search keeps going while sitting: the partner's "go" is what stops it.
    EXPECT_EQ(searchControl.stopSearch, 0);
}

TEST_F(PartnerTest, ANewGameClearsTheSittingState) {
    for (const char* start : {"variant bughouse", "reset"}) {
        // Run for each start command, so that the zeros below come from that command and not from
        // the one before it.
        setAllFlags();
        sittingState.partnerMove = textToMove(gamePosition, "e2e4");
        run(start);
        EXPECT_EQ(sittingState.sitting, 0) << start;
        EXPECT_EQ(sittingState.sitAnnounced, 0) << start;
        EXPECT_EQ(sittingState.askedPartnerToSit, 0) << start;
        EXPECT_EQ(partnerOutlook.partnerSaidGo, 0) << start;
        EXPECT_EQ(partnerOutlook.partnerSitting, 0) << start;
        EXPECT_EQ(sittingState.partnerSitMoves, 0) << start;
    }
}

TEST_F(PartnerTest, DuringACrazyhouseGameOnlyHelpIsAnswered) {
    run("variant crazyhouse\ne2e4");
    // The silence tested below depends on this and the next condition, so the test stops here if
    // either fails.
    ASSERT_EQ(gamePosition.rules, Rules::CRAZYHOUSE);
    ASSERT_EQ(gameModes.gameInProgress, 1);
    sittingState.sitting = partnerOutlook.partnerSitting = partnerOutlook.partnerSaidGo = 0;
    // In bughouse each of these lines would get a reply or move a flag, so silence and a sum of 0
    // show that it was ignored.
    for (const char* line : {"ptell sit", "ptell sitting", "ptell go", "ptell flag", "ptell abort", "ptell hi",
                             "ptell d7d5", "ptell foo bar"}) {
        searchControl.stopSearch = searchControl.moveNow = 0;
        EXPECT_EQ(run(line), "") << line;
        EXPECT_EQ(sittingState.sitting + partnerOutlook.partnerSitting + partnerOutlook.partnerSaidGo + searchControl.stopSearch + searchControl.moveNow, 0)
            << line;
    }
    EXPECT_EQ(run("ptell help sit"), SIT_HELP);
}

TEST_F(PartnerTest, TheWebPageInTheGreetingIsASetting) {
    // The webpage command prints nothing itself, so the output is the help text alone.
    EXPECT_EQ(run("webpage https://example.org/bughouse\nptell help intro"),
              INTRO_START + "https://example.org/bughouse\n");
    // Without an address the command keeps the current page. The greeting of a new partner shows
    // this, followed by the two lines sent to the server.
    EXPECT_EQ(run("webpage\npartner carol"), INTRO_START + "https://example.org/bughouse\n"
                                                            "tellics set formula f4 && f1 \ntellics unseek\n");
    // Too long for the setting: cut to what it holds, never past it.
    const std::string longAddress = "https://example.org/" + std::string(600, 'a');
    // The address has 20 + 600 = 620 characters. The setting keeps one byte of its array for the
    // terminating zero, hence the size minus 1.
    EXPECT_EQ(run("webpage " + longAddress + "\nptell help intro"),
              INTRO_START + longAddress.substr(0, sizeof partnerWebPage - 1) + "\n");
}
