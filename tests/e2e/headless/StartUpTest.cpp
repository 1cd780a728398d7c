// A normal start of the real program, headless with a new data directory: the match comes
// up and plays without a single warning, so that a warning in the log always means
// something is wrong.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/headless/GameProcess.h"
#include "tests/engine/platform/ScratchDirectory.h"

namespace game::testing {
namespace {

TEST(StartUpTest, ANormalStartLogsNoWarning) {
    testsupport::ScratchDirectory dir;
    GameProcess game({"--headless", "--data-dir", (dir / "data").string()}, dir.path(), "game");
    ASSERT_EQ(game.wait(), 0) << game.errors();
    const std::string log = game.output() + game.errors();
    EXPECT_NE(log.find("ENABLE TOUCH"), std::string::npos) << "the match did not reach play:\n" << log;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.find("warning"), std::string::npos) << line;
        EXPECT_EQ(line.find("error"), std::string::npos) << line;
    }
}

} // namespace
} // namespace game::testing
