/*
 * Allocates the OpenGL textures, renderbuffers and framebuffers a frame is drawn through, and
 * frees them again. A call to ensure() normalises the request, returns early if nothing changed,
 * and otherwise releases the whole set and builds it anew, so GL names read earlier are stale
 * after a rebuild. With samples, drawing goes to multisampled renderbuffers and resolve() must run
 * before the scene texture is read; without them the scene texture is drawn directly.
 */
#include "engine/render/gl/RenderTargets.h"

#include "engine/core/Log.h"

#include <glm/common.hpp>

#include <algorithm>
#include <string>

namespace engine::gl {

namespace {
// Storage starts with undefined contents. The linear minifying filter matters: the default one
// expects mipmaps, and a texture with a single level would then count as incomplete.
GLuint colorTexture(glm::ivec2 size) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// Leaves the new framebuffer bound, which check() relies on. A zero depth leaves the target
// without a depth attachment.
GLuint framebufferFor(GLuint texture, GLuint depth) {
    GLuint f = 0;
    glGenFramebuffers(1, &f);
    glBindFramebuffer(GL_FRAMEBUFFER, f);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    return f;
}

void check(const char* what) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) Log::error(std::string("renderer: the ") + what + " target is incomplete (" + std::to_string(status) + ")");
}
} // namespace

RenderTargets::~RenderTargets() { release(); }

// Zeroing the names is as important as deleting them: resolve() and sceneFramebuffer() choose
// their path by whether _msaaFramebuffer is zero, so a change from 4 samples to 0 must not leave
// the old name behind.
void RenderTargets::release() {
    const GLuint framebuffers[] = {_msaaFramebuffer, _sceneFramebuffer, _halfFramebuffer[0], _halfFramebuffer[1], _finalFramebuffer};
    for (GLuint f : framebuffers)
        if (f) glDeleteFramebuffers(1, &f);
    const GLuint renderbuffers[] = {_msaaColor, _depth};
    for (GLuint r : renderbuffers)
        if (r) glDeleteRenderbuffers(1, &r);
    const GLuint textures[] = {_sceneTexture, _halfTexture[0], _halfTexture[1], _finalTexture};
    for (GLuint t : textures)
        if (t) glDeleteTextures(1, &t);
    _msaaFramebuffer = _msaaColor = _depth = _sceneFramebuffer = _sceneTexture = _finalFramebuffer = _finalTexture = 0;
    _halfFramebuffer[0] = _halfFramebuffer[1] = _halfTexture[0] = _halfTexture[1] = 0;
}

void RenderTargets::ensure(glm::ivec2 size, int samples, glm::ivec2 screen) {
    screen = glm::max(screen, glm::ivec2(1));
    size = glm::clamp(size, glm::ivec2(1), screen);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
    // One sample is stored as 0, so alternating between 0 and 1 rebuilds nothing.
    if (samples == 1) samples = 0;
    // Compared after clamping, so an oversized request repeated each frame still matches. _samples
    // starts at -1, which makes the first call build.
    if (size == _size && samples == _samples && screen == _screen) return;
    release();
    _size = size;
    _screen = screen;
    _samples = samples;

    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    if (samples > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    else glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);

    _sceneTexture = colorTexture(size);
    if (samples > 0) {
        glGenRenderbuffers(1, &_msaaColor);
        glBindRenderbuffer(GL_RENDERBUFFER, _msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        glGenFramebuffers(1, &_msaaFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _msaaFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msaaColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
        check("multisampled scene");
        // No depth here: the depth buffer is multisampled in this branch, and attachments with
        // differing sample counts make a framebuffer incomplete.
        _sceneFramebuffer = framebufferFor(_sceneTexture, 0);
    } else {
        _sceneFramebuffer = framebufferFor(_sceneTexture, _depth);
    }
    check("scene");

    // Halving rounds down, so 1281 gives 640, and a side of 1 stays 1 instead of becoming 0.
    _halfSize = glm::max(size / 2, glm::ivec2(1));
    for (int i = 0; i < 2; ++i) {
        _halfTexture[i] = colorTexture(_halfSize);
        _halfFramebuffer[i] = framebufferFor(_halfTexture[i], 0);
        check("glow");
    }
    _finalTexture = colorTexture(screen);
    _finalFramebuffer = framebufferFor(_finalTexture, _shareDepth && samples == 0 && size == screen ? _depth : 0);
    check("final");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Counts four bytes per sample, depth included. At 1280 x 720 for both sizes and 4 samples, full
// is 3,686,400 and the sum is 38,707,200 bytes.
std::size_t RenderTargets::bytes() const {
    if (_samples < 0) return 0;
    const auto pixels = [](glm::ivec2 s) { return static_cast<std::size_t>(s.x) * static_cast<std::size_t>(s.y); };
    const std::size_t samples = static_cast<std::size_t>(std::max(_samples, 1));
    const std::size_t full = pixels(_size) * 4;
    // Depth, the multisampled colour, the resolved scene and the final picture; the glow's two.
    return full * samples + (_samples > 0 ? full * samples : 0) + full + pixels(_screen) * 4 + 2 * pixels(_halfSize) * 4;
}

void RenderTargets::resolve() const {
    if (!_msaaFramebuffer) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _msaaFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _sceneFramebuffer);
    // A scissor rectangle left on would clip the blit as well.
    glDisable(GL_SCISSOR_TEST);
    // Both rectangles must be the same, since a multisampled source cannot be scaled. Depth stays
    // unresolved.
    glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace engine::gl
