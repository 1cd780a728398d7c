// The game program itself without --headless: it opens its window, plays a script there and
// saves screenshots; where no display can be opened it says so in one line and runs the
// headless demo instead.
#if defined(QT_HAVE_WINDOW)

#include "tests/e2e/headless/GameProcess.h"
#include "tests/engine/platform/ScratchDirectory.h"

#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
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

} // namespace

#endif
