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

BenchRun runBench(const std::vector<std::string>& arguments) {
    EngineProcess engine;
    BenchRun run;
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

TEST(Bench, ABadDepthIsRefused) {
    for (const char* depth : {"0", "32", "x", "-3"}) {
        SCOPED_TRACE(depth);
        const BenchRun run = runBench({"bench", depth});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.rate, "Usage: quorvanel bench [DEPTH], DEPTH from 1 to 31");
    }
}

// The search's node count at the default depth is pinned; a deliberate change of the search
// updates bench/signature.txt in the same commit.
TEST(Bench, TheDefaultBenchGivesThePinnedSignature) {
    const std::string pinned = readWholeFile(std::string(QV_SOURCE_DIR) + "/bench/signature.txt");
    ASSERT_FALSE(pinned.empty()) << "bench/signature.txt is missing";
    const std::string expected = pinned.substr(0, pinned.find_first_of("\r\n"));
    const BenchRun run = runBench({"bench"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.nodes, "Nodes searched: " + expected);
}
