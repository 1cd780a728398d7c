// The game's command line: what it accepts, and the arguments it must refuse with a message
// that says what is wrong instead of failing later (or not at all).
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// Both edges of the accepted sizes matter across this file: 8192 passes here as a width, while
// 8193 is refused as a height among the refusals below.
TEST(CommandLine, ASimulationTakesItsCharactersVenueAndSize) {
    std::string error;
    const auto c = app::CommandLine::parse(
        {"--simulate", "match", "--player", "ecce", "--opponent", "dedalez", "--venue", "3", "--size", "8192x4096"}, error);
    // A failed parse gives an empty result, so the test must stop here before c is dereferenced.
    // The parser's own reason is printed with the failure.
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->player, "ecce");
    EXPECT_EQ(c->opponent, "dedalez");
    EXPECT_EQ(c->venue, 3);
    EXPECT_EQ(c->width, 8192);
    EXPECT_EQ(c->height, 4096);
}

// The mode is tested from both sides: asked for, it carries the size and tier along; not asked
// for, the flag stays false even when another option is given.
TEST(CommandLine, TheShaderWarmUpTakesTheWindowsSizeAndTier) {
    std::string error;
    const auto c = app::CommandLine::parse({"--warm-shaders", "--size", "800x450", "--quality", "lowest"}, error);
    ASSERT_TRUE(c) << error;
    EXPECT_TRUE(c->warmShaders);
    EXPECT_EQ(c->width, 800);
    EXPECT_EQ(c->quality, "lowest");
    // The game itself takes neither unless asked.
    const auto game = app::CommandLine::parse({"--time-switches"}, error);
    ASSERT_TRUE(game) << error;
    EXPECT_FALSE(game->warmShaders);
    EXPECT_TRUE(game->timeSwitches);
    // An empty quality means that none was named on the command line, which keeps it distinct from
    // a tier the user chose.
    EXPECT_EQ(game->quality, "");
    EXPECT_NE(std::string(app::CommandLine::usage()).find("[--warm-shaders]"), std::string::npos);
}

// The second field is a piece of the expected message, not the whole of it, so a row can quote
// just the part that matters to it.
struct Refused {
    Args args;
    const char* says;
};

// The order of arguments must not change the answer: --data-dir is refused with --simulate match
// whether it comes before or after it. Character names are matched by case, so "ECCE" is unknown
// although "ecce" is accepted.
TEST(CommandLine, ArgumentsItCannotHonourAreRefusedWithAReason) {
    const Refused cases[] = {
        {{"--size", "99999x99999"}, "--size needs WIDTHxHEIGHT, each from 16 to 8192"},
        {{"--size", "640x8193"}, "--size needs WIDTHxHEIGHT, each from 16 to 8192"},
        {{"--size", "640"}, "--size needs WIDTHxHEIGHT"},
        {{"--player", "ecce", "--opponent", "ecce"}, "--player and --opponent must be different characters"},
        {{"--player", "nobody"}, "unknown character \"nobody\" for --player"},
        {{"--opponent", "ECCE"}, "unknown character \"ECCE\" for --opponent"},
        {{"--simulate", "match", "--data-dir", "/tmp/x"}, "--data-dir has no effect with --simulate match"},
        {{"--data-dir", "/tmp/x", "--simulate", "match"}, "--data-dir has no effect with --simulate match"},
        {{"--data-dir", ""}, "--data-dir needs a directory"},
        {{"--script", ""}, "--script needs a file"},
        {{"--seed"}, "--seed needs a value"},
        {{"--quality", "ultra"}, "--quality knows auto, high, medium, low and lowest"},
        {{"--warm-shaders", "--data-dir", "/tmp/x"}, "--data-dir has no effect with --warm-shaders"},
        {{"--warm-shaders", "--headless"}, "--warm-shaders goes with --size and --quality only"},
        {{"--script", "a.script", "--warm-shaders"}, "--warm-shaders goes with --size and --quality only"},
        {{"--warm-shaders", "--simulate", "match"}, "--warm-shaders goes with --size and --quality only"},
    };
    for (const auto& c : cases) {
        // A fresh string for each row keeps the message of an earlier refusal from satisfying a
        // later one.
        std::string error;
        EXPECT_FALSE(app::CommandLine::parse(c.args, error)) << c.args.front();
        EXPECT_NE(error.find(c.says), std::string::npos) << c.args.front() << " said: " << error;
    }
}

} // namespace
