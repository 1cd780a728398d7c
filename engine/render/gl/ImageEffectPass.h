#pragma once
// Turns the resolved 3-D picture into the final one: a plain copy where no camera asks for
// an effect, and inside each camera's pixels that does, its glow (the bright parts, blurred
// at half size, added back) and its saturation.

#include "engine/render/gl/GlShader.h"

#include <glm/vec4.hpp>

#include <vector>

namespace engine::gl {

class RenderTargets;

class ImageEffectPass {
public:
    struct Region {
        glm::ivec4 viewport{0};
        float bloom = 0;
        float saturation = 1;
    };

    ImageEffectPass();
    ~ImageEffectPass();
    ImageEffectPass(const ImageEffectPass&) = delete;
    ImageEffectPass& operator=(const ImageEffectPass&) = delete;

    // Draws into the final framebuffer of `targets`.
    void compose(const RenderTargets& targets, const std::vector<Region>& regions);

private:
    void composite(GLuint scene, GLuint bloom, float bloomStrength, float saturation);

    GlShader _bright, _blur, _composite;
    GLint _brightTexel = -1, _threshold = -1, _blurStep = -1, _bloomStrength = -1, _saturation = -1;
    GLuint _vertexArray = 0;
};

} // namespace engine::gl
