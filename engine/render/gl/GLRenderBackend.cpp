/*
 * Draws a frame in fixed stages: gather the scene, fill the shadow map, draw the cameras into an
 * off-screen target, resolve it, apply image effects, draw the remaining canvases, then copy the
 * result to the window and present it. The GPU objects live in Parts, and _quality decides the
 * sizes and features they use. The time between frame starts feeds the governor, which can replace
 * _quality before a frame begins. _composed remembers which framebuffer holds the finished
 * picture, so that readPixels() and screenshot() read the one the window was given.
 */
#include "engine/render/gl/GLRenderBackend.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/gl/CameraView.h"
#include "engine/render/gl/EffectRenderer.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/FontTexture.h"
#include "engine/render/gl/GpuMeshCache.h"
#include "engine/render/gl/GpuTextureCache.h"
#include "engine/render/gl/ImageEffectPass.h"
#include "engine/render/gl/MeshPass.h"
#include "engine/render/gl/QuadPrograms.h"
#include "engine/render/gl/RenderList.h"
#include "engine/render/gl/RenderTargets.h"
#include "engine/render/gl/ShadowMap.h"
#include "engine/render/gl/SkyPass.h"
#include "engine/render/gl/UIRenderer.h"
#include "engine/platform/SettingsStore.h"

#include <GLES3/gl3.h>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <chrono>
#include <cmath>

namespace engine {

namespace {
const std::filesystem::path kSystemFonts = "/usr/share/fonts/truetype/dejavu";
// Glyphs rendered after each frame until the common ones are in: a few milliseconds.
constexpr int kCommonGlyphsPerFrame = 4;

// The tier to start at, and whether the governor may change it: the settings' choice, or
// with "auto" the tier the last run settled on (the top one the first time).
QualityGovernor startingQuality(const std::string& asked) {
    SettingsStore& store = SettingsStore::active();
    const std::string choice = asked.empty() ? store.getString(RenderQuality::kSettingKey, RenderQuality::kAuto) : asked;
    // A tier's name pins the governor to that tier; "auto" and unrecognised names both fall
    // through to the automatic choice.
    if (auto fixed = RenderQuality::tierNamed(choice)) return QualityGovernor(*fixed, false);
    if (choice != RenderQuality::kAuto)
        Log::warning("renderer: unknown quality \"" + choice + "\"; choosing automatically");
    // A kept value that names no tier counts as none, and the governor then starts at High.
    const auto kept = RenderQuality::tierNamed(store.getString(RenderQuality::kAutoTierKey));
    return QualityGovernor(kept.value_or(QualityTier::High), true);
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

// Built in this order (and torn down in reverse) with the context current.
struct GLRenderBackend::Parts {
    // The comma expression for fontTexture loads the fonts first and then yields the atlas, so the
    // texture is created from a filled atlas at its real size.
    Parts(const GLRenderSettings& s, const RenderQuality& q, bool softwareRenderer)
        : targets(softwareRenderer),
          shadow(q.shadowMapSize, softwareRenderer),
          fontTexture((loadFonts(s.fontDirectory), fonts)),
          meshPass(textures.anisotropy()),
          effects(quads, textures, fonts, fontTexture),
          ui(quads, textures, fonts, fontTexture) {
        // clear() keeps this capacity from frame to frame, so up to eight cameras with image
        // effects are recorded without allocating.
        regions.reserve(8);
    }

    // Runs before fontTexture is built from the atlas (see the initialiser list).
    void loadFonts(const std::filesystem::path& directory) {
        // An empty directory goes straight to the system fonts. If both places fail the atlas
        // stays not ready, and rendering goes on without texts.
        if (!directory.empty() && fonts.load(directory)) return;
        if (fonts.load(kSystemFonts)) return;
        Log::error("renderer: no DejaVu fonts in " + (directory.empty() ? std::string("the build") : directory.string()) +
                   " nor in " + kSystemFonts.string() + "; texts are not drawn");
    }

    // Declaration order is construction order, whatever the initialiser list says. textures,
    // fonts, fontTexture and quads must stay above meshPass, effects and ui, whose constructors
    // are given them.
    gl::GpuMeshCache meshes;
    gl::GpuTextureCache textures;
    gl::RenderTargets targets;
    gl::ShadowMap shadow;
    gl::FontAtlas fonts;
    gl::FontTexture fontTexture;
    gl::QuadPrograms quads;
    gl::MeshPass meshPass;
    gl::SkyPass sky;
    gl::EffectRenderer effects;
    gl::UIRenderer ui;
    gl::ImageEffectPass imageEffects;
    gl::RenderList list;
    std::vector<gl::ImageEffectPass::Region> regions;
};

// _settings is declared before _governor, so the governor can read the quality from the member
// after the parameter has been moved from.
GLRenderBackend::GLRenderBackend(GLRenderSettings settings)
    : _settings(std::move(settings)), _governor(startingQuality(_settings.quality)) {
    _quality = RenderQuality::of(_governor.tier());
    _softwareRenderer = gl::softwareRenderer();
    // Parts takes its first shadow map size from _quality, so the tier is set before this;
    // applyQuality() reaches into _parts, so it has to follow.
    _parts = std::make_unique<Parts>(_settings, _quality, _softwareRenderer);
    applyQuality(_quality.tier);
    Log::debug(std::string("renderer: quality ") + _quality.name() + (_governor.automatic() ? " (automatic)" : ""));
}

// On a CPU rasteriser multisampling multiplies the cost of every pixel (measured: 4 samples
// nearly doubled the match's frame); smoothing the edges of the finished picture costs one
// pass and looks much the same.
void GLRenderBackend::applyQuality(QualityTier tier) {
    // Starting again from the tier's own values drops any software-renderer adjustment made for
    // the previous tier.
    _quality = RenderQuality::of(tier);
    // Only tiers drawn at full resolution trade multisampling for edge smoothing; a scaled tier
    // keeps its samples.
    if (_softwareRenderer && _quality.msaaSamples > 0 && _quality.resolutionScale == 1) {
        _quality.msaaSamples = 0;
        _quality.edgeSmoothing = true;
    }
    _parts->shadow.resize(_quality.shadowMapSize);
    _parts->meshPass.setDetail(_quality.shadowTaps > 1, _quality.fineSurfaces);
}

// Between two frames' starts is what the player waits for a frame; a change of tier is
// logged and kept, so the next start begins where this one settled.
void GLRenderBackend::judgeFrameTime() {
    const double now = steadySeconds();
    // The first frame has no predecessor (_lastFrameStart is -1) and reports an interval of 0.
    const double interval = _lastFrameStart < 0 ? 0 : now - _lastFrameStart;
    _lastFrameStart = now;
    if (!_governor.frame(static_cast<float>(interval))) return;
    // Taken before applyQuality() overwrites _quality, or the log line would name the new tier
    // twice.
    const char* from = _quality.name();
    applyQuality(_governor.tier());
    Log::debug(std::string("renderer: quality ") + from + " -> " + _quality.name() + " (median frame " +
              std::to_string(static_cast<int>(std::lround(_governor.lastMedian() * 1000))) + " ms)");
    SettingsStore& store = SettingsStore::active();
    // Only a change made by the governor is stored; a tier set through applyQuality() from outside
    // lasts for this run at most.
    store.setString(RenderQuality::kAutoTierKey, _quality.name());
    store.flush();
}

// Defaulted here because unique_ptr can only destroy Parts where its definition is complete.
GLRenderBackend::~GLRenderBackend() = default;

void GLRenderBackend::setPresent(PresentFunction present, void* context) {
    _present = present;
    _presentContext = context;
}

GLRenderBackend::GpuMemory GLRenderBackend::gpuMemory() const {
    const Parts& p = *_parts;
    GpuMemory m;
    m.textures = p.textures.residentBytes() + p.fontTexture.bytes();
    m.buffers = p.meshes.residentBytes();
    m.targets = p.targets.bytes() + p.shadow.bytes();
    return m;
}

std::size_t GLRenderBackend::meshUploads() const { return _parts->meshes.uploadCount(); }
std::size_t GLRenderBackend::textureUploads() const { return _parts->textures.uploadCount(); }
bool GLRenderBackend::fontsLoaded() const { return _parts->fonts.ready(); }

void GLRenderBackend::render(Runtime& runtime) {
    const auto started = std::chrono::steady_clock::now();
    judgeFrameTime();
    Parts& p = *_parts;
    // At least one pixel each way, so the division by screen.x below is valid even for a window of
    // size zero.
    const glm::ivec2 screen = glm::max(runtime.screenSize(), glm::ivec2(1));
    const glm::ivec2 inner = glm::max(glm::ivec2(glm::round(glm::vec2(screen) * _quality.resolutionScale)), glm::ivec2(1));
    p.targets.ensure(inner, _quality.msaaSamples, screen);
    // Taken from the rounded size, not from resolutionScale: a width of 1001 at 0.75 becomes 751,
    // a true scale of about 0.7502.
    const float scale = static_cast<float>(inner.x) / static_cast<float>(screen.x);
    p.list.gather(runtime, p.meshes, p.textures);
    p.meshPass.resetCounters();

    // The shadow map follows the main camera, or else the first camera that draws 3-D.
    Camera* viewer = Camera::main(runtime);
    // A main camera that draws the UI has no meshes to shadow, so the loop looks for the first
    // camera in the list that does not.
    if (viewer && viewer->drawsUI) viewer = nullptr;
    for (Camera* c : p.list.cameras)
        if (!viewer && !c->drawsUI) viewer = c;
    const bool shadowed = viewer && p.list.hasLight && p.list.sun.shadows;
    if (shadowed) {
        p.shadow.fit(viewer->projection(), p.list.sun.toLight, _settings.shadowDistance,
                     gl::ShadowBounds{p.list.sun.shadowCenter, p.list.sun.shadowExtent});
        p.shadow.begin();
        p.meshPass.drawShadowCasters(p.list, p.shadow);
    }
    // Told on every frame, with or without shadows, because the flag says whether the map was
    // filled for this one.
    p.meshPass.setSun(p.list.sun, p.shadow, shadowed);

    // Pixels no camera covers stay black.
    glBindFramebuffer(GL_FRAMEBUFFER, p.targets.sceneFramebuffer());
    glViewport(0, 0, inner.x, inner.y);
    // glClear obeys the scissor rectangle and the depth mask, so both are reset before the whole
    // target is cleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    p.regions.clear();
    std::size_t uiQuads = 0;
    for (Camera* camera : p.list.cameras) {
        const glm::vec3 background(camera->backgroundColor);
        const gl::CameraView view = gl::CameraView::from(camera->projection(), screen, background, scale);
        // A camera whose rectangle is empty is skipped altogether, its canvases included.
        if (view.viewport.z <= 0 || view.viewport.w <= 0) continue;
        glViewport(view.viewport.x, view.viewport.y, view.viewport.z, view.viewport.w);
        // The viewport does not limit glClear; the scissor does, and it keeps this camera's clears
        // off its neighbours' pixels.
        glScissor(view.viewport.x, view.viewport.y, view.viewport.z, view.viewport.w);
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        if (camera->clearColor) {
            glClearColor(background.x, background.y, background.z, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            // Colours from earlier cameras stay as the backdrop, while fresh depth keeps their
            // geometry from hiding this camera's.
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        if (camera->drawsUI) {
            p.effects.draw(p.list, view, true);
        } else {
            p.meshPass.drawOpaque(p.list, view);
            // The sky comes after the opaque meshes and before the transparent ones, which need it
            // behind them to blend with. A camera that keeps the colours gets no sky, as it would
            // cover what earlier cameras drew.
            if (camera->clearColor) p.sky.draw(view, p.list.sun, p.list.hasLight);
            p.meshPass.drawTransparent(p.list, view);
            p.effects.draw(p.list, view, false);
            // The effects are only noted here; compose() applies them by rectangle once all
            // cameras are drawn and the target is resolved.
            if (const auto* fx = camera->gameObject().getComponent<ImageEffects>(); fx && fx->enabled() && !fx->neutral())
                p.regions.push_back({view.viewport, fx->bloom, fx->saturation});
        }
        // The canvases this camera draws (a screen's background behind its 3-D window).
        p.ui.draw(p.list.canvases, screen, camera);
        uiQuads += p.ui.quadCount();
    }
    // Left on, the last camera's scissor would also clip the final blit to the window.
    glDisable(GL_SCISSOR_TEST);
    p.targets.resolve();
    _composed = p.imageEffects.compose(p.targets, p.regions, _quality.bloom, _quality.edgeSmoothing);

    glBindFramebuffer(GL_FRAMEBUFFER, p.targets.finalFramebuffer(_composed));
    glViewport(0, 0, screen.x, screen.y);
    // A null camera selects the canvases that belong to no camera. They are drawn after the image
    // effects and at full screen size, so bloom, saturation and a reduced resolution scale leave
    // them untouched.
    p.ui.draw(p.list.canvases, screen, nullptr);
    uiQuads += p.ui.quadCount();

    glBindFramebuffer(GL_READ_FRAMEBUFFER, p.targets.finalFramebuffer(_composed));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source and destination have the same size, so nearest filtering copies pixel for pixel.
    glBlitFramebuffer(0, 0, screen.x, screen.y, 0, 0, screen.x, screen.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    p.meshes.endFrame();
    p.textures.endFrame();

    _stats.drawCalls = p.meshPass.drawCalls();
    _stats.meshesDrawn = p.meshPass.meshesDrawn();
    _stats.meshInstances = p.list.meshes.size();
    _stats.uiQuads = uiQuads;
    // Measured before the present callback, so waiting for the display is not counted.
    _stats.renderMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (_present) _present(_presentContext);
    // After the frame is shown: the glyphs the next screens will likely ask for.
    p.fonts.prepareCommon(kCommonGlyphsPerFrame);
}

// Returns false until a frame has given the targets a size. It reads the off-screen picture, not
// the window, whose contents may be undefined after a buffer swap.
bool GLRenderBackend::readPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) const {
    size = _parts->targets.screenSize();
    if (size.x <= 0 || size.y <= 0 || _parts->targets.samples() < 0) return false;
    rgba.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _parts->targets.finalFramebuffer(_composed));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Blending leaves partial alpha behind; what the window showed was opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

bool GLRenderBackend::screenshot(const std::string& pngPath) {
    std::vector<std::uint8_t> rgba;
    glm::ivec2 size;
    if (!readPixels(rgba, size)) {
        Log::error("screenshot: there is no frame to save yet");
        return false;
    }
    stbi_flip_vertically_on_write(1); // PNG rows run from the top
    // The stride is in bytes: a picture 1280 pixels wide has rows of 5120. The writer returns 0 on
    // failure.
    if (!stbi_write_png(pngPath.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4)) {
        Log::error("screenshot: cannot write " + pngPath);
        return false;
    }
    return true;
}

} // namespace engine
