#include "engine/render/gl/ImageEffectPass.h"

#include "engine/render/gl/RenderTargets.h"
#include "engine/render/gl/ShaderSources.h"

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
    if (_composite.build("composite", shaders::kFullscreenVertex, shaders::kCompositeFragment)) {
        _bloomStrength = _composite.uniform("uBloomStrength");
        _saturation = _composite.uniform("uSaturation");
        _composite.setSampler("uScene", 0);
        _composite.setSampler("uBloom", 1);
    }
    glGenVertexArrays(1, &_vertexArray);
}

ImageEffectPass::~ImageEffectPass() { glDeleteVertexArrays(1, &_vertexArray); }

void ImageEffectPass::composite(GLuint scene, GLuint bloom, float bloomStrength, float saturation) {
    _composite.use();
    glUniform1f(_bloomStrength, bloomStrength);
    glUniform1f(_saturation, saturation);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloom);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void ImageEffectPass::compose(const RenderTargets& t, const std::vector<Region>& regions) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(_vertexArray);

    bool glow = false;
    for (const Region& r : regions) glow = glow || r.bloom > 0;
    glow = glow && _bright.valid() && _blur.valid();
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

    glBindFramebuffer(GL_FRAMEBUFFER, t.finalFramebuffer());
    glViewport(0, 0, t.size().x, t.size().y);
    if (_composite.valid()) {
        composite(t.sceneTexture(), t.halfTexture(0), 0, 1);
        glEnable(GL_SCISSOR_TEST);
        for (const Region& r : regions) {
            if (r.bloom <= 0 && r.saturation == 1) continue;
            glScissor(r.viewport.x, r.viewport.y, r.viewport.z, r.viewport.w);
            composite(t.sceneTexture(), t.halfTexture(0), glow ? r.bloom : 0, r.saturation);
        }
        glDisable(GL_SCISSOR_TEST);
    } else {
        // Without its program the picture still reaches the screen, unaltered.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.resolvedFramebuffer());
        glBlitFramebuffer(0, 0, t.size().x, t.size().y, 0, 0, t.size().x, t.size().y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, t.finalFramebuffer());
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

} // namespace engine::gl
