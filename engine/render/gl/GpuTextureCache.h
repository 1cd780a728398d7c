#pragma once
// The GPU copies of textures: uploaded (with mipmaps) on first use and again when the
// texture's `version` changes, freed when undrawn for a while (GpuCopyTable keeps that
// bookkeeping). A texture read from a file gives up its pixels once uploaded (an upload after
// an eviction reads the file again). A texture whose pixels do not match its size is drawn
// as plain white, with one log line, rather than letting the driver read past its pixels.

#include "engine/render/Texture.h"
#include "engine/render/gl/GpuCopyTable.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>

namespace engine::gl {

class GpuTextureCache {
public:
    static constexpr long kEvictAfterFrames = 600;

    GpuTextureCache();
    ~GpuTextureCache();
    GpuTextureCache(const GpuTextureCache&) = delete;
    GpuTextureCache& operator=(const GpuTextureCache&) = delete;

    // The texture's GL name; white() for null or unusable textures.
    GLuint get(const Texture* texture);
    GLuint white() const { return _white; }
    // The anisotropy worth asking for here (1 on CPU rasterisers, where it costs too much).
    float anisotropy() const { return _maxAnisotropy; }
    void endFrame();

    std::size_t residentCount() const { return _copies.residentCount(); }
    std::size_t uploadCount() const { return _uploads; }
    // GPU memory held by the resident copies, their mipmaps included.
    std::size_t residentBytes() const { return _bytes; }

private:
    struct Copy {
        GLuint id = 0;
        bool usable = false;
        std::size_t bytes = 0;
    };
    bool upload(const Texture& texture, Copy& copy);
    void release(Copy& copy);

    GpuCopyTable<Texture, Copy> _copies{256};
    GLuint _white = 0;
    float _maxAnisotropy = 1;
    std::size_t _uploads = 0;
    std::size_t _bytes = 0;
};

// Mesa's llvmpipe and softpipe, SwiftShader: every pixel made on the CPU.
bool softwareRenderer();

// Creates an RGBA8 texture with mipmaps from tightly packed pixels (rows from the bottom).
GLuint createTexture(int width, int height, const std::uint8_t* rgba, bool repeat, float anisotropy);
// What such a texture takes on the GPU: the image and its chain of mipmaps.
std::size_t mipmappedBytes(int width, int height);

} // namespace engine::gl
