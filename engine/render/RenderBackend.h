#pragma once
// The boundary to whatever draws the frame. The runtime calls render() once per frame in
// the render phase; the null backend (headless runs, tests) draws nothing. The OpenGL ES 3
// backend walks the cameras, renderers and canvases of the runtime.

#include <string>

namespace engine {

class Runtime;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void render(Runtime& runtime) = 0;
    // Saves the last frame as a PNG; false when this backend cannot (the null backend).
    virtual bool screenshot(const std::string& pngPath) { (void)pngPath; return false; }
    virtual const char* name() const = 0;
};

class NullRenderBackend final : public RenderBackend {
public:
    void render(Runtime&) override {}
    const char* name() const override { return "null"; }
};

} // namespace engine
