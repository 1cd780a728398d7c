/*
 * Draws the finished scene to the final framebuffer with full-screen triangles, adding edge
 * smoothing, glow and saturation where asked. compose() first decides whether there is anything to
 * do, then makes the glow in two half-size textures, copies the whole picture plainly, and draws
 * again over each region that wants grading. The constructor builds the programs and fixes their
 * texture units, 0 for the source or scene and 1 for the glow, which composite() must match.
 */
#include "engine/render/gl/ImageEffectPass.h"

#include "engine/render/gl/RenderTargets.h"
#include "engine/render/gl/ShaderSources.h"

#include <glm/common.hpp>

#include <string>

namespace engine::gl {

namespace {
// Linear luminance where the glow begins: sunlit whites and the yellow of the ball.
constexpr float kBloomThreshold = 0.55f;
} // namespace

ImageEffectPass::ImageEffectPass() {
    if (_bright.build("bright", shaders::kFullscreenVertex, shaders::kBrightFragment)) {
        _brightTexel = _bright.uniform("uTexel");
        _threshold = _bright.uniform("uThreshold");
        _bright.setSampler("uSource", 0);
    }
    if (_blur.build("blur", shaders::kFullscreenVertex, shaders::kBlurFragment)) {
        _blurStep = _blur.uniform("uStep");
        _blur.setSampler("uSource", 0);
    }
    // The index is the bit pair itself, so the names must keep this order: 1 smooths, 2 grades and
    // 3 does both.
    const char* names[4] = {"composite", "composite-smoothed", "composite-graded", "composite-smoothed-graded"};
    for (int i = 0; i < 4; ++i) {
        Composite& c = _composite[i];
        const std::string defines = std::string(i & 1 ? "#define ANTIALIAS\n" : "") + (i & 2 ? "#define GRADE\n" : "");
        if (!c.shader.build(names[i], shaders::kFullscreenVertex, shaders::kCompositeFragment, defines)) continue;
        c.bloomStrength = c.shader.uniform("uBloomStrength");
        c.saturation = c.shader.uniform("uSaturation");
        c.sceneTexel = c.shader.uniform("uSceneTexel");
        c.shader.setSampler("uScene", 0);
        c.shader.setSampler("uBloom", 1);
    }
    // No attribute is ever set in this vertex array: the vertex shader has to place its three
    // corners without vertex data.
    glGenVertexArrays(1, &_vertexArray);
}

ImageEffectPass::~ImageEffectPass() { glDeleteVertexArrays(1, &_vertexArray); }

void ImageEffectPass::composite(const Composite& c, GLuint scene, GLuint bloom, float bloomStrength, float saturation) {
    c.shader.use();
    glUniform1f(c.bloomStrength, bloomStrength);
    glUniform1f(c.saturation, saturation);
    // The glow is bound first so that unit 0 is the active one on return.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloom);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

bool ImageEffectPass::compose(const RenderTargets& t, const std::vector<Region>& regions, bool allowGlow, bool antialias) {
    bool effects = antialias;
    for (const Region& r : regions) effects = effects || (r.bloom > 0 && allowGlow) || r.saturation != 1;
    // Returns before any GL state is touched. A scene smaller than the screen goes on even without
    // effects, since it must be scaled.
    if (!effects && t.size() == t.screenSize()) return false;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(_vertexArray);

    bool glow = false;
    for (const Region& r : regions) glow = glow || r.bloom > 0;
    // If either glow program failed to build, only the glow is lost; saturation still applies.
    glow = glow && allowGlow && _bright.valid() && _blur.valid();
    if (glow) {
        const glm::ivec2 half = t.halfSize();
        glViewport(0, 0, half.x, half.y);
        glBindFramebuffer(GL_FRAMEBUFFER, t.halfFramebuffer(0));
        _bright.use();
        glUniform2f(_brightTexel, 1.0f / static_cast<float>(t.size().x), 1.0f / static_cast<float>(t.size().y));
        glUniform1f(_threshold, kBloomThreshold);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, t.sceneTexture());
        glDrawArrays(GL_TRIANGLES, 0, 3);
        _blur.use();
        // Each pass blurs across from texture 0 into 1, then down from 1 back into 0, because a
        // texture cannot be read while it is drawn into. The result therefore ends in texture 0,
        // the one the composites read.
        for (int pass = 0; pass < 2; ++pass) {
            glBindFramebuffer(GL_FRAMEBUFFER, t.halfFramebuffer(1));
            glUniform2f(_blurStep, 1.0f / static_cast<float>(half.x), 0);
            glBindTexture(GL_TEXTURE_2D, t.halfTexture(0));
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glBindFramebuffer(GL_FRAMEBUFFER, t.halfFramebuffer(0));
            glUniform2f(_blurStep, 0, 1.0f / static_cast<float>(half.y));
            glBindTexture(GL_TEXTURE_2D, t.halfTexture(1));
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
    }

    const glm::ivec2 screen = t.screenSize();
    glBindFramebuffer(GL_FRAMEBUFFER, t.finalFramebuffer());
    glViewport(0, 0, screen.x, screen.y);
    const int smoothing = antialias ? 1 : 0;
    // The graded program is required only when there are regions to grade.
    const bool ready = _composite[smoothing].shader.valid() && (regions.empty() || _composite[smoothing | 2].shader.valid());
    if (ready) {
        const glm::vec2 sceneTexel = 1.0f / glm::vec2(t.size());
        // Uniform values belong to a program, so each one needs its own copy of the texel size.
        for (const Composite& c : _composite) {
            if (!c.shader.valid()) continue;
            c.shader.use();
            glUniform2f(c.sceneTexel, sceneTexel.x, sceneTexel.y);
        }
        composite(_composite[smoothing], t.sceneTexture(), t.halfTexture(0), 0, 1);
        glEnable(GL_SCISSOR_TEST);
        const glm::vec2 toScreen = glm::vec2(screen) / glm::vec2(t.size());
        for (const Region& r : regions) {
            const bool glowing = glow && r.bloom > 0;
            if (!glowing && r.saturation == 1) continue;
            // Rounding outwards covers pixels the region only partly fills: at a scale of 1.5, x
            // 333 and width 333 run from 499.5 to 999, so the scissor starts at 499 and is 500
            // wide. The viewport stays the whole screen, which keeps the picture aligned.
            const glm::ivec2 from(glm::floor(glm::vec2(r.viewport.x, r.viewport.y) * toScreen));
            const glm::ivec2 to(glm::ceil(glm::vec2(r.viewport.x + r.viewport.z, r.viewport.y + r.viewport.w) * toScreen));
            glScissor(from.x, from.y, to.x - from.x, to.y - from.y);
            composite(_composite[smoothing | 2], t.sceneTexture(), t.halfTexture(0), glowing ? r.bloom : 0, r.saturation);
        }
        glDisable(GL_SCISSOR_TEST);
    } else {
        // Without its program the picture still reaches the screen, unaltered.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.resolvedFramebuffer());
        // Writes to the final framebuffer bound above, since only the read binding has changed. A
        // blit obeys the scissor test, which is off by now.
        glBlitFramebuffer(0, 0, t.size().x, t.size().y, 0, 0, screen.x, screen.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, t.finalFramebuffer());
    }
    glBindVertexArray(0);
    // Depth writes must be on again, or a later depth clear would do nothing.
    glDepthMask(GL_TRUE);
    return true;
}

} // namespace engine::gl
