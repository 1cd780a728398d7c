#include "engine/render/gl/ShadowMap.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::gl {

ShadowFit fitShadow(const CameraProjection& camera, const glm::vec3& toLight, float distance, float reach,
                    const ShadowBounds& bounds, int baseSize) {
    const float nearD = camera.nearPlane;
    const float farD = std::max(nearD + 0.01f, std::min(camera.farPlane, distance));
    const float tanY = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const float tanX = tanY * camera.aspect();
    const glm::vec3 f = camera.forward(), u = camera.up(), r = camera.right();
    glm::vec3 corners[8];
    int n = 0;
    for (float d : {nearD, farD})
        for (float sy : {-1.0f, 1.0f})
            for (float sx : {-1.0f, 1.0f}) corners[n++] = camera.position + f * d + r * (sx * tanX * d) + u * (sy * tanY * d);
    glm::vec3 center(0);
    for (const auto& c : corners) center += c;
    center /= 8.0f;
    float radius = 0;
    for (const auto& c : corners) radius = std::max(radius, glm::distance(c, center));
    // Whole units of radius: the map's scale changes only in steps, not every frame.
    radius = std::ceil(radius);

    const glm::vec3 up = std::fabs(toLight.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(glm::vec3(0), -toLight, up);
    glm::vec3 c = glm::vec3(view * glm::vec4(center, 1));
    ShadowFit fit;
    fit.size = baseSize;
    float half = radius;
    // View space looks down -z: the sun's side is at larger z.
    float zLow = c.z - radius, zHigh = c.z + radius;
    if (!bounds.empty()) {
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                for (float sz : {-1.0f, 1.0f}) {
                    const glm::vec3 p(view * glm::vec4(bounds.center + bounds.extent * glm::vec3(sx, sy, sz), 1));
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                }
        const float boxHalf = std::ceil(std::max(hi.x - lo.x, hi.y - lo.y) * 0.5f);
        const float x0 = std::max(lo.x, c.x - radius), x1 = std::min(hi.x, c.x + radius);
        const float y0 = std::max(lo.y, c.y - radius), y1 = std::min(hi.y, c.y + radius);
        if (boxHalf < radius && x0 < x1 && y0 < y1) {
            // The texels follow the box alone, so that the map keeps its size while the
            // camera moves; what of the box the slice cuts off only makes them finer.
            // Whole blocks of 64, which rasterisers tile well.
            const int texels = 64 * static_cast<int>(std::ceil(static_cast<float>(baseSize) * boxHalf / radius / 64.0f));
            fit.size = std::clamp(texels, std::min(256, baseSize), baseSize);
            half = std::min(boxHalf, std::ceil(std::max(x1 - x0, y1 - y0) * 0.5f));
            c.x = 0.5f * (x0 + x1);
            c.y = 0.5f * (y0 + y1);
            zLow = std::max(zLow, lo.z);
            zHigh = std::max(zLow + 0.01f, std::min(zHigh, hi.z));
        }
    }
    fit.texelWorld = 2.0f * half / static_cast<float>(fit.size);
    c.x = std::floor(c.x / fit.texelWorld) * fit.texelWorld;
    c.y = std::floor(c.y / fit.texelWorld) * fit.texelWorld;
    const glm::mat4 projection = glm::ortho(c.x - half, c.x + half, c.y - half, c.y + half, -(zHigh + reach), -zLow);
    fit.lightViewProjection = projection * view;
    return fit;
}

// The smallest map until the first fit says how many texels it needs: a full-size one
// made first and dropped at once would still count in the process's peak memory.
ShadowMap::ShadowMap(int size, bool oddStorage) : _oddStorage(oddStorage) {
    resize(size);
    reallocate(256);
}

void ShadowMap::resize(int size) {
    GLint largest = 2048;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    _baseSize = std::clamp(size, 256, static_cast<int>(largest));
}

void ShadowMap::reallocate(int size) {
    if (size == _size) return;
    destroy();
    create(size);
}

void ShadowMap::destroy() {
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteTextures(1, &_texture);
    _framebuffer = _texture = 0;
}

void ShadowMap::create(int size) {
    _size = size;
    const bool powerOfTwo = (size & (size - 1)) == 0;
    _stored = _oddStorage && powerOfTwo ? size + 1 : size;
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    // Sixteen bits hold the depth of a map fitted round the court finely enough (a texel's
    // depth step is about a millimetre) at half the memory of 24 (stored in 32): up to 8 MB
    // less for the largest map on a CPU rasteriser, where GPU memory is the process's.
    // The texel beyond a power-of-two map (see oddStorage) is cleared with the rest, so it
    // reads "lit", as the fade towards the map's edge does there anyway.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, _stored, _stored, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Hardware comparison with filtering: each tap is already a 2 x 2 percentage-closer blend.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Until the first fit every receiver reads "lit": the map holds the far plane.
    begin();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() { destroy(); }

void ShadowMap::fit(const CameraProjection& camera, const glm::vec3& toLight, float distance, const ShadowBounds& bounds,
                    float reach) {
    const ShadowFit f = fitShadow(camera, toLight, distance, reach, bounds, _baseSize);
    reallocate(f.size);
    _lightViewProjection = f.lightViewProjection;
    _texelWorld = f.texelWorld;
}

glm::mat4 ShadowMap::textureMatrix() const {
    const glm::mat4 bias = glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));
    return bias * _lightViewProjection;
}

void ShadowMap::begin() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _size, _size);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
}

} // namespace engine::gl
