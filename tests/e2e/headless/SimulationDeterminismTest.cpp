// The match simulation is a pure function of its seed: two runs of the program with the same
// command line write the same match log, byte for byte.
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/headless/GameProcess.h"
#include "tests/engine/platform/ScratchDirectory.h"

namespace game::testing {
namespace {

TEST(SimulationDeterminismTest, TheSameSeedPlaysTheSameMatch) {
    testsupport::ScratchDirectory dir;
    const std::vector<std::string> args{"--headless", "--simulate", "match", "--seed", "3"};
    // Side by side: each is a whole match.
    GameProcess first(args, dir.path(), "first");
    GameProcess second(args, dir.path(), "second");
    ASSERT_EQ(first.wait(), 0) << first.errors();
    ASSERT_EQ(second.wait(), 0) << second.errors();
    const std::string log = first.output();
    ASSERT_NE(log.find("{\"event\":\"match\",\"winner\":\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"event\":\"call\""), std::string::npos);
    EXPECT_NE(log.find("\"event\":\"hit\""), std::string::npos);
    EXPECT_TRUE(log == second.output()) << "the two runs' logs differ";
}

} // namespace
} // namespace game::testing
