#pragma once
// The OpenGL ES 3 renderer (also WebGL 2): draws the runtime's cameras in depth order, each
// into its pixel rectangle with its clear settings — the sun's soft shadows, lit and unlit
// meshes, the sky, see-through and glowing materials, particles, trails and 3-D text —
// applies the cameras' image effects, then draws the canvases on top. A camera that draws
// the UI draws no meshes; it shows only the trails placed in front of it (the finger's).
//
// Meshes and textures are uploaded once (again when their version changes). A frame like
// the last one allocates nothing. Needs the GL context current on this thread for its
// whole life, from construction to destruction.
//
// How much it draws follows a quality tier (RenderQuality): fixed by the player's setting,
// or, with "auto" (the default), picked by a QualityGovernor from the time between frames,
// logged when it changes and kept in the settings store for the next start.

#include "engine/render/QualityGovernor.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderQuality.h"

#include <glm/vec2.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct GLRenderSettings {
    // "auto" or a tier's name; empty: the settings store's choice (RenderQuality::kSettingKey),
    // "auto" when it has none.
    std::string quality;
    float shadowDistance = 30; // from the camera, world units
    // Where DejaVuSans.ttf and DejaVuSans-Bold.ttf are; the system's fonts otherwise.
    std::filesystem::path fontDirectory;
};

class GLRenderBackend final : public RenderBackend {
public:
    explicit GLRenderBackend(GLRenderSettings settings = {});
    ~GLRenderBackend() override;
    GLRenderBackend(const GLRenderBackend&) = delete;
    GLRenderBackend& operator=(const GLRenderBackend&) = delete;

    void render(Runtime& runtime) override;
    bool screenshot(const std::string& pngPath) override;
    const char* name() const override { return "gles3"; }

    // Called after each frame is drawn, to show it (the window swaps its buffers there), so
    // that whoever steps the runtime also shows the frames.
    using PresentFunction = void (*)(void* context);
    void setPresent(PresentFunction present, void* context);

    // The last frame: RGBA rows from the bottom, as the screen's origin is.
    bool readPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) const;

    struct FrameStats {
        std::size_t drawCalls = 0;
        std::size_t meshesDrawn = 0;   // by those calls, in every pass (a draw may be instanced)
        std::size_t meshInstances = 0; // in the scene
        std::size_t uiQuads = 0;
        double renderMilliseconds = 0; // CPU time spent issuing the frame
    };
    const FrameStats& lastFrame() const { return _stats; }
    const RenderQuality& quality() const { return _quality; }
    const QualityGovernor& governor() const { return _governor; }
    // Draws at `tier` from the next frame on, whatever the setting chose (the automatic
    // choice may change it again). The shader warm-up walks the tiers with it.
    void applyQuality(QualityTier tier);
    // What the renderer holds on the GPU now, in bytes.
    struct GpuMemory {
        std::size_t textures = 0; // the scene's textures with their mipmaps, the font atlas
        std::size_t buffers = 0;  // vertex and index buffers
        std::size_t targets = 0;  // the frame's off-screen pictures and the shadow map
    };
    GpuMemory gpuMemory() const;
    std::size_t meshUploads() const;
    std::size_t textureUploads() const;
    bool fontsLoaded() const;

private:
    struct Parts;
    void judgeFrameTime();

    GLRenderSettings _settings;
    RenderQuality _quality;
    QualityGovernor _governor;
    double _lastFrameStart = -1; // seconds, steady clock
    bool _composed = false;      // the last frame went through the image effects' composite
    bool _softwareRenderer = false;
    std::unique_ptr<Parts> _parts;
    PresentFunction _present = nullptr;
    void* _presentContext = nullptr;
    FrameStats _stats;
};

} // namespace engine
