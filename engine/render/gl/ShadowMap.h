#pragma once
// The sun's shadow map: a depth texture seen from the sun, fitted each frame round the part
// of the view camera's frustum near enough to show shadows. The fit is a sphere round that
// slice, moved in whole texels, so shadow edges stay still while the camera turns and
// moves instead of crawling.

#include "engine/render/CameraMath.h"

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include <cstddef>

namespace engine::gl {

class ShadowMap {
public:
    // `size` texels square, within what the GPU allows (and no less than 256).
    explicit ShadowMap(int size);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // `toLight` is the unit direction towards the sun; shadows reach `distance` from the
    // camera; casters up to `reach` beyond the slice towards the sun still cast.
    void fit(const CameraProjection& camera, const glm::vec3& toLight, float distance, float reach = 30.0f);
    const glm::mat4& lightViewProjection() const { return _lightViewProjection; }
    // Light clip space to texture space: what the receivers' shaders take.
    glm::mat4 textureMatrix() const;
    float texelWorldSize() const { return _texelWorld; }
    int size() const { return _size; }
    GLuint texture() const { return _texture; }
    std::size_t bytes() const { return static_cast<std::size_t>(_size) * static_cast<std::size_t>(_size) * 4; }

    // A map of another size (the quality tier changed); the next fit places it.
    void resize(int size);

    // Binds the map for drawing casters: its framebuffer, viewport and a cleared depth.
    void begin() const;

private:
    void create(int size);
    void destroy();

    int _size = 0;
    GLuint _texture = 0, _framebuffer = 0;
    glm::mat4 _lightViewProjection{1};
    float _texelWorld = 0;
};

} // namespace engine::gl
