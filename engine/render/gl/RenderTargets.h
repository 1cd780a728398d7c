#pragma once
// The off-screen pictures of a frame: the 3-D scene (multisampled when asked, then resolved
// into a texture) at the quality tier's share of the screen's pixels, two half-size textures
// for the glow, and the final picture at the screen's size with the UI on top, which is what
// reaches the window and what a screenshot reads, so a screenshot never depends on the
// window's buffers after a swap. When the scene is drawn at the screen's size and no camera
// asks for an effect, the resolved scene itself takes the UI and is the final picture: a
// full-screen copy fewer (see finalFramebuffer()).

#include <GLES3/gl3.h>
#include <glm/vec2.hpp>

#include <cstddef>

namespace engine::gl {

class RenderTargets {
public:
    // With `shareDepth` the final picture, when it is the scene's size and single-sampled,
    // takes the scene's depth buffer too (untouched: what draws there tests no depth). A
    // rasteriser that compiles the target's layout into each shader then draws the UI into
    // both pictures with one compiled shader instead of two.
    explicit RenderTargets(bool shareDepth = false) : _shareDepth(shareDepth) {}
    ~RenderTargets();
    RenderTargets(const RenderTargets&) = delete;
    RenderTargets& operator=(const RenderTargets&) = delete;

    // (Re)creates everything when a size or the sample count changes; samples 0 or 1 draw
    // the scene straight into its texture. `screen` is the final picture's size, `size` the
    // scene's (no larger).
    void ensure(glm::ivec2 size, int samples, glm::ivec2 screen);
    void ensure(glm::ivec2 size, int samples) { ensure(size, samples, size); }
    glm::ivec2 size() const { return _size; }
    glm::ivec2 screenSize() const { return _screen; }
    int samples() const { return _samples; }

    GLuint sceneFramebuffer() const { return _msaaFramebuffer ? _msaaFramebuffer : _sceneFramebuffer; }
    // Copies the multisampled scene into sceneTexture() (nothing to do without samples).
    void resolve() const;
    GLuint sceneTexture() const { return _sceneTexture; }
    GLuint resolvedFramebuffer() const { return _sceneFramebuffer; }

    glm::ivec2 halfSize() const { return _halfSize; }
    GLuint halfFramebuffer(int i) const { return _halfFramebuffer[i]; }
    GLuint halfTexture(int i) const { return _halfTexture[i]; }

    // The final picture's framebuffer; with `composed` false (no effect, the scene at the
    // screen's size) that is the resolved scene's.
    GLuint finalFramebuffer(bool composed = true) const { return composed || _size != _screen ? _finalFramebuffer : _sceneFramebuffer; }
    // GPU memory of every target (the multisampled ones count each sample).
    std::size_t bytes() const;

private:
    void release();

    bool _shareDepth = false;
    glm::ivec2 _size{0}, _halfSize{0}, _screen{0};
    int _samples = -1;
    GLuint _msaaFramebuffer = 0, _msaaColor = 0, _depth = 0;
    GLuint _sceneFramebuffer = 0, _sceneTexture = 0;
    GLuint _halfFramebuffer[2] = {0, 0}, _halfTexture[2] = {0, 0};
    GLuint _finalFramebuffer = 0, _finalTexture = 0;
};

} // namespace engine::gl
