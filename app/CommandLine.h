#pragma once
// The command line of quobble-tennis:
//   quobble-tennis [--headless] [--seed N] [--data-dir DIR] [--scene NAME] [--fps N]
//                  [--script FILE] [--simulate match [--player ALIAS] [--opponent ALIAS]
//                  [--venue N] [--skill S]]
//                  [--simulate tournament [--player ALIAS] [--venue N] [--skill S] [--tournaments K]]
//                  [--quality TIER] [--time-switches] [--warm-shaders]

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
    bool headless = false;
    std::uint64_t seed = 1;
    std::string dataDir;   // empty: the default data directory
    std::string scene;     // empty: the game's first scene
    int fps = 60;
    std::string script;
    std::string simulate;  // "match" or "tournament"
    std::string player = "dedalez";
    std::string opponent = "ecce";
    int venue = 1;
    float skill = 0.7f;
    int tournaments = 1;   // --simulate tournament: how many, one after another
    int width = 1136, height = 640;
    std::string quality;      // empty: the player's setting; else "auto" or a tier's name
    bool timeSwitches = false; // log lines: the first frame's time, and each change of scene's to its first frame
    bool warmShaders = false;  // the shader warm-up's helper (ShaderWarmUp, WarmUpTour)
    bool help = false;

    // The window's size in pixels, each side.
    static constexpr int kMinSide = 16;
    static constexpr int kMaxSide = 8192;

    // Parses argv; on a bad argument returns nullopt and sets `error`.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string& error);
    static const char* usage();
};

} // namespace app
