#pragma once
// Turns the resolved 3-D picture into the final one: inside each camera's pixels that asks
// for it, its glow (the bright parts, blurred at half size, added back) and its saturation;
// elsewhere a plain copy, scaled up to the screen when the scene was drawn smaller. With no
// effect to apply and nothing to scale it leaves the scene as the final picture.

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

    // Draws into the final framebuffer of `targets`; false when it had nothing to do and the
    // resolved scene is the final picture. Regions are in the scene's pixels; `glow` false
    // leaves the glow out whatever the regions ask.
    // `antialias` smooths edges on the way (and so always draws).
    bool compose(const RenderTargets& targets, const std::vector<Region>& regions, bool glow = true, bool antialias = false);

private:
    // The final copy's programs, one per combination of edge smoothing (bit 0) and grading
    // (bit 1: glow and saturation, for the regions that ask): on a CPU rasteriser a branch
    // costs both its sides, so the copy of the whole picture pays for no glow tap and no
    // colour arithmetic, and without smoothing it is a plain copy.
    struct Composite {
        GlShader shader;
        GLint bloomStrength = -1, saturation = -1, sceneTexel = -1;
    };
    void composite(const Composite& c, GLuint scene, GLuint bloom, float bloomStrength, float saturation);

    GlShader _bright, _blur;
    Composite _composite[4];
    GLint _brightTexel = -1, _threshold = -1, _blurStep = -1;
    GLuint _vertexArray = 0;
};

} // namespace engine::gl
