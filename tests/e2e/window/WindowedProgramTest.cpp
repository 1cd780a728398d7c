// The game program itself without --headless: it opens its window, plays a script there and
// saves screenshots; where no display can be opened it says so in one line and runs the
// headless demo instead.
#if defined(QT_HAVE_WINDOW)

#include "tests/e2e/headless/GameProcess.h"
#include "tests/engine/platform/ScratchDirectory.h"

#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace {

using game::testing::GameProcess;

// Sets an environment variable, or unsets it (no value), for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : _name(name) {
        if (const char* v = std::getenv(name)) _previous = v;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (_previous) ::setenv(_name, _previous->c_str(), 1);
        else ::unsetenv(_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::optional<std::string> _previous;
};

std::size_t lines(const std::string& text, const std::string& fragment) {
    std::size_t n = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

TEST(WindowedProgramTest, PlaysAScriptInTheWindowAndSavesScreenshots) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    testsupport::ScratchDirectory dir;
    {
        std::ofstream script(dir.path() / "shots.script");
        script << "wait 0.5\nscreenshot first.png\nwait 0.5\nscreenshot second.png\n";
    }
    // The leak check at the windowed game's exit is left out: its tracer stops every thread,
    // the GL driver's rasteriser threads among them, and at times dies of a signal while
    // doing so ("Tracer caught signal 11"), which fails the run whatever the game did. The
    // game's own code is leak-checked in-process by the headless and window tests.
    const char* asan = std::getenv("ASAN_OPTIONS");
    ScopedEnv noLeakCheck("ASAN_OPTIONS", std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0");
    GameProcess game({"--script", "shots.script", "--data-dir", (dir.path() / "data").string(), "--size", "800x450"}, dir.path(), "game");
    ASSERT_EQ(game.wait(), 0) << game.errors();
    if (game.errors().find("cannot open a window") != std::string::npos) GTEST_SKIP() << "the display refused a window";
    for (const char* name : {"first.png", "second.png"}) {
        SCOPED_TRACE(name);
        auto shot = engine::loadTexture(dir.path() / name);
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->width, 800);
        EXPECT_EQ(shot->height, 450);
    }
}

TEST(WindowedProgramTest, WithoutADisplayItSaysSoOnceAndRunsTheHeadlessDemo) {
    testsupport::ScratchDirectory dir;
    ScopedEnv display("DISPLAY", std::nullopt), wayland("WAYLAND_DISPLAY", std::nullopt);
    GameProcess game({"--data-dir", (dir.path() / "data").string()}, dir.path(), "game");
    ASSERT_EQ(game.wait(), 0) << game.errors();
    const std::string errors = game.errors();
    EXPECT_EQ(lines(errors, "quobble-tennis: cannot open a window"), 1u) << errors;
    EXPECT_EQ(lines(errors, "running the headless demo"), 1u) << errors;
    // The demo ran: the main menu came up from behind its loader.
    EXPECT_NE(errors.find("changeLoaderAlpha -> 0\n"), std::string::npos) << errors;
}

// Every file under `root`: its bytes and its last change.
std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> snapshot(const std::filesystem::path& root) {
    std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_directory()) {
            files[entry.path().string()] = {"(directory)", entry.last_write_time()};
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().string()] = {std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                                        std::filesystem::last_write_time(entry.path())};
    }
    return files;
}

TEST(WindowedProgramTest, TheShaderWarmUpWalksTheScreensAndLeavesThePlayersDataAlone) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    testsupport::ScratchDirectory dir;
    // Where the helper would find the player's data if it looked: settings, a save, a lock.
    const auto data = dir.path() / "xdg" / "quobble-tennis";
    std::filesystem::create_directories(data);
    {
        std::ofstream prefs(data / "prefs.json");
        prefs << R"({"graphicsQuality":"low","save":"{\"level\":2}","shaderWarmUp":"on"})";
    }
    const auto before = snapshot(dir.path() / "xdg");
    std::filesystem::create_directories(dir.path() / "cache");
    ScopedEnv xdg("XDG_DATA_HOME", (dir.path() / "xdg").string());
    ScopedEnv cache("MESA_SHADER_CACHE_DIR", (dir.path() / "cache").string());
    const char* asan = std::getenv("ASAN_OPTIONS");
    ScopedEnv noLeakCheck("ASAN_OPTIONS", std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0");
    GameProcess helper({"--warm-shaders", "--size", "800x450", "--quality", "medium"}, dir.path(), "helper");
    // 0: it reached the end of its tour (the tour says where it lost its way otherwise).
    ASSERT_EQ(helper.wait(), 0) << helper.errors();
    EXPECT_EQ(snapshot(dir.path() / "xdg"), before);
    EXPECT_EQ(helper.errors().find("prefs.json"), std::string::npos) << helper.errors();
    // What the driver compiled on the way is in its disk cache for the game.
    if (!std::getenv("MESA_SHADER_CACHE_DISABLE")) {
        EXPECT_FALSE(std::filesystem::is_empty(dir.path() / "cache"));
    }
}

} // namespace

#endif
