#pragma once
// The sky behind a camera that clears its picture: a gradient from its background colour
// overhead to a pale horizon, a muted tone below, and the sun's glow. Drawn after the
// opaque meshes at the far plane, so it shades only the pixels nothing else covers.

#include "engine/render/gl/CameraView.h"
#include "engine/render/gl/GlShader.h"
#include "engine/render/gl/RenderList.h"

namespace engine::gl {

class SkyPass {
public:
    SkyPass();
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;
    void draw(const CameraView& camera, const SunLight& sun, bool hasSun);

private:
    GlShader _shader;
    GLint _inverseViewProjection = -1, _cameraPosition = -1, _zenith = -1, _horizon = -1, _ground = -1, _toLight = -1, _sunColor = -1;
    GLuint _vertexArray = 0;
};

} // namespace engine::gl
