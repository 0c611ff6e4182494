// The personality registry and the choice of one registered personality at each new game.

#include <string>

#include <gtest/gtest.h>

#include "driver/session.h"
#include "driver/settings.h"
#include "support/command_fixture.h"
#include "support/data_directory.h"

namespace {

// Personality files in a DB_DIRECTORY of their own.
struct PersonalityTest : InProcessEngineTest {
    DataDirectory data;

    void TearDown() override {
        setDefaultSettings();
        InProcessEngineTest::TearDown();
    }
    void write(const std::string& name, const std::string& text) { data.write(name, text); }
    static int32_t setting(const char* keyword) { return *settingField(keyword); }
};

}  // namespace

TEST_F(PersonalityTest, EachNewGameStartsFromTheDefaultsAndOneRegisteredFile) {
    setDefaultSettings();
    const int32_t defaultNkFactor = setting("nkfactor");
    const int32_t defaultQueen = setting("qvalue");
    ASSERT_EQ(defaultQueen, 337);
    write("a.ini", "checkext 11\n");
    write("b.ini", "checkext 22\n");
    write("c.ini", "checkext 33\nqvalue 500\n");

    // Nothing registered: a new game keeps what the commands left.
    EXPECT_EQ(run("checkext 7\nqvalue 900\nvariant crazyhouse"), " \n");
    EXPECT_EQ(setting("checkext"), 7);
    EXPECT_EQ(setting("qvalue"), 900);

    EXPECT_EQ(run("personality a.ini\npersonality b.ini\npersonality c.ini"),
              "found personality\nfound personality\nfound personality\n");
    for (int game = 0; game < 4; ++game) {
        run(std::string("qvalue 900\nnkfactor ") + std::to_string(defaultNkFactor + 50) + "\ncheckext 99");
        const std::string reply = run("variant crazyhouse");
        const std::string prefix = " Personality: ";
        ASSERT_EQ(reply.rfind(prefix, 0), 0u) << reply;
        const std::string chosen = reply.substr(prefix.size(), reply.size() - prefix.size() - 2);
        EXPECT_EQ(reply.substr(reply.size() - 2), " \n");
        SCOPED_TRACE(chosen);
        const int32_t expectedCheckExt = chosen == "a.ini" ? 11 : chosen == "b.ini" ? 22 : chosen == "c.ini" ? 33 : -1;
        EXPECT_EQ(setting("checkext"), expectedCheckExt);
        EXPECT_EQ(setting("qvalue"), chosen == "c.ini" ? 500 : defaultQueen);
        EXPECT_EQ(setting("nkfactor"), defaultNkFactor) << "the defaults come back first";
    }
}

TEST_F(PersonalityTest, TheRegistryHoldsTenNames) {
    for (int i = 0; i < 10; ++i) EXPECT_EQ(run("personality p" + std::to_string(i) + ".ini"), "found personality\n");
    EXPECT_EQ(run("personality eleventh.ini"), "Too many personalities, eleventh.ini not registered\n");
    EXPECT_EQ(session.personalityCount, 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(std::string(session.personalityNames[i]), "p" + std::to_string(i) + ".ini");
    // A name longer than a slot is cut to it, never written past it.
    session.personalityCount = 9;
    const std::string longName(700, 'n');
    EXPECT_EQ(run("personality " + longName), "found personality\n");
    EXPECT_EQ(std::string(session.personalityNames[9]), longName.substr(0, sizeof session.personalityNames[9] - 1));
}

TEST_F(PersonalityTest, AMissingPersonalityIsSkippedQuietly) {
    setDefaultSettings();
    const int32_t defaultCheckExt = setting("checkext");
    run("checkext " + std::to_string(defaultCheckExt + 5) + "\npersonality missing.ini");
    EXPECT_EQ(run("variant crazyhouse"), " Personality: missing.ini \n");
    EXPECT_EQ(setting("checkext"), defaultCheckExt) << "the defaults are still set first";
}

// What a personality's commands print goes on lines of its own: the greeting to the
// server stays one line, with the personality's name in it.
TEST_F(PersonalityTest, WhatThePersonalityPrintsStaysOutOfTheGreeting) {
    write("p_hash.txt", "hash 32\n");
    run("xboard\npersonality p_hash.txt");
    const std::string said = run("variant crazyhouse");
    run("hash 16");
    EXPECT_EQ(said,
              "tellics kibitz Hello from Quorvanel 4kR9 Personality: p_hash.txt \n"
              "Created 33554432 byte transposition table and 4194304 byte learn table.\n\n");
}
