// Program arguments become interpreter lines.

#include <sys/wait.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/process.h"

namespace {

const std::string ILLEGAL = "Illegal move: ";
const std::string TOO_LONG = "Command-line option too long, ignored: -";

// The replies caused by the arguments: everything up to the answer to a probe line.
std::vector<std::string> repliesToArguments(const std::vector<std::string>& arguments) {
    EngineProcess engine;
    std::vector<std::string> replies;
    if (!startEngine(engine, arguments) || !sendToEngine(engine, "probe\nquit\n")) return {"<no engine>"};
    std::string line;
    while (readEngineLine(engine, 10000, line) && line != ILLEGAL + "probe") {
        if (line.rfind(ILLEGAL, 0) == 0 || line.rfind(TOO_LONG, 0) == 0) replies.push_back(line);
    }
    if (line != ILLEGAL + "probe") replies.push_back("<no answer to probe>");
    if (!waitForEngineExit(engine, 5000) || !WIFEXITED(engine.status) || WEXITSTATUS(engine.status) != 0)
        replies.push_back("<bad exit>");
    return replies;
}

TEST(CommandLine, OptionsBecomeLines) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> replies;
    };
    const std::string fits(504, 'w');  // "x " + 504 + " abcd" is 511 characters
    const Case cases[] = {
        {{"-foo", "bar"}, {ILLEGAL + "foo bar"}},
        {{"lead", "7", "-foo", "bar", "baz", "-qux"}, {ILLEGAL + "foo bar baz", ILLEGAL + "qux"}},
        {{"lonely"}, {}},
        {{"-x", fits, "abcd"}, {ILLEGAL + "x " + fits + " abcd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        EXPECT_EQ(repliesToArguments(c.arguments), c.replies);
    }
}

TEST(CommandLine, OverlongOptionIsRefusedWhole) {
    const std::string big(600, 'z');
    const std::string fortyZ(40, 'z');
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> replies;
    };
    const Case cases[] = {
        // One character over the limit once joined.
        {{"-x", std::string(505, 'w'), "abcd", "-after"},
         {TOO_LONG + "x " + std::string(38, 'w') + "...", ILLEGAL + "after"}},
        {{"-" + big}, {TOO_LONG + fortyZ + "..."}},
        {{"-hash", big, big}, {TOO_LONG + "hash " + std::string(35, 'z') + "..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        EXPECT_EQ(repliesToArguments(c.arguments), c.replies);
    }
}

}  // namespace
