// The bench is the search's signature: the same count on every run.

#include <sys/wait.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/process.h"

namespace {

struct BenchRun {
    std::string nodes;
    std::string rate;
    int status = -1;
};

// startUpFile, when not empty, is the start-up personality file of the run.
BenchRun runBench(const std::vector<std::string>& arguments, const std::string& startUpFile = "") {
    EngineProcess engine;
    BenchRun run;
    if (!startUpFile.empty() && (!makeEngineDirectory(engine) || !writeWholeFile(engine.directory + "/qv-4kR9.ini", startUpFile)))
        return run;
    if (!startEngine(engine, arguments)) return run;
    closeEngineInput(engine);
    std::vector<std::string> lines;
    EXPECT_TRUE(readAllOutput(engine, 120000, lines));
    EXPECT_TRUE(waitForEngineExit(engine, 10000));
    run.status = WIFEXITED(engine.status) ? WEXITSTATUS(engine.status) : -1;
    if (lines.size() >= 2) {
        run.nodes = lines[lines.size() - 2];
        run.rate = lines.back();
    }
    EXPECT_EQ(engineErrors(engine), "");
    return run;
}

bool isCountAfter(const std::string& line, const std::string& label) {
    if (line.rfind(label, 0) != 0 || line.size() == label.size()) return false;
    for (size_t i = label.size(); i < line.size(); ++i)
        if (line[i] < '0' || line[i] > '9') return false;
    return line[label.size()] != '0';
}

}  // namespace

TEST(Bench, TheNodeCountIsTheSameOnEveryRun) {
    const BenchRun first = runBench({"bench", "5"});
    const BenchRun second = runBench({"bench", "5"});
    EXPECT_EQ(first.status, 0);
    EXPECT_TRUE(isCountAfter(first.nodes, "Nodes searched: ")) << first.nodes;
    EXPECT_TRUE(isCountAfter(first.rate, "Nodes/second: ")) << first.rate;
    EXPECT_EQ(first.nodes, second.nodes);
    // A deeper search visits more nodes.
    const BenchRun deeper = runBench({"bench", "6"});
    ASSERT_TRUE(isCountAfter(deeper.nodes, "Nodes searched: ")) << deeper.nodes;
    EXPECT_GT(std::stoll(deeper.nodes.substr(16)), std::stoll(first.nodes.substr(16)));
}

TEST(Bench, ABadDepthOrThreadCountIsRefused) {
    const std::vector<std::vector<std::string>> cases = {
        {"bench", "0"}, {"bench", "32"}, {"bench", "x"}, {"bench", "-3"},
        {"bench", "4", "0"}, {"bench", "4", "257"}, {"bench", "4", "two"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments.back());
        const BenchRun run = runBench(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.rate, "Usage: quorvanel bench [DEPTH [THREADS]], DEPTH from 1 to 31, THREADS from 1 to 256");
    }
}

// One thread is the signature whichever way it is asked for; helpers add their own nodes,
// and the last thread count asked for wins over the start-up file's.
TEST(Bench, OneThreadKeepsTheSignatureAndHelpersAddNodes) {
    const BenchRun plain = runBench({"bench", "5"});
    const BenchRun one = runBench({"bench", "5", "1"});
    const BenchRun oneOverFile = runBench({"bench", "5", "1"}, "cores 4\n");
    const BenchRun four = runBench({"bench", "5", "4"});
    ASSERT_TRUE(isCountAfter(plain.nodes, "Nodes searched: ")) << plain.nodes;
    EXPECT_EQ(one.nodes, plain.nodes);
    EXPECT_EQ(oneOverFile.nodes, plain.nodes);
    EXPECT_EQ(four.status, 0);
    ASSERT_TRUE(isCountAfter(four.nodes, "Nodes searched: ")) << four.nodes;
    EXPECT_GT(std::stoll(four.nodes.substr(16)), std::stoll(plain.nodes.substr(16)));
}

// The first line of a file of the source tree; empty when it is missing.
std::string firstLineOf(const std::string& file) {
    const std::string text = readWholeFile(std::string(QV_SOURCE_DIR) + "/" + file);
    return text.substr(0, text.find_first_of("\r\n"));
}

// The search's node count at the default depth is pinned; a deliberate change of the search
// updates bench/signature.txt in the same commit.
TEST(Bench, TheDefaultBenchGivesThePinnedSignature) {
    const std::string expected = firstLineOf("bench/signature.txt");
    ASSERT_FALSE(expected.empty()) << "bench/signature.txt is missing";
    const BenchRun run = runBench({"bench"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.nodes, "Nodes searched: " + expected);
}

// The classic settings bring back the classic search exactly, whatever the defaults become.
TEST(Bench, TheClassicSettingsGiveTheClassicSignature) {
    const std::string expected = firstLineOf("bench/classic_signature.txt");
    ASSERT_FALSE(expected.empty()) << "bench/classic_signature.txt is missing";
    const std::string classic = readWholeFile(std::string(QV_SOURCE_DIR) + "/data/classic.ini");
    ASSERT_FALSE(classic.empty()) << "data/classic.ini is missing";
    const BenchRun run = runBench({"bench"}, classic);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.nodes, "Nodes searched: " + expected);
}

// The start-up file is read after the tables are first built; each of its settings still
// counts in the search, and one that restates a default changes nothing.
TEST(Bench, TheStartUpFileSettingsCountInTheSearch) {
    const BenchRun plain = runBench({"bench", "5"});
    ASSERT_TRUE(isCountAfter(plain.nodes, "Nodes searched: ")) << plain.nodes;
    const struct {
        const char* file;
        bool sameAsDefaults;
    } cases[] = {
        {"defactor 30\n", false}, {"defactor 0\n", false}, {"nkfactor 5\n", false},
        {"qvalue 600\n", false},  {"defactor 3\n", true},  {"qvalue 337\ndefactor 3\nmultipv 1\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const BenchRun run = runBench({"bench", "5"}, c.file);
        ASSERT_TRUE(isCountAfter(run.nodes, "Nodes searched: ")) << run.nodes;
        EXPECT_EQ(run.nodes == plain.nodes, c.sameAsDefaults) << run.nodes;
    }
}
