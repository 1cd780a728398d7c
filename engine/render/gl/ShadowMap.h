#pragma once
// The sun's shadow map: a depth texture seen from the sun, fitted each frame round the part
// of the view camera's frustum near enough to show shadows. The fit is a sphere round that
// slice, moved in whole texels, so shadow edges stay still while the camera turns and
// moves instead of crawling.
//
// A scene can name the box where shadows matter (the court and what stands round it). The
// map then covers no more of that slice than the box's outline seen from the sun, and has
// as many texels as keep the density the following fit would have had: a court seen from
// its end needs a quarter of the texels, and while the box lies inside the slice the map
// does not move at all.

#include "engine/render/CameraMath.h"

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include <cstddef>

namespace engine::gl {

// Where shadows matter; an empty box (no extent) leaves the map following the camera.
struct ShadowBounds {
    glm::vec3 center{0};
    glm::vec3 extent{0}; // half sizes
    bool empty() const { return extent.x <= 0 || extent.y <= 0 || extent.z <= 0; }
};

// The light's projection for a map that would have `baseSize` texels following the camera.
struct ShadowFit {
    glm::mat4 lightViewProjection{1};
    float texelWorld = 0; // world units a texel covers
    int size = 0;         // texels square the map needs
};
ShadowFit fitShadow(const CameraProjection& camera, const glm::vec3& toLight, float distance, float reach,
                    const ShadowBounds& bounds, int baseSize);

class ShadowMap {
public:
    // `size` texels square, within what the GPU allows (and no less than 256). With
    // `oddStorage` a map whose side is a power of two is stored a texel wider and taller:
    // a rasteriser that compiles into every shader reading a texture whether its sides are
    // powers of two would otherwise compile every shadowed program again each time the
    // fit moves between, say, 1216 and 2048 texels.
    explicit ShadowMap(int size, bool oddStorage = false);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // `toLight` is the unit direction towards the sun; shadows reach `distance` from the
    // camera; casters up to `reach` beyond the slice towards the sun still cast.
    // The map's texels may change with the fit (a box given or gone); the tier's size is
    // what a map following the camera has.
    void fit(const CameraProjection& camera, const glm::vec3& toLight, float distance, const ShadowBounds& bounds = {},
             float reach = 30.0f);
    const glm::mat4& lightViewProjection() const { return _lightViewProjection; }
    // Light clip space to texture space: what the receivers' shaders take.
    glm::mat4 textureMatrix() const;
    float texelWorldSize() const { return _texelWorld; }
    int size() const { return _size; }
    // The texture's side (size() or a texel more), and the share of it the map's texels
    // take, by which the receivers scale their lookups.
    int storedSize() const { return _stored; }
    float storedShare() const { return static_cast<float>(_size) / static_cast<float>(_stored); }
    GLuint texture() const { return _texture; }
    std::size_t bytes() const { return static_cast<std::size_t>(_stored) * static_cast<std::size_t>(_stored) * 2; }

    // A map of another size (the quality tier changed); the next fit places it.
    void resize(int size);
    int baseSize() const { return _baseSize; }

    // Binds the map for drawing casters: its framebuffer, viewport and a cleared depth.
    void begin() const;

private:
    void create(int size);
    void destroy();

    void reallocate(int size);

    bool _oddStorage = false;
    int _size = 0, _stored = 0, _baseSize = 0;
    GLuint _texture = 0, _framebuffer = 0;
    glm::mat4 _lightViewProjection{1};
    float _texelWorld = 0;
};

} // namespace engine::gl
