/*
 * Paints the sky as one triangle with a shader built once in the constructor. A draw hands the
 * camera's and sun's values to the shader, sets the depth and blend state it needs, and turns
 * depth writing back on at the end; the other state it changes stays as set.
 */
#include "engine/render/gl/SkyPass.h"

#include "engine/render/gl/ShaderSources.h"

#include <glm/gtc/type_ptr.hpp>

namespace engine::gl {

SkyPass::SkyPass() {
    if (_shader.build("sky", shaders::kSkyVertex, shaders::kSkyFragment)) {
        _inverseViewProjection = _shader.uniform("uInverseViewProjection");
        _cameraPosition = _shader.uniform("uCameraPosition");
        _zenith = _shader.uniform("uZenith");
        _horizon = _shader.uniform("uHorizon");
        _ground = _shader.uniform("uGround");
        _toLight = _shader.uniform("uToLight");
        _sunColor = _shader.uniform("uSunColor");
    }
    glGenVertexArrays(1, &_vertexArray);
}

SkyPass::~SkyPass() { glDeleteVertexArrays(1, &_vertexArray); }

void SkyPass::draw(const CameraView& c, const SunLight& sun, bool hasSun) {
    if (!_shader.valid()) return;
    _shader.use();
    const glm::mat4 inverse = glm::inverse(c.viewProjection);
    glUniformMatrix4fv(_inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(_cameraPosition, 1, glm::value_ptr(c.position));
    glUniform3fv(_zenith, 1, glm::value_ptr(c.zenith));
    glUniform3fv(_horizon, 1, glm::value_ptr(c.horizon));
    glUniform3fv(_ground, 1, glm::value_ptr(c.ground));
    glUniform3fv(_toLight, 1, glm::value_ptr(sun.toLight));
    // Without a sun the glow is black, so whatever colour the light holds is ignored.
    const glm::vec3 glow = hasSun ? sun.color : glm::vec3(0);
    glUniform3fv(_sunColor, 1, glm::value_ptr(glow));
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // A cleared depth buffer holds the far value, 1. Sky drawn at that same depth would fail
    // GL_LESS but passes GL_LEQUAL.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(_vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

} // namespace engine::gl
