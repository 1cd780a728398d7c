/*
 * Uploads textures with a full chain of mipmaps and falls back to a small white texture for
 * whatever cannot be drawn. get() finds the copy through the table and calls upload() when the
 * version has changed; upload() checks the pixels against the stated size and the GPU's limit
 * before createTexture() sees them. The constructor settles the anisotropy first, since later
 * uploads use it. An upload leaves its texture bound on the active unit, so callers bind what they
 * draw with after get().
 */
#include "engine/render/gl/GpuTextureCache.h"

#include "engine/core/Log.h"
#include "engine/render/MipChain.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
// These names belong to an extension, so the GLES 3 header may not declare them.
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif

namespace engine::gl {

namespace {
bool hasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e && std::strcmp(e, name) == 0) return true;
    }
    return false;
}
} // namespace

// A CPU rasteriser (Mesa's llvmpipe and softpipe, SwiftShader) filters anisotropically in a
// loop per pixel: measured at more than ten times the cost of the whole frame.
bool softwareRenderer() {
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!r) return false;
    return std::strstr(r, "llvmpipe") || std::strstr(r, "softpipe") || std::strstr(r, "SwiftShader");
}

GLuint createTexture(int width, int height, const std::uint8_t* rgba, bool repeat, float anisotropy) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (softwareRenderer()) {
        // The levels from the CPU (see MipChain): the rasteriser's own way is a shader it compiles.
        std::vector<std::uint8_t> above, below;
        const std::uint8_t* source = rgba;
        int w = width, h = height;
        // The minifying filter set below needs every level down to 1 x 1; with one missing the
        // texture would be incomplete and sample as black. A 1 x 1 image skips the loop.
        for (GLint level = 1; w > 1 || h > 1; ++level) {
            int halfW = 0, halfH = 0;
            MipChain::halve(source, w, h, below, halfW, halfH);
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, halfW, halfH, 0, GL_RGBA, GL_UNSIGNED_BYTE, below.data());
            // The level just made becomes the source of the next, and the other buffer is free to
            // be written. Source and destination must stay apart, as halve() reads one while
            // filling the other.
            above.swap(below);
            source = above.data();
            w = halfW;
            h = halfH;
        }
    } else {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Court surfaces are seen at a grazing angle: without this their lines blur to mush.
    if (anisotropy > 1) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
    return id;
}

std::size_t mipmappedBytes(int width, int height) {
    std::size_t total = 0;
    // Each side halves, rounding down but never below 1: 4 x 2 gives 32 bytes, 2 x 1 gives 8 and 1
    // x 1 gives 4, so 44 in all.
    for (int w = std::max(width, 1), h = std::max(height, 1);; w = std::max(w / 2, 1), h = std::max(h / 2, 1)) {
        total += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
        if (w == 1 && h == 1) break;
    }
    return total;
}

GpuTextureCache::GpuTextureCache() {
    // Without the extension, or on a CPU rasteriser, the value stays 1 and createTexture() never
    // sets the extension's parameter.
    if (hasExtension("GL_EXT_texture_filter_anisotropic") && !softwareRenderer()) {
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &_maxAnisotropy);
        if (_maxAnisotropy > 8) _maxAnisotropy = 8;
    }
    const std::uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    _white = createTexture(2, 2, white, true, 1);
}

GpuTextureCache::~GpuTextureCache() {
    _copies.releaseAll([this](Copy& c) { release(c); });
    if (_white) glDeleteTextures(1, &_white);
}

GLuint GpuTextureCache::get(const Texture* texture) {
    if (!texture) return _white;
    bool changed = false;
    Copy& copy = _copies.use(*texture, changed).payload;
    // The outcome is kept with the copy, so a bad texture is read and logged once per version, not
    // each frame, and draws white meanwhile.
    if (changed) copy.usable = upload(*texture, copy);
    return copy.usable ? copy.id : _white;
}

bool GpuTextureCache::upload(const Texture& t, Copy& e) {
    ++_uploads;
    // Negative sizes count as 0 here, as the cast would otherwise turn them into huge numbers; the
    // test below then rejects them.
    const std::size_t needed = static_cast<std::size_t>(t.width > 0 ? t.width : 0) * static_cast<std::size_t>(t.height > 0 ? t.height : 0) * 4;
    const std::vector<std::uint8_t>& pixels = t.loadPixels();
    if (t.width <= 0 || t.height <= 0 || pixels.size() < needed) {
        Log::warning("renderer: texture \"" + t.name + "\" has " + std::to_string(pixels.size()) + " bytes for " +
                     std::to_string(t.width) + " x " + std::to_string(t.height) + " pixels; drawn white");
        release(e);
        return false;
    }
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (t.width > largest || t.height > largest) {
        Log::warning("renderer: texture \"" + t.name + "\" is " + std::to_string(t.width) + " x " + std::to_string(t.height) +
                     ", beyond this GPU's " + std::to_string(largest) + "; drawn white");
        release(e);
        return false;
    }
    // Deletes the previous version's texture and takes its bytes off the total before both fields
    // are overwritten.
    release(e);
    e.id = createTexture(t.width, t.height, pixels.data(), t.repeat, _maxAnisotropy);
    e.bytes = mipmappedBytes(t.width, t.height);
    _bytes += e.bytes;
    // Only after createTexture() has handed the pixels to GL; `pixels` refers to the texture's own
    // data and must not be read past here.
    t.releasePixels();
    return true;
}

// Zeroing both fields makes a second call harmless, which upload() relies on when the copy has
// never held a texture.
void GpuTextureCache::release(Copy& copy) {
    if (copy.id) glDeleteTextures(1, &copy.id);
    copy.id = 0;
    _bytes -= copy.bytes;
    copy.bytes = 0;
}

void GpuTextureCache::endFrame() { _copies.endFrame(kEvictAfterFrames, [this](Copy& c) { release(c); }); }

} // namespace engine::gl
