// A normal start of the real program, headless with a new data directory: the main menu comes
// up, and so does the match opened directly, without a single warning, so that a warning in
// the log always means something is wrong.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/headless/GameProcess.h"
#include "tests/engine/platform/ScratchDirectory.h"

namespace game::testing {
namespace {

TEST(StartUpTest, ANormalStartLogsNoWarning) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* reached; // a line that shows the screen came up and runs
    };
    const Case cases[] = {
        {"the main menu", {}, "changeLoaderAlpha -> 0\n"}, // its fade in has ended
        {"the match", {"--scene", "game"}, "ENABLE TOUCH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDirectory dir;
        std::vector<std::string> args{"--headless", "--data-dir", (dir / "data").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        GameProcess game(args, dir.path(), "game");
        ASSERT_EQ(game.wait(), 0) << game.errors();
        const std::string log = game.output() + game.errors();
        EXPECT_NE(log.find(c.reached), std::string::npos) << "the screen did not come up:\n" << log;
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_EQ(line.find("warning"), std::string::npos) << line;
            EXPECT_EQ(line.find("error"), std::string::npos) << line;
        }
    }
}

} // namespace
} // namespace game::testing
