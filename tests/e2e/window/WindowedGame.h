#pragma once
// The game in a real window, for the screenshot tests: a runtime with the game's scenes and
// the build's resources, drawn by the OpenGL ES 3 renderer, stepped at 60 frames a second.
// Opening fails (and the tests skip) where no display can be opened.

#if defined(QT_HAVE_WINDOW)

#include "app/WindowApp.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GlfwWindow;
class GLRenderBackend;
} // namespace engine

namespace engine_test {

// A picture read back from the renderer or a PNG: rows from the bottom, as the screen's.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    glm::vec4 at(int x, int y) const; // 0..255 per channel; clamped to the picture
    // The average over a square of `radius` pixels round (x, y).
    glm::vec4 around(glm::vec2 p, int radius) const;
    // How many pixels of the rectangle [x0, x1) x [y0, y1) `match`.
    template <class Match>
    int count(int x0, int y0, int x1, int y1, Match match) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (match(at(x, y))) ++n;
        return n;
    }
};

class WindowedGame {
public:
    static const std::filesystem::path& resources();

    WindowedGame();
    ~WindowedGame();

    // Opens a window of that size; false (with error() saying why) when there is no display.
    bool open(int width = 1136, int height = 640);
    const std::string& error() const { return _error; }
    // Sets up a match at `venue` and loads the "game" scene.
    void loadMatch(int venue = 1);
    // Frames until the camera's opening has handed over to play (and the loader has faded).
    bool runUntilPlay();

    void frames(int count);
    // Steps `count` frames drawing only every few and the last two: for waiting out a
    // transition whose end alone is looked at, where drawing each frame in software would
    // be most of the test's time.
    void hurry(int count);
    Picture picture();
    // Resizes the window and waits for the new framebuffer to reach the runtime.
    bool resize(int width, int height);

    engine::Runtime& runtime() { return *_runtime; }
    engine::GlfwWindow& window() { return _app->window(); }
    engine::GLRenderBackend& renderer() { return _app->renderer(); }

private:
    engine::LogCapture _log;
    std::unique_ptr<engine::Runtime> _runtime;
    std::unique_ptr<app::WindowApp> _app;
    std::string _error;
};

} // namespace engine_test

#endif
