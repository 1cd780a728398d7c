#pragma once
// The off-screen pictures of a frame, sized to the screen: the 3-D scene (multisampled
// when asked, then resolved into a texture), two half-size textures for the glow, and the
// final picture with the UI on top, which is what reaches the window and what a
// screenshot reads, so a screenshot never depends on the window's buffers after a swap.

#include <GLES3/gl3.h>
#include <glm/vec2.hpp>

#include <cstddef>

namespace engine::gl {

class RenderTargets {
public:
    RenderTargets() = default;
    ~RenderTargets();
    RenderTargets(const RenderTargets&) = delete;
    RenderTargets& operator=(const RenderTargets&) = delete;

    // (Re)creates everything when the size or sample count changes; samples 0 or 1 draw the
    // scene straight into its texture.
    void ensure(glm::ivec2 size, int samples);
    glm::ivec2 size() const { return _size; }
    int samples() const { return _samples; }

    GLuint sceneFramebuffer() const { return _msaaFramebuffer ? _msaaFramebuffer : _sceneFramebuffer; }
    // Copies the multisampled scene into sceneTexture() (nothing to do without samples).
    void resolve() const;
    GLuint sceneTexture() const { return _sceneTexture; }
    GLuint resolvedFramebuffer() const { return _sceneFramebuffer; }

    glm::ivec2 halfSize() const { return _halfSize; }
    GLuint halfFramebuffer(int i) const { return _halfFramebuffer[i]; }
    GLuint halfTexture(int i) const { return _halfTexture[i]; }

    GLuint finalFramebuffer() const { return _finalFramebuffer; }
    // GPU memory of every target (the multisampled ones count each sample).
    std::size_t bytes() const;

private:
    void release();

    glm::ivec2 _size{0}, _halfSize{0};
    int _samples = -1;
    GLuint _msaaFramebuffer = 0, _msaaColor = 0, _depth = 0;
    GLuint _sceneFramebuffer = 0, _sceneTexture = 0;
    GLuint _halfFramebuffer[2] = {0, 0}, _halfTexture[2] = {0, 0};
    GLuint _finalFramebuffer = 0, _finalTexture = 0;
};

} // namespace engine::gl
